/*
 * Builds the page once in the constructor and afterwards adjusts only its measures. A scroll area
 * holds one column with the logo, card, optional part and footer, while the picker is a direct
 * child of the page and so does not scroll. arrange() derives margins, card width and the picker's
 * place from the window size; it runs at the end of construction, on a resize and on a language
 * change. It uses the column, the footer gap and the card's layout unchecked, so these must exist
 * before its first call.
 */
#include "features/auth/widgets/auth_layout.h"

#include "core/platform/clock.h"
#include "core/theme/app_colors.h"
#include "core/widgets/language_picker.h"
#include "features/auth/screens/sign_in_context.h"
#include "features/auth/widgets/site_links_row.h"

#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kPickerInset = 16;
constexpr int kLogoTile = 68;
constexpr int kLogoImage = 48;
constexpr int kLogoGap = 24;
constexpr int kFooterGap = 36;

// Goes through local time, so the year turns at the user's midnight: 20:00 UTC on 31 December is
// already the new year at UTC+6.
int currentYear(const Clock &clock)
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count()).toLocalTime().date().year();
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("authFooterRule"));
    line->setFixedSize(24, 1);
    return line;
}

// The tile is returned without a parent; the caller must add it to a layout, which gives it one.
QWidget *logoTile()
{
    auto *tile = new QFrame;
    tile->setObjectName(QStringLiteral("authLogoTile"));
    tile->setFixedSize(kLogoTile, kLogoTile);
    auto *image = new QLabel(tile);
    image->setPixmap(
        QPixmap(QStringLiteral(":/images/logo.png"))
            .scaled(kLogoImage, kLogoImage, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image);
    return tile;
}

} // namespace

AuthLayout::AuthLayout(SignInContext &context, QWidget *child, Options options, QWidget *parent)
    : QWidget(parent)
    , _context(context)
    , _options(options)
    , _scroll(new QScrollArea(this))
    , _column(nullptr)
    , _card(new QFrame)
    , _picker(new LanguagePicker(context.translator, this))
{
    setObjectName(QStringLiteral("authLayout"));
    setAttribute(Qt::WA_StyledBackground, false);

    _scroll->setObjectName(QStringLiteral("authScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which it has to, as the horizontal scroll bar is
    // switched off.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("authContent"));
    _column = new QVBoxLayout(content);
    _column->setSpacing(0);
    // This stretch and the one after the footer share spare height equally and centre the column;
    // once the content is taller than the window they shrink to nothing and it scrolls.
    _column->addStretch(1);
    // With hideLogo set, _logo stays null, which arrange() checks for.
    if (!_options.hideLogo) {
        _logo = new QWidget(content);
        auto *logoColumn = new QVBoxLayout(_logo);
        // The gap under the logo is a margin inside its wrapper, so hiding the wrapper on a short
        // window removes the gap as well.
        logoColumn->setContentsMargins(0, 0, 0, kLogoGap);
        logoColumn->addWidget(logoTile(), 0, Qt::AlignHCenter);
        _column->addWidget(_logo);
    }

    _card->setObjectName(QStringLiteral("authCard"));
    _card->setParent(content);
    auto *shadow = new QGraphicsDropShadowEffect(_card);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 8);
    shadow->setColor(withAlpha(AppColors::text, 18));
    _card->setGraphicsEffect(shadow);
    auto *cardLayout = new QVBoxLayout(_card);
    // Adding the form to the layout makes it a child of the card, which then owns it.
    cardLayout->addWidget(child);
    // Centred between stretches rather than by alignment: an aligned item gets the height of its
    // size hint, and wrapped lines in the card need the height for the card's real width.
    auto *cardRow = new QHBoxLayout;
    cardRow->addStretch();
    cardRow->addWidget(_card);
    cardRow->addStretch();
    _column->addLayout(cardRow);

    if (_options.below) {
        _column->addSpacing(20);
        _options.below->setParent(content);
        _column->addWidget(_options.below, 0, Qt::AlignHCenter);
    }
    _footerGap = new QSpacerItem(0, kFooterGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    _column->addSpacerItem(_footerGap);
    // makeFooter() creates _copyright, so it has to run before retranslate() writes to that label.
    _column->addWidget(makeFooter(), 0, Qt::AlignHCenter);
    _column->addStretch(1);
    // The scroll area takes ownership of the content here, after the content has received its
    // layout.
    _scroll->setWidget(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scroll);
    _picker->raise();
    retranslate();
    arrange();
}

bool AuthLayout::isNarrow() const
{
    return width() < kNarrowBelow;
}

QWidget *AuthLayout::makeFooter()
{
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("authFooter"));
    _copyright = new QLabel(footer);
    _copyright->setObjectName(QStringLiteral("authCopyright"));
    auto *line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(rule(footer), 0, Qt::AlignVCenter);
    line->addWidget(_copyright);
    line->addWidget(rule(footer), 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(line);
    column->addWidget(makeSiteLinksRow(_context, footer));
    return footer;
}

bool AuthLayout::isShort() const
{
    return height() < kShortBelow;
}

void AuthLayout::arrange()
{
    const bool narrow = isNarrow();
    // A short window, such as a 1280×720 laptop screen, keeps the form, its error and the footer
    // in view: the logo gives up its room and the gaps close up.
    const bool low = isShort();
    const int side = narrow ? 16 : 24;
    const int edge = low ? 16 : 24;
    _column->setContentsMargins(side, edge, side, edge);
    if (_logo)
        _logo->setVisible(!low);
    // On a short window the gap is 36 * 2 / 3 = 24 pixels.
    _footerGap->changeSize(0, low ? kFooterGap * 2 / 3 : kFooterGap, QSizePolicy::Minimum,
                           QSizePolicy::Fixed);
    // A spacer does not tell its layout about changeSize(); without this call the old gap could
    // stay in use.
    _column->invalidate();
    // Kept at zero or above for tiny windows: a width of 20 would give 20 - 32 = -12, which is no
    // valid card width.
    const int room = std::max(0, width() - 2 * side);
    const int widest = _options.wide ? kWideCardWidth : kCardWidth;
    // A 500 pixel window is narrow and gives a card of 500 - 32 = 468. At 700 the room is 652, so
    // a normal card keeps 440 and a wide one shrinks from 780 to 652.
    _card->setFixedWidth(narrow ? room : std::min(widest, room));
    const int across = narrow ? 22 : 36;
    // Narrow is tested first, so a window both narrow and short gets 26, not 28.
    const int down = narrow ? 26 : low ? 28 : 38;
    _card->layout()->setContentsMargins(across, down, across, down);
    // Pinned to the top right corner, above the scrolling column.
    _picker->adjustSize();
    // Needs the size just adjusted: a picker 120 wide in a 1280 window starts at 1280 - 16 - 120 =
    // 1144.
    _picker->move(width() - kPickerInset - _picker->width(), kPickerInset);
}

void AuthLayout::retranslate()
{
    // The footer line is a fixed English text in every language.
    _copyright->setText(
        QStringLiteral("© %1 CORVANTA · RETAIL MADE SIMPLE").arg(currentYear(_context.clock)));
}

void AuthLayout::changeEvent(QEvent *event)
{
    // The picker's width can change with the language, so its place is worked out again.
    if (event->type() == QEvent::LanguageChange)
        arrange();
    QWidget::changeEvent(event);
}

void AuthLayout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(AppColors::background));
    // A soft glow at the top centre.
    const QPointF centre(width() / 2.0, 0);
    // The radius stays at 320 up to a width of about 711 and grows beyond that, for example to 450
    // at 1000.
    const qreal radius = std::max(320.0, width() * 0.45);
    QRadialGradient glow(centre, radius);
    QColor tint(AppColors::primary);
    tint.setAlpha(28);
    glow.setColorAt(0, tint);
    // The outer stop is the same colour at zero alpha, so the glow fades without shifting its hue.
    tint.setAlpha(0);
    glow.setColorAt(1, tint);
    painter.fillRect(rect(), glow);
}

void AuthLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

} // namespace corvanta
