/*
 * Lays an overlay over the wrapped page and drives it through three states: hidden, shown and
 * dismissing. The state lives in _shop and _dismissing, and redraw() derives the whole overlay
 * from those two, so every change of them is followed by a redraw(). A store change starts the
 * show timer; its end or a press on the overlay leads to dismiss(), which starts the fade timer,
 * and finishFade() returns to hidden.
 */
#include "core/screens/shop_splash.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"

#include <QAccessible>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kTileSize = 72;
constexpr int kTileRadius = 20;
constexpr int kTileIconSize = 36;
constexpr int kSplashGap = 12;
constexpr int kMinimumStores = 2;

const QString kDetailSeparator = QStringLiteral(" · ");

// Absent, empty and whitespace-only texts all count as blank, so none of them leaves a stray
// separator in the details line.
bool isBlankText(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

} // namespace

// The starting store id is read through the member _readSession, as the parameter has already been
// moved from. This relies on _readSession being declared before _lastStoreId in the class.
ShopSplash::ShopSplash(const Translator &translator, std::function<Session()> readSession,
                       QWidget *child, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _readSession(std::move(readSession))
    , _lastStoreId(_readSession().activeStoreId)
    , _overlay(new QWidget(this))
    , _opacity(new QGraphicsOpacityEffect(_overlay))
    , _caption(new QLabel(_overlay))
    , _name(new QLabel(_overlay))
    , _details(new QLabel(_overlay))
{
    setObjectName(QStringLiteral("shopSplash"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);

    _showTimer.setSingleShot(true);
    _showTimer.setInterval(kShowMs);
    connect(&_showTimer, &QTimer::timeout, this, &ShopSplash::dismiss);
    _fadeTimer.setSingleShot(true);
    _fadeTimer.setInterval(kFadeMs);
    connect(&_fadeTimer, &QTimer::timeout, this, &ShopSplash::finishFade);

    _overlay->setObjectName(QStringLiteral("shopSplashOverlay"));
    _overlay->setProperty("surface", QStringLiteral("page"));
    _overlay->setAttribute(Qt::WA_StyledBackground);
    _overlay->setGraphicsEffect(_opacity);
    // The overlay is a plain QWidget, so its mouse presses are caught through a filter on this
    // object instead of an override.
    _overlay->installEventFilter(this);

    auto *tile =
        new IconView(AppIcons::storefront, kTileIconSize, QColor(AppColors::primary), _overlay);
    QColor tint(AppColors::primary);
    tint.setAlphaF(0.1f);
    tile->setBadge({tint, kTileSize, kTileRadius});
    _caption->setObjectName(QStringLiteral("shopSplashCaption"));
    for (QLabel *label : {_name, _details}) {
        // Store and organization names are data, so they are shown literally and never interpreted
        // as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    _name->setObjectName(QStringLiteral("shopSplashName"));
    _details->setObjectName(QStringLiteral("shopSplashDetails"));
    for (QLabel *label : {_caption, _name, _details})
        label->setAlignment(Qt::AlignCenter);

    auto *content = new QVBoxLayout(_overlay);
    content->addStretch();
    content->addWidget(tile, 0, Qt::AlignHCenter);
    content->addSpacing(kSplashGap * 2);
    content->addWidget(_caption);
    content->addSpacing(kSplashGap / 2);
    content->addWidget(_name);
    content->addSpacing(kSplashGap / 2);
    content->addWidget(_details);
    content->addStretch();

    // With no shop set yet, this hides the overlay before the widget is first shown.
    redraw();
}

void ShopSplash::sessionChanged()
{
    const Session session = _readSession();
    // Other session changes leave a running announcement alone. Going from no store to a first one
    // does count as a change, as an empty optional differs from a filled one.
    if (session.activeStoreId == _lastStoreId)
        return;
    // Recorded even when nothing is announced, so a later notification with the same id stays
    // silent, even if the list of stores has grown since.
    _lastStoreId = session.activeStoreId;
    // Both timers and the flag are reset first; otherwise the timeout of an earlier announcement
    // could cut the new one short, or its fade could clear the new shop.
    _showTimer.stop();
    _fadeTimer.stop();
    _dismissing = false;
    _shop = shopToAnnounce(session);
    redraw();
    if (!_shop)
        return;
    _showTimer.start();
    // Screen readers announce the overlay's label as soon as it appears.
    QAccessibleEvent announcement(_overlay, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
}

void ShopSplash::dismiss()
{
    // Repeated clicks during the fade end here, so they do not restart the fade timer.
    if (!_shop || _dismissing)
        return;
    // A click may come before the timeout. Left alone, the overlay blocks the page for 1100 + 250
    // = 1350 ms; clicked at 300 ms, for about 550 ms.
    _showTimer.stop();
    _dismissing = true;
    redraw();
    _fadeTimer.start();
}

void ShopSplash::finishFade()
{
    // Only now is the shop cleared: redraw() hides the overlay once _shop is empty, and a hidden
    // overlay takes no clicks.
    _shop.reset();
    _dismissing = false;
    redraw();
}

std::optional<ShopSplash::Shop> ShopSplash::shopToAnnounce(const Session &session)
{
    if (!session.user || session.stores.size() < kMinimumStores || !session.activeStoreId)
        return std::nullopt;
    for (const StoreInfo &store : session.stores) {
        if (store.id == *session.activeStoreId)
            return Shop{store.name, session.user->organizationName, store.address};
    }
    // The active id is not in the list of stores, so there is no name to announce.
    return std::nullopt;
}

void ShopSplash::redraw()
{
    _overlay->setVisible(_shop.has_value());
    // Motion is off: the overlay goes from shown to gone at once, yet keeps taking clicks until
    // the fade time is over, so a second click cannot reach the page underneath.
    _opacity->setOpacity(_dismissing ? 0.0 : 1.0);
    if (!_shop)
        return;
    const QString caption = _translator.tr(QStringLiteral("store.nowAt"));
    _caption->setText(caption);
    _name->setText(_shop->name);
    QStringList details;
    // With organization "North" and address "Main St 1" the line reads "North · Main St 1"; with a
    // blank address it is just "North", and with both blank the label is hidden.
    for (const std::optional<QString> &part : {_shop->organizationName, _shop->address}) {
        if (!isBlankText(part))
            details.append(*part);
    }
    _details->setText(details.join(kDetailSeparator));
    _details->setVisible(!details.isEmpty());
    _overlay->setAccessibleName(caption + u' ' + _shop->name);
    // The overlay is in no layout, so its size is set by hand here and again on each resize, and
    // it is raised to lie above the page.
    _overlay->setGeometry(rect());
    _overlay->raise();
}

void ShopSplash::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        redraw();
    QWidget::changeEvent(event);
}

void ShopSplash::resizeEvent(QResizeEvent *event)
{
    _overlay->setGeometry(rect());
    QWidget::resizeEvent(event);
}

bool ShopSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _overlay && event->type() == QEvent::MouseButtonPress) {
        dismiss();
        // The press is consumed even when dismiss() does nothing, which is what shields the page
        // during the fade.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvanta
