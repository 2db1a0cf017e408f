/*
 * Draws a translucent scrim with a card in its middle that holds a progress ring, a fixed title
 * and the code being looked up. The widgets are built once in the constructor; after that showCode
 * swaps the code text and shows or hides the layer.
 */
#include "core/widgets/scanner/barcode_lookup_overlay.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/progress_ring.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Light slate at 35 %.
constexpr int kLookupScrimAlpha = 89;

} // namespace

BarcodeLookupOverlay::BarcodeLookupOverlay(const Translator &translator, QWidget *parent)
    : ScreenLayer(parent)
    , _code(new ElidedLabel)
{
    setObjectName(QStringLiteral("barcodeLookupOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("lookupCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setMaximumWidth(320);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);
    column->addWidget(new ProgressRing(24, 3, QColor(AppColors::primary)), 0, Qt::AlignHCenter);
    auto *title = new QLabel(translator.tr(QStringLiteral("pos.lookingUp")));
    title->setObjectName(QStringLiteral("lookupTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    _code->setObjectName(QStringLiteral("lookupCode"));
    _code->setAlignment(Qt::AlignCenter);
    column->addWidget(_code);
    auto *centre = new QVBoxLayout(this);
    centre->setContentsMargins(24, 24, 24, 24);
    // The alignment keeps the card at its own preferred size, at most 320 wide, where a plain
    // addWidget would let it stretch with the layer.
    centre->addWidget(card, 0, Qt::AlignCenter);
}

void BarcodeLookupOverlay::showCode(const std::optional<QString> &code)
{
    // With no code the label keeps its last text. A present but empty string still shows the
    // overlay, since has_value alone decides.
    if (code)
        _code->setText(*code);
    setShown(code.has_value());
}

void BarcodeLookupOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), withAlpha(QColor(AppColors::outline), kLookupScrimAlpha));
}

} // namespace corvanta
