/*
 * Shows the store in use and lets a user with two or more stores change it from a menu. The
 * content is not updated in place: rebuild() makes a plain chip, or a button with its menu, and
 * records the stores and the width class it was made for. Session changes, window resizes and
 * showing compare those records with the present and rebuild on a difference; a language change
 * queues a rebuild. A pick ends in select(), which sets the session's store, clears the cache and
 * bumps the store counter, in that order.
 */
#include "core/layout/store_switcher.h"

#include "core/i18n/translator.h"
#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/popup_placement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace corvanta {

namespace {

// Measured on the window, not on the switcher: 640 pixels count as wide, 639 do not.
constexpr int kSwitcherWideFrom = 640;

// The glyph takes six tenths of the box in whole numbers: a box of 28 gets a glyph of 16, one of
// 24 a glyph of 14.
QWidget *storeIconBox(int size, bool onDark)
{
    auto *icon = new IconView(AppIcons::storefront, size * 6 / 10,
                              onDark ? QColor(Qt::white) : QColor(AppColors::primary));
    icon->setBadge(
        {onDark ? withAlpha(AppColors::onPrimary, 38) : QColor(AppColors::primaryContainer), size,
         6});
    return icon;
}

} // namespace

StoreSwitcher::StoreSwitcher(Services services, bool onDark, std::function<void()> onSwitched,
                             QWidget *parent)
    : QWidget(parent)
    , _services(services)
    , _onDark(onDark)
    , _onSwitched(std::move(onSwitched))
{
    setObjectName(QStringLiteral("storeSwitcher"));
    setProperty("onDark", onDark);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Anything else of the session leaves the chip, and an open menu, as they are.
    connect(&_services.auth, &AuthProvider::changed, this, [this] {
        if (shownStores() != _builtStores)
            rebuild();
    });
    rebuild();
}

// Flattened so that one comparison of lists notices another active store, a store added, removed
// or moved, and a new name. With a in use and the stores a (North) and b (South) the list is a, a,
// North, b, South.
QStringList StoreSwitcher::shownStores() const
{
    QStringList shown{_services.auth.activeStoreId().value_or(QString())};
    for (const StoreInfo &store : _services.auth.stores())
        shown << store.id << store.name;
    return shown;
}

// While the switcher is its own window there is no outer width to judge by, and it counts as wide;
// showEvent() corrects the guess.
bool StoreSwitcher::isWide() const
{
    const QWidget *screen = window();
    return screen && screen != this ? screen->width() >= kSwitcherWideFrom : true;
}

void StoreSwitcher::showEvent(QShowEvent *event)
{
    // A widget can get another parent after it is built, so the window is looked up again here.
    // The filter moves along, and resizes of a former window no longer reach the switcher.
    QWidget *current = window();
    if (current != _watchedWindow) {
        if (_watchedWindow)
            _watchedWindow->removeEventFilter(this);
        _watchedWindow = current;
        current->installEventFilter(this);
    }
    if (isWide() != _builtWide)
        rebuild();
    QWidget::showEvent(event);
}

bool StoreSwitcher::eventFilter(QObject *watched, QEvent *event)
{
    // Only crossing the limit of 640 rebuilds: going from 900 to 700 keeps the content.
    if (watched == _watchedWindow && event->type() == QEvent::Resize && isWide() != _builtWide)
        rebuild();
    return QWidget::eventFilter(watched, event);
}

void StoreSwitcher::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Without a store in use the switcher names itself in the language shown.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &StoreSwitcher::rebuild, Qt::QueuedConnection);
}

void StoreSwitcher::rebuild()
{
    // A choice from the menu lands here while the menu is still emitting.
    if (_content) {
        // Hidden and taken out of the layout at once, because deleteLater() keeps the old content
        // alive until the event loop runs again, and it would stand beside the new one.
        _content->hide();
        layout()->removeWidget(_content);
        _content->deleteLater();
    }
    if (_menu)
        _menu->deleteLater();
    // Recorded before the content is made: staticChip() and trigger() read _builtWide for their
    // widths.
    _builtWide = isWide();
    _builtStores = shownStores();
    const QList<StoreInfo> &stores = _services.auth.stores();
    const std::optional<QString> &active = _services.auth.activeStoreId();
    // A single store is named even when it is not the active one. Among several only the active id
    // gives a name; without a match the general label stays.
    if (stores.size() < 2) {
        _content =
            staticChip(stores.isEmpty() ? _services.translator.tr(QStringLiteral("store.switch"))
                                        : stores.first().name);
    } else {
        QString label = _services.translator.tr(QStringLiteral("store.switch"));
        for (const StoreInfo &store : stores) {
            if (store.id == active) {
                label = store.name;
                break;
            }
        }
        _content = trigger(label);
    }
    layout()->addWidget(_content);
}

