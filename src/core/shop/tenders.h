#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

enum class TenderTone { cash, wallet, card, credit, split };

enum class TenderAccent { emerald, pink, orange, violet, red, green, sky, slate, indigo };

// What is being paid.
enum class TenderContext { sale, purchase, expense, payment, quickPay };

// A way of paying. The code is what sales, purchases, expenses and ledger rows carry as their
// payment method.
struct Tender
{
    QString code;
    QString labelKey;
    std::optional<QString> logo; // an image file name among the assets
    TenderTone tone = TenderTone::cash;
    TenderAccent accent = TenderAccent::emerald;
};

struct TenderColors
{
    QRgb foreground = 0; // icon and text
    QRgb background = 0; // tile
};

// What a screen needs to draw a tender.
struct TenderVisual
{
    QString code;
    QString labelKey;
    std::optional<QString> logoPath; // "assets/images/" and the logo
    char32_t icon = 0;               // code point in the icon font, by tone
    TenderColors colors;             // by accent
};

// Every tender, in the order lists of tenders are shown in.
const QList<Tender> &tenderTable();

// The codes a country's market offers for what is being paid: its ordinary tenders in table
// order, then the context's extras (credit for a sale; a split otherwise, except on the quick
// buttons) where the market offers them.
QStringList tendersFor(const std::optional<QString> &country, TenderContext context);

// The tender of a code, matched exactly; an unknown code raises std::invalid_argument.
const Tender &tender(const QString &code);

// The label key of a code; "payment.cash" for an unknown code or nothing.
QString tenderLabelKey(const std::optional<QString> &code);

// An unknown code raises std::invalid_argument.
TenderVisual tenderVisual(const QString &code);

} // namespace corvanta
