/*
 * Builds the profile page from cards and keeps it current. Session changes, sound changes and
 * resizes all lead to refresh(), which compares the shape the page needs now with the one it was
 * built for. Equal shapes only get new values through render(); a different shape goes to
 * rebuild(), which makes the widgets anew and ends in render(). A language change goes straight to
 * rebuild(), because it leaves the shape equal while the fixed texts differ.
 */
#include "features/profile/screens/profile_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/platform/clock.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/settings_cards.h"
#include "domain/role.h"
#include "features/profile/providers/profile_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QToolButton *editButton(const QString &objectName, int size, int iconSize, const QString &label)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setFixedSize(size, size);
    button->setIcon(IconView::toIcon(AppIcons::edit, iconSize, QColor(AppColors::primary)));
    button->setIconSize({iconSize, iconSize});
    // The button shows only an icon, so the label has to reach the user as accessible name and
    // tooltip.
    button->setAccessibleName(label);
    button->setToolTip(label);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel *plainValue(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    // Names and addresses are typed by people; without this QLabel could take markup in them for
    // rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ProfileScreen::ProfileScreen(AppContext &app, Dialogs dialogs, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _dialogs(std::move(dialogs))
    , _provider(new ProfileProvider(app.preferences, this))
{
    setObjectName(QStringLiteral("profileScreen"));
    setProperty("surface", QStringLiteral("page"));
    // A QWidget subclass needs this attribute for a style sheet to paint its background.
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    connect(app.auth, &AuthProvider::changed, this, &ProfileScreen::refresh);
    connect(_provider, &ProfileProvider::changed, this, &ProfileScreen::refresh);
    // Must run before any signal or resize reaches refresh(): render() uses the label pointers
    // without a null check, and they are set only here.
    rebuild();
    // The stored choice arrives after the first frame; until then sounds show as on.
    QMetaObject::invokeMethod(_provider, &ProfileProvider::load, Qt::QueuedConnection);
}

void ProfileScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width may have crossed kWideFrom: going from 767 to 768 rebuilds the page in two
    // columns, while going from 768 to 900 only renders the values again.
    refresh();
}

void ProfileScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Every text of the page changes. Qt is still telling the page's widgets, which the rebuild
    // deletes.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &ProfileScreen::rebuild, Qt::QueuedConnection);
}

// Holds just what decides which widgets exist. The e-mail button needs a dialog to open and a user
// who is not an owner; having no user counts as not an owner.
ProfileScreen::Shape ProfileScreen::currentShape() const
{
    const std::optional<UserInfo> &user = _app.auth->user();
    const bool owner = user && user->roles().contains(Role::owner);
    return {.wide = width() >= kWideFrom, .emailEdit = !owner && bool(_dialogs.changeEmail)};
}

void ProfileScreen::refresh()
{
    if (currentShape() == _builtShape)
        render();
    else
        rebuild();
}

// Writes the values that can change while the shape stays the same. Without a user the name falls
// back to a fixed word, the e-mail to an empty text and the roles to none.
void ProfileScreen::render()
{
    const std::optional<UserInfo> &user = _app.auth->user();
    _name->setText(user ? user->name : QStringLiteral("User"));
    _email->setText(user ? user->email : QString());
    showRoles(_roles, *_app.translator, user ? std::optional(user->roles()) : std::nullopt);
    showSoundChoice(_sound, _provider->soundEnabled());
}

