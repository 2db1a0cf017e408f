/*
 * Paints a translucent tint over its whole area and centres a card on it with a progress ring and
 * two lines of text. Mouse presses and releases end here, so what lies behind does not react to
 * them.
 */
#include "core/widgets/scanner/scanning_overlay.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/widgets/progress_ring.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Light slate at 60 %.
constexpr int kScanningScrimAlpha = 153;

} // namespace

ScanningOverlay::ScanningOverlay(const Translator &translator, QWidget *parent)
    : ScreenLayer(parent)
{
    setObjectName(QStringLiteral("scanningOverlay"));
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("scanningCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(10);
    auto *tile = new QFrame;
    tile->setObjectName(QStringLiteral("scanningSpinnerTile"));
    tile->setFixedSize(64, 64);
    auto *tileLayout = new QVBoxLayout(tile);
    tileLayout->addWidget(new ProgressRing(32, 3.5, QColor(AppColors::primary)), 0,
                          Qt::AlignCenter);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    auto *title = new QLabel(translator.tr(QStringLiteral("pos.scanning")));
    title->setObjectName(QStringLiteral("scanningTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *wait = new QLabel(translator.tr(QStringLiteral("pos.scanningWait")));
    wait->setObjectName(QStringLiteral("scanningWait"));
    wait->setTextFormat(Qt::PlainText);
    wait->setAlignment(Qt::AlignCenter);
    wait->setWordWrap(true);
    column->addWidget(wait);
    // Adding the card to this layout gives it its parent. The centre alignment keeps the card at
    // its preferred size instead of stretching it over the area.
    auto *centre = new QVBoxLayout(this);
    centre->setContentsMargins(24, 24, 24, 24);
    centre->addWidget(card, 0, Qt::AlignCenter);
}

// An alpha of 153 out of 255 is 0.6, so 40 % of what lies behind still shows. The unnamed painter
// ends with the statement, before the function returns.
void ScanningOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), withAlpha(QColor(AppColors::outline), kScanningScrimAlpha));
}

// An event that is not accepted would travel on to the parent widget.
void ScanningOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ScanningOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace corvanta
