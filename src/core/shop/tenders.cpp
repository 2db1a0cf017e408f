/*
 * Keeps a single static table of tenders and answers lookups from it. tendersFor walks the table
 * and keeps what the country's market offers, while tender, tenderVisual and tenderLabelKey go
 * through a hash from code to table entry. tenderVisual also maps the entry's tone to an icon and
 * its accent to colours. Codes are compared exactly, case included, and the order of the table is
 * the order in which tendersFor lists ordinary tenders.
 */
#include "core/shop/tenders.h"

#include "core/shop/markets.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"

#include <QHash>

#include <stdexcept>

namespace corvanta {

using namespace Qt::Literals::StringLiterals;

namespace {

// Built once, on the first lookup. The index holds pointers into tenderTable() instead of copies,
// which stay valid because that table is a constant static whose list never changes after it is
// built.
const QHash<QString, const Tender *> &byCode()
{
    static const QHash<QString, const Tender *> index = [] {
        QHash<QString, const Tender *> codes;
        // Codes must be unique in the table: a repeated one would replace the earlier entry here,
        // yet tendersFor would list it twice.
        for (const Tender &tender : tenderTable())
            codes.insert(tender.code, &tender);
        return codes;
    }();
    return index;
}

// These are only candidates; tendersFor still drops an extra that the market does not offer. A
// quick payment has none.
QStringList extrasOf(TenderContext context)
{
    switch (context) {
    case TenderContext::sale:
        return {u"CREDIT"_s};
    case TenderContext::purchase:
    case TenderContext::expense:
    case TenderContext::payment:
        return {u"SPLIT"_s};
    case TenderContext::quickPay:
        break;
    }
    return {};
}

char32_t iconOf(TenderTone tone)
{
    switch (tone) {
    case TenderTone::cash:
        return AppIcons::payments;
    case TenderTone::wallet:
        return AppIcons::accountBalanceWallet;
    case TenderTone::card:
        return AppIcons::creditCard;
    case TenderTone::credit:
        return AppIcons::receiptLong;
    case TenderTone::split:
        return AppIcons::callSplit;
    }
    // Reached only by a value outside the enumerators listed above. Leaving out a default case
    // lets compilers warn when a new tone is not handled.
    return AppIcons::payments;
}

// Red, green and slate borrow colours named for a role (errorHover, success, secondary), so
// changing one of those in the theme also recolours the tenders with that accent.
TenderColors colorsOf(TenderAccent accent)
{
    switch (accent) {
    case TenderAccent::emerald:
        return {AppColors::emerald500, AppColors::emerald100};
    case TenderAccent::pink:
        return {AppColors::pink600, AppColors::pink100};
    case TenderAccent::orange:
        return {AppColors::orange600, AppColors::orange100};
    case TenderAccent::violet:
        return {AppColors::violet600, AppColors::violet100};
    case TenderAccent::red:
        return {AppColors::errorHover, AppColors::red100};
    case TenderAccent::green:
        return {AppColors::success, AppColors::green100};
    case TenderAccent::sky:
        return {AppColors::sky600, AppColors::sky100};
    case TenderAccent::slate:
        return {AppColors::slate600, AppColors::secondary};
    case TenderAccent::indigo:
        return {AppColors::indigo600, AppColors::indigo100};
    }
    return {};
}

} // namespace

// Label keys have to be read from the table, not built from the code: MBBOB uses "payment.mbob"
// and CREDIT uses "customers.credit_sale". Both enums are opened for the rows, so a tone and an
// accent must not share an enumerator name.
const QList<Tender> &tenderTable()
{
    using enum TenderTone;
    using enum TenderAccent;
    static const QList<Tender> table = {
        {u"CASH"_s, u"payment.cash"_s, std::nullopt, cash, emerald},
        {u"BKASH"_s, u"payment.bkash"_s, u"bkash_logo.png"_s, wallet, pink},
        {u"NAGAD"_s, u"payment.nagad"_s, u"nagad_logo.webp"_s, wallet, orange},
        {u"UPI"_s, u"payment.upi"_s, std::nullopt, wallet, violet},
        {u"JAZZCASH"_s, u"payment.jazzcash"_s, std::nullopt, wallet, red},
        {u"EASYPAISA"_s, u"payment.easypaisa"_s, std::nullopt, wallet, green},
        {u"ESEWA"_s, u"payment.esewa"_s, std::nullopt, wallet, green},
        {u"KHALTI"_s, u"payment.khalti"_s, std::nullopt, wallet, violet},
        {u"LANKAQR"_s, u"payment.lankaqr"_s, std::nullopt, wallet, orange},
        {u"MBBOB"_s, u"payment.mbob"_s, std::nullopt, wallet, violet},
        {u"BML_PAY"_s, u"payment.bmlpay"_s, std::nullopt, wallet, red},
        {u"KBZPAY"_s, u"payment.kbzpay"_s, std::nullopt, wallet, violet},
        {u"WAVEPAY"_s, u"payment.wavepay"_s, std::nullopt, wallet, orange},
        {u"DUITNOW"_s, u"payment.duitnow"_s, std::nullopt, wallet, red},
        {u"TNG"_s, u"payment.tng"_s, std::nullopt, wallet, violet},
        {u"PAYNOW"_s, u"payment.paynow"_s, std::nullopt, wallet, violet},
        {u"NETS"_s, u"payment.nets"_s, std::nullopt, card, green},
        {u"QRIS"_s, u"payment.qris"_s, std::nullopt, wallet, red},
        {u"GOPAY"_s, u"payment.gopay"_s, std::nullopt, wallet, green},
        {u"OVO"_s, u"payment.ovo"_s, std::nullopt, wallet, violet},
        {u"PROMPTPAY"_s, u"payment.promptpay"_s, std::nullopt, wallet, violet},
        {u"TRUE_MONEY"_s, u"payment.truemoney"_s, std::nullopt, wallet, orange},
        {u"MADA"_s, u"payment.mada"_s, std::nullopt, card, green},
        {u"NAPS"_s, u"payment.naps"_s, std::nullopt, card, green},
        {u"KNET"_s, u"payment.knet"_s, std::nullopt, card, green},
        {u"THAWANI"_s, u"payment.thawani"_s, std::nullopt, wallet, green},
        {u"BENEFIT_PAY"_s, u"payment.benefitpay"_s, std::nullopt, wallet, green},
        {u"INTERAC"_s, u"payment.interac"_s, std::nullopt, card, orange},
        {u"EFTPOS"_s, u"payment.eftpos"_s, std::nullopt, card, orange},
        {u"CARD"_s, u"payment.card"_s, std::nullopt, card, sky},
        {u"APPLE_PAY"_s, u"payment.applepay"_s, std::nullopt, wallet, violet},
        {u"CONTACTLESS"_s, u"payment.contactless"_s, std::nullopt, card, green},
        {u"SPLIT"_s, u"payment.split"_s, std::nullopt, split, slate},
        {u"CREDIT"_s, u"customers.credit_sale"_s, std::nullopt, credit, indigo},
    };
    return table;
}

QStringList tendersFor(const std::optional<QString> &country, TenderContext context)
{
    const QStringList &offered = marketFor(country).tenderIds;
    QStringList codes;
    for (const Tender &tender : tenderTable()) {
        // Credit and split are held back here and added below only where the context allows them.
        // If a market offers CARD, SPLIT, CASH and CREDIT, a sale gets CASH, CARD, CREDIT, an
        // expense gets CASH, CARD, SPLIT, and a quick payment gets CASH, CARD. An offered id with
        // no table entry is silently left out.
        if (tender.tone != TenderTone::credit && tender.tone != TenderTone::split &&
            offered.contains(tender.code))
            codes.append(tender.code);
    }
    for (const QString &extra : extrasOf(context)) {
        if (offered.contains(extra))
            codes.append(extra);
    }
    return codes;
}

const Tender &tender(const QString &code)
{
    const Tender *found = byCode().value(code, nullptr);
    // An unknown code throws, and tenderVisual passes the exception on to its caller. The returned
    // reference points into the static table, so it may be kept.
    if (!found)
        throw std::invalid_argument("unknown tender: " + code.toStdString());
    return *found;
}

QString tenderLabelKey(const std::optional<QString> &code)
{
    // Unlike tender(), this never throws for a missing or unknown code; both fall back to the cash
    // label.
    const Tender *found = code ? byCode().value(*code, nullptr) : nullptr;
    return found ? found->labelKey : u"payment.cash"_s;
}

TenderVisual tenderVisual(const QString &code)
{
    const Tender &found = tender(code);
    // Stays empty for a tender without a logo, leaving the icon and colours to represent it.
    std::optional<QString> logoPath;
    if (found.logo)
        logoPath = u"assets/images/"_s + *found.logo;
    return {found.code, found.labelKey, logoPath, iconOf(found.tone), colorsOf(found.accent)};
}

} // namespace corvanta