void ProfileScreen::rebuild()
{
    // Takes the widgets behind _name, _email, _roles and _sound with it, so those pointers must
    // all be set again before render() reads them. On the first call _content is null and nothing
    // is deleted.
    delete _content;
    const Translator &translator = *_app.translator;
    // Stored before the widgets are made, since both the layout and the e-mail button below follow
    // it, and the next refresh() compares against it.
    _builtShape = currentShape();
    const bool wide = _builtShape.wide;

    const auto [scroll, page, column] =
        makeCentredPage({.maxWidth = QWIDGETSIZE_MAX,
                         .margins = QMargins(wide ? 32 : 16, wide ? 28 : 16, wide ? 32 : 16, 24),
                         .spacing = 0});
    // A bar that is always there keeps the usable width the same whether or not the page
    // overflows.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _content = scroll;

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    if (wide)
        header->addWidget(settingsIconBox(AppIcons::person, QColor(AppColors::primary), 44));
    auto *titles = new QVBoxLayout;
    auto *title = new ElidedLabel(translator.tr(QStringLiteral("nav.profile")));
    title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    titles->addWidget(title);
    if (wide) {
        auto *description = new QLabel(translator.tr(QStringLiteral("settings.profileDesc")));
        description->setProperty("muted", true);
        titles->addWidget(description);
    }
    header->addLayout(titles, 1);
    column->addLayout(header);
    column->addSpacing(wide ? 32 : 24);

    auto *profile = new SettingsSurface(wide);
    profile->setObjectName(QStringLiteral("profileCard"));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(settingsIconBox(AppIcons::person, QColor(AppColors::primary), 40));
    titleRow->addWidget(settingsCardTitle(translator.tr(QStringLiteral("settings.profile"))), 1);
    // The button exists only when there is a dialog to open, so the click handler never calls an
    // empty function.
    if (_dialogs.editProfile) {
        auto *edit = editButton(QStringLiteral("profileEdit"), 40, 16,
                                translator.tr(QStringLiteral("common.edit")));
        connect(edit, &QToolButton::clicked, this, [this] { _dialogs.editProfile(this); });
        titleRow->addWidget(edit);
    }
    profile->column()->addLayout(titleRow);
    auto *rows = new QVBoxLayout;
    rows->setSpacing(0);
    _name = plainValue(QStringLiteral("profileName"));
    rows->addWidget(settingsInfoRow(translator.tr(QStringLiteral("auth.name")), _name, true));
    auto *email = new QWidget;
    auto *emailRow = new QHBoxLayout(email);
    emailRow->setContentsMargins(0, 0, 0, 0);
    emailRow->setSpacing(8);
    _email = plainValue(QStringLiteral("profileEmail"));
    emailRow->addWidget(_email);
    if (_builtShape.emailEdit) {
        auto *edit = editButton(QStringLiteral("emailEdit"), 24, 12,
                                translator.tr(QStringLiteral("common.edit")));
        connect(edit, &QToolButton::clicked, this, [this] { _dialogs.changeEmail(this); });
        emailRow->addWidget(edit);
    }
    rows->addWidget(settingsInfoRow(translator.tr(QStringLiteral("auth.email")), email, true));
    // Made without roles; the render() at the end fills in the user's.
    _roles = roleBadge(translator, std::nullopt);
    rows->addWidget(
        settingsInfoRow(translator.tr(QStringLiteral("settings.accessLevel")), _roles, false));
    profile->column()->addLayout(rows);

    QWidget *language = languageCard(*_app.translator, wide);
    // A toggle goes to the provider, whose changed signal comes back through refresh() and sets
    // the card to the value the provider holds.
    _sound = soundCard(translator, wide, _provider->soundEnabled(),
                       [this](bool enabled) { _provider->setSoundEnabled(enabled); });
    if (wide) {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(24);
        auto *left = new QVBoxLayout;
        left->addWidget(profile);
        // Takes up the spare height, so the profile card keeps its own height beside the two
        // stacked cards.
        left->addStretch(1);
        pair->addLayout(left, 1);
        auto *side = new QVBoxLayout;
        side->setSpacing(24);
        side->addWidget(language);
        side->addWidget(_sound);
        pair->addLayout(side, 1);
        column->addLayout(pair);
    } else {
        column->addWidget(profile);
        column->addSpacing(24);
        column->addWidget(language);
        column->addSpacing(24);
        column->addWidget(_sound);
    }
    // The year is taken in UTC, so around New Year it can differ from the local one.
    const int year = int(utcFields(_app.clock->now()).year);
    column->addWidget(settingsCopyright(translator, year));
    column->addStretch(1);
    layout()->addWidget(scroll);
    render();
}

} // namespace corvanta