QWidget *StoreSwitcher::staticChip(const QString &name)
{
    auto *chip = new QWidget;
    chip->setObjectName(QStringLiteral("storeChip"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(storeIconBox(28, _onDark));
    auto *label = new ElidedLabel(name);
    label->setObjectName(QStringLiteral("storeName"));
    if (!_onDark)
        label->setMaximumWidth(_builtWide ? 150 : 80);
    row->addWidget(label, _onDark ? 1 : 0);
    return chip;
}

QWidget *StoreSwitcher::trigger(const QString &label)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("storeTrigger"));
    button->setFixedHeight(36);
    button->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(6, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(storeIconBox(24, _onDark));
    auto *text = new ElidedLabel(label);
    text->setObjectName(QStringLiteral("storeName"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text, 1);
    const bool expanded = _builtWide || _onDark;
    if (expanded) {
        auto *chevron = new IconView(AppIcons::expandMore, 18);
        chevron->setObjectName(QStringLiteral("storeChevron"));
        row->addWidget(chevron);
    }
    // QToolButton's size hint ignores a layout placed inside it, so the width is added up by hand.
    // The chrome is 72 with the chevron and 46 without. In a wide window a text of 100 gives 104 +
    // 72 = 176; one of 150 would need 226 and is held to 200.
    const int textWidth = text->fontMetrics().horizontalAdvance(label) + 4;
    const int chrome = 6 + 24 + 8 + (expanded ? 8 + 18 : 0) + 8;
    if (_onDark) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        const int maxWidth = _builtWide ? 200 : 120;
        button->setFixedWidth(std::min(maxWidth, textWidth + chrome));
    }

    _menu = new QMenu(this);
    _menu->setObjectName(QStringLiteral("storeMenu"));
    const QList<StoreInfo> &stores = _services.auth.stores();
    const std::optional<QString> &active = _services.auth.activeStoreId();
    for (const StoreInfo &store : stores) {
        const bool selected = store.id == active;
        QAction *action = _menu->addAction(store.name);
        action->setObjectName(QStringLiteral("storeMenuItem"));
        action->setData(store.id);
        action->setCheckable(false);
        if (selected) {
            action->setIcon(IconView::toIcon(AppIcons::check, 18, QColor(AppColors::primary)));
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
        action->setProperty("selected", selected);
        // Copied, since the session's list may change while the menu exists.
        const QString id = store.id;
        connect(action, &QAction::triggered, this, [this, id] { select(id); });
    }
    connect(button, &QToolButton::clicked, this, [this, button] {
        if (_menu->isVisible()) {
            _menu->close();
            return;
        }
        _menu->setMinimumWidth(200);
        const QSize size = _menu->sizeHint().expandedTo(_menu->minimumSize());
        _menu->popup(popupPosition(button, size, PopupEdge::start));
    });
    return button;
}

void StoreSwitcher::select(const QString &storeId)
{
    if (_menu)
        _menu->close();
    // A store taken from the session while its menu was open is no longer the user's to pick;
    // the switcher has already rebuilt itself from the new list.
    const QList<StoreInfo> &stores = _services.auth.stores();
    if (std::none_of(stores.cbegin(), stores.cend(),
                     [&storeId](const StoreInfo &store) { return store.id == storeId; }))
        return;
    if (storeId != _services.auth.activeStoreId()) {
        QPointer<StoreSwitcher> self(this);
        _services.auth.setActiveStore(storeId);
        _services.cache.clear();
        // The session's change may have taken the switcher away with its screen.
        if (!self || !isVisible())
            return;
        // Comes after the cache is cleared, so that screens reloading on the counter do not get
        // the former store's responses.
        _services.appState.bumpStoreGeneration();
    }
    // Reached also when the chosen store was already in use, so the caller's follow-up runs for
    // that pick too.
    if (_onSwitched)
        _onSwitched();
}

} // namespace corvanta
