/*
 * Draws one recorded sale as a card of fixed height, laid out once in the constructor. The labels
 * are not updated afterwards: the sales screen asks shows whether the card still matches its sale
 * and makes a new card when it does not. setActive is the one change made to a finished card,
 * through a dynamic property that style sheets can select on. The drawn face is wrapped in a
 * BounceTap, which gets the tap callback.
 */
#include "features/sales/widgets/sale_card.h"

#include "core/i18n/payment_method_label.h"
#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/bidi_text.h"
#include "core/widgets/bounce_tap.h"
#include "core/widgets/desaturate_effect.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/text_style.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <tuple>

namespace corvanta {

namespace {

constexpr double kVoidedSaturation = 0.2;

// The plain text format matters because QLabel otherwise guesses from the string whether it holds
// markup.
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setTextFormat(Qt::PlainText);
    TextStyle{.pixelSize = 10, .weight = QFont::Bold, .color = QColor(AppColors::muted)}.applyTo(
        label);
    return label;
}

} // namespace

// Keeps its own copy of the sale, so that shows can still compare after the provider's list has
// been replaced.
SaleCard::SaleCard(const Sale &sale, const Translator &translator, const FormatContext &format,
                   std::function<void()> onTap, QWidget *parent)
    : QFrame(parent)
    , _sale(sale)
{
    setObjectName(QStringLiteral("saleCard"));
    // Starts as false, not unset, so setActive has a defined value to compare with.
    setProperty("active", false);
    setProperty("voided", sale.isVoided());
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    // One accent for the icon, the status pill and the bottom strip, so the three agree on the
    // sale's state.
    const QColor accent(sale.isVoided() ? AppColors::rose500 : AppColors::primary);

    auto *face = new QFrame;
    face->setObjectName(QStringLiteral("saleCardFace"));
    face->setProperty("voided", sale.isVoided());
    auto *faceColumn = new QVBoxLayout(face);
    faceColumn->setContentsMargins(0, 0, 0, 0);
    faceColumn->setSpacing(0);
    auto *body = new QWidget;
    faceColumn->addWidget(body, 1);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->addWidget(new IconView(AppIcons::receiptLong, 28, accent), 0, Qt::AlignTop);
    top->addStretch();
    auto *amountBlock = new QVBoxLayout;
    amountBlock->setSpacing(0);
    amountBlock->addWidget(caption(translator.tr(QStringLiteral("sales.amount"))), 0,
                           Qt::AlignTrailing);
    // Scaled down as a whole rather than cut: every figure of the amount counts.
    auto *total = new FittedLabel(formatTotal(sale.total, format));
    total->setObjectName(QStringLiteral("saleCardTotal"));
    QFont totalFont = total->font();
    totalFont.setPixelSize(20);
    totalFont.setWeight(QFont::ExtraBold);
    totalFont.setStrikeOut(sale.isVoided());
    total->setFont(totalFont);
    total->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // A label draws its text in the palette's WindowText colour; a sale that is not voided keeps
    // the inherited one.
    if (sale.isVoided()) {
        QPalette palette = total->palette();
        palette.setColor(QPalette::WindowText, QColor(AppColors::rose500));
        total->setPalette(palette);
    }
    amountBlock->addWidget(total);
    top->addLayout(amountBlock, 1);
    column->addLayout(top);

    // Receipt numbers and dates read left to right in every language.
    auto *receipt = new ElidedLabel(leftToRightIsland(QStringLiteral("#") + sale.receiptNumber));
    receipt->setObjectName(QStringLiteral("saleCardReceipt"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(15);
    mono.setBold(true);
    receipt->setFont(mono);
    column->addWidget(receipt);

    auto *time = new QHBoxLayout;
    time->setSpacing(6);
    time->addWidget(new IconView(AppIcons::schedule, 14, QColor(AppColors::muted)));
    auto *when =
        new ElidedLabel(leftToRightIsland(formatShopInstant(sale.createdAt, format.language)));
    when->setObjectName(QStringLiteral("saleCardTime"));
    when->setProperty("muted", true);
    time->addWidget(when, 1);
    column->addLayout(time);
    // Takes up what is left of the fixed height, so the rule and the payment method stay at the
    // bottom of the card.
    column->addStretch();

    auto *rule = new QFrame;
    rule->setProperty("rule", true);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 4, 0, 12);
    auto *method = new QVBoxLayout;
    method->setSpacing(0);
    method->addWidget(caption(translator.tr(QStringLiteral("sales.method"))));
    auto *methodText = new ElidedLabel(paymentMethodLabel(translator, sale.paymentMethod));
    methodText->setObjectName(QStringLiteral("saleCardMethod"));
    method->addWidget(methodText);
    bottom->addLayout(method, 1);
    auto *status = new StatusPill(translator
                                      .tr(sale.isVoided() ? QStringLiteral("sales.voided")
                                                          : QStringLiteral("sales.completed"))
                                      .toUpper(),
                                  accent);
    status->setObjectName(QStringLiteral("saleCardStatus"));
    bottom->addWidget(status, 0, Qt::AlignVCenter);
    column->addLayout(bottom);
    auto *strip = new QFrame;
    strip->setFixedHeight(4);
    // Without this the strip would not fill itself with its palette's Window colour, and the
    // accent would not show.
    strip->setAutoFillBackground(true);
    QPalette stripPalette = strip->palette();
    stripPalette.setColor(QPalette::Window, accent);
    strip->setPalette(stripPalette);
    faceColumn->addWidget(strip);
    // Set on the face, the effect covers its children as well, including the strip and the rose
    // total.
    if (sale.isVoided())
        face->setGraphicsEffect(new DesaturateEffect(kVoidedSaturation, face));

    auto *tap = new BounceTap(face, std::move(onTap));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tap);
}

// Compares the listed fields only, so a change to the sale's items alone keeps the card. A field
// that the constructor newly draws has to be added to the tuple, or the card would go on showing
// its old value.
bool SaleCard::shows(const Sale &sale) const
{
    // What the face draws; the lines and payment details belong to the receipt.
    const auto face = [](const Sale &each) {
        return std::tie(each.id, each.total, each.receiptNumber, each.createdAt, each.paymentMethod,
                        each.status);
    };
    return face(_sale) == face(sale);
}

// Returns early when nothing changes, because renderCards calls this for all cards on each redraw
// and styling again is costly.
void SaleCard::setActive(bool active)
{
    if (property("active").toBool() == active)
        return;
    setProperty("active", active);
    // Qt does not evaluate property selectors again when a dynamic property changes; removing and
    // reapplying the style makes it do so.
    style()->unpolish(this);
    style()->polish(this);
}

} // namespace corvanta
