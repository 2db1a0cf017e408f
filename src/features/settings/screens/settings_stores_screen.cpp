/*
 * Lists the stores as cards and opens the form that adds or edits one. The provider holds the
 * records and their loading state, and its changed signal runs render(), which replaces the whole
 * body with a loading or error view, an empty state or the card grid. A save does not touch the
 * cards directly: openForm asks the provider to load again and refreshes the session's store list.
 */
#include "features/settings/screens/settings_stores_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/first_grapheme.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/settings_cards.h"
#include "core/widgets/start_alignment.h"
#include "domain/instant.h"
#include "features/settings/providers/stores_provider.h"
#include "features/settings/widgets/store_form_dialog.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

PageHeader::Options headerOptions(const Translator &t, QWidget *add)
{
    PageHeader::Options options;
    options.title = t.tr(QStringLiteral("store.manage"));
    options.subtitle = t.tr(QStringLiteral("store.manageDesc"));
    options.backTo = QStringLiteral("/settings");
    options.actions = add;
    return options;
}

QPushButton *addButton(const Translator &t, const char *key, const char *objectName)
{
    auto *button = new QPushButton(t.tr(QString::fromLatin1(key)).toUpper());
    button->setObjectName(QString::fromLatin1(objectName));
    button->setIcon(IconView::toIcon(AppIcons::add, 18, QColor(AppColors::onPrimary)));
    button->setMinimumHeight(44);
    return button;
}

// Turns an ISO timestamp into a short month and year, with March shown as Mar in English. Text
// that does not parse gives an empty string. The month comes from the date as written in the
// timestamp, without converting it to local time. Every language code but bn gets English month
// names.
QString memberMonth(const QString &createdAt, const QString &language)
{
    const QDateTime created = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    if (!created.isValid())
        return {};
    const QLocale locale(language == u"bn" ? QLocale::Bengali : QLocale::English);
    return locale.toString(created.date(), QStringLiteral("MMM yyyy"));
}

QWidget *infoRow(const QString &label, const std::optional<QString> &value)
{
    const QString shown = value.value_or(QString()).isEmpty() ? QStringLiteral("—") : *value;
    auto *text = new QLabel(shown);
    text->setTextFormat(Qt::PlainText);
    return settingsInfoRow(label, text, false);
}

// The store's first letter, with a dot at its corner in the colour of the store's status.
QWidget *storeAvatar(const QString &name, const QColor &status)
{
    constexpr int side = 44;
    constexpr int dot = 12;
    auto *box = new QWidget;
    box->setFixedSize(side + 2, side + 2);
    auto *avatar = new QLabel(firstGraphemeUpper(name), box);
    avatar->setObjectName(QStringLiteral("storeAvatar"));
    avatar->setTextFormat(Qt::PlainText);
    avatar->setGeometry(0, 0, side, side);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setProperty("tinted", true);
    avatar->setProperty("textStyle", QStringLiteral("titleMedium"));
    auto *mark = new QFrame(box);
    mark->setObjectName(QStringLiteral("storeStatusDot"));
    // The box is 46 wide and the dot 12, so the dot starts at 34 and ends at 46, two pixels past
    // the avatar's edge at 44.
    mark->setGeometry(side + 2 - dot, side + 2 - dot, dot, dot);
    // The 2 pixel border in the surface colour leaves 8 of the 12 pixels for the status colour; a
    // radius of 6, half the side, makes the dot round.
    mark->setStyleSheet(QStringLiteral("background: %1; border: 2px solid %2; border-radius: %3px;")
                            .arg(status.name(), QColor(AppColors::surface).name())
                            .arg(dot / 2));
    return box;
}

} // namespace

// The base class is constructed before _provider is set. The loader therefore captures this and
// looks the provider up when it runs; it must not be called during the base's construction. The
// second function makes a fresh add button on each call.
SettingsStoresScreen::SettingsStoresScreen(AppContext &app, Router &router, QWidget *parent)
    : AdminListPage(
          app, router, [this]() -> QCoro::Task<void> { return _provider->load(); },
          [this] {
              QPushButton *add = addButton(*_app.translator, "store.addNew", "storesAdd");
              connect(add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
              return headerOptions(*_app.translator, add);
          },
          parent)
    , _provider(new StoresProvider(AdminApiService(*app.api), *app.translator, this))
{
    setObjectName(QStringLiteral("settingsStoresScreen"));
    // Connected before load() so that no change is missed. render() is called once by hand for the
    // first picture; later ones follow the signal. The task from load() is not awaited here, since
    // the screen learns of the outcome through changed.
    connect(_provider, &StoresProvider::changed, this, &SettingsStoresScreen::render);
    render();
    _provider->load();
}

// Adds a store when given nullopt, else edits the given one. The dialog suspends this coroutine,
// and the screen may be destroyed in the meantime; the QPointer detects that before any member is
// touched. The store is taken by value so that it stays alive in the coroutine.
QCoro::Task<> SettingsStoresScreen::openForm(std::optional<StoreData> store)
{
    QPointer<SettingsStoresScreen> self(this);
    AuthProvider *auth = _app.auth;
    const bool saved = co_await showStoreFormDialog(this, _app, std::move(store));
    if (!self || !saved)
        co_return;
    // Started without waiting, so the reload of the cards does not hold up the refresh of the
    // session's store list. No member of the screen is used after the last wait.
    _provider->load(true);
    co_await auth->refreshStores();
}

// The order of the checks matters: an empty list may say that there are no stores only once
// loading and failure are ruled out. A null from makeLoadStateWidget means there is neither to
// show. Each run builds a new body instead of changing the old one.
void SettingsStoresScreen::render()
{
    const Translator &t = *_app.translator;
    LoadState state;
    state.loading = _provider->isLoading();
    state.failed = _provider->error().has_value();
    state.errorText = _provider->error();
    state.onRetry = [this] { _provider->load(); };
    state.loadingLabel = t.tr(QStringLiteral("store.loading")).toUpper();
    if (QWidget *stand = makeLoadStateWidget(t, state)) {
        setBody(stand);
        return;
    }
    if (_provider->stores().isEmpty()) {
        setBody(emptyState(AppIcons::store, t.tr(QStringLiteral("store.noStores")),
                           t.tr(QStringLiteral("store.noStoresDesc")),
                           t.tr(QStringLiteral("store.launch")),
                           [this] { openForm(std::nullopt); }));
        return;
    }
    QList<QWidget *> cards;
    for (const StoreData &store : _provider->stores())
        cards.append(storeCard(store));
    setBody(cardGrid(cards, cardColumns()));
}

QWidget *SettingsStoresScreen::storeCard(const StoreData &store)
{
    const Translator &t = *_app.translator;
    const QColor colour(store.isActive ? AppColors::emerald500 : AppColors::rose500);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("storeCard_") + store.id);
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(storeAvatar(store.name, colour));
    auto *titles = new QVBoxLayout;
    auto *name = new QLabel(store.name);
    name->setObjectName(QStringLiteral("storeName"));
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textStyle", QStringLiteral("titleMedium"));
    alignToStart(name, layoutDirection());
    titles->addWidget(name);
    auto *since = new QLabel((t.tr(QStringLiteral("common.memberSince")) + u' ' +
                              memberMonth(store.createdAt, t.language()))
                                 .toUpper());
    since->setObjectName(QStringLiteral("storeSince"));
    since->setProperty("muted", true);
    auto *sinceRow = new QHBoxLayout;
    sinceRow->setSpacing(4);
    sinceRow->addWidget(new IconView(AppIcons::calendarToday, 12, QColor(AppColors::muted)));
    sinceRow->addWidget(since, 1);
    titles->addLayout(sinceRow);
    top->addLayout(titles, 1);
    auto *edit = new QToolButton;
    edit->setObjectName(QStringLiteral("storeEdit"));
    edit->setIcon(IconView::toIcon(AppIcons::edit, 16, QColor(AppColors::primary)));
    edit->setAccessibleName(t.tr(QStringLiteral("common.edit")));
    edit->setToolTip(t.tr(QStringLiteral("common.edit")));
    // The click may come after a reload has replaced the provider's list, so the handler keeps its
    // own copy of the record instead of the reference.
    const StoreData shown = store;
    connect(edit, &QToolButton::clicked, this, [this, shown] { openForm(shown); });
    top->addWidget(edit, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addWidget(infoRow(t.tr(QStringLiteral("store.address")), store.address));
    column->addWidget(infoRow(t.tr(QStringLiteral("store.phone")), store.phone));
    auto *status = new QLabel(
        t.tr(store.isActive ? QStringLiteral("status.active") : QStringLiteral("status.disabled"))
            .toUpper());
    status->setObjectName(QStringLiteral("storeStatus"));
    status->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    // A hint of where the store leads, not a control; faint for a store that is switched off.
    // Its arrow points onward in the reading direction.
    auto *launch = new QLabel(t.tr(QStringLiteral("store.launch")) +
                              (isRightToLeft() ? QStringLiteral(" ←") : QStringLiteral(" →")));
    launch->setObjectName(QStringLiteral("storeLaunch"));
    launch->setTextFormat(Qt::PlainText);
    // A value that style sheets can select on. It is set once per card, since a changed status
    // reaches the screen as a new card from render().
    launch->setProperty("storeLaunch",
                        store.isActive ? QStringLiteral("on") : QStringLiteral("off"));
    auto *footer = new QHBoxLayout;
    footer->addWidget(status);
    footer->addStretch(1);
    footer->addWidget(launch);
    column->addLayout(footer);
    return card;
}

} // namespace corvanta
