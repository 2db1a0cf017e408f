/*
 * Builds the page that shows pending invitations and staff as cards, and runs the dialogs to
 * invite, delete and revoke. A StaffProvider holds the data and the busy state; its changed signal
 * calls render, which rebuilds the whole body from what the provider holds. Buttons start
 * coroutines that wait on a dialog and, on a positive answer, ask the provider to load again. The
 * page can be destroyed during such a wait, so each coroutine checks a QPointer before it touches
 * a member.
 */
#include "features/settings/screens/settings_users_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/platform/clock.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/settings_kit.h"
#include "features/settings/providers/stores_provider.h"
#include "features/settings/widgets/invite_staff_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Plain text keeps role and store names that arrive as data from being read as rich text, which
// QLabel would otherwise detect by itself. The label has no parent until a layout inside a card
// takes it.
QLabel *pill(const QString &text, QRgb colour, const QString &objectName = {})
{
    auto *label = new QLabel(text.toUpper());
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", QStringLiteral("labelSmall"));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(colour).name()));
    return label;
}

// Looks the role up under its lower-cased name, so OWNER is sought as staff.owner. A role without
// a translation is shown as received, which keeps roles unknown to the app visible.
QString wireRoleLabel(const Translator &t, const QString &wire)
{
    const QString key = QStringLiteral("staff.") + wire.toLower();
    return t.trExists(key) ? t.tr(key) : wire;
}

// Sets column to the layout the caller must fill; its previous value is ignored. The vertical
// padding sits on the column and not on the card, so the stripe runs the card's full height.
QFrame *stripedCard(const QString &objectName, QRgb stripe, QVBoxLayout *&column)
{
    auto *card = new QFrame;
    card->setObjectName(objectName);
    card->setProperty("card", true);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(12);
    auto *bar = new QFrame;
    bar->setFixedWidth(4);
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(QColor(stripe).name()));
    row->addWidget(bar);
    column = new QVBoxLayout;
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(6);
    row->addLayout(column, 1);
    return card;
}

QHBoxLayout *pillRow(QVBoxLayout *column)
{
    auto *pills = new QHBoxLayout;
    pills->setSpacing(6);
    column->addLayout(pills);
    return pills;
}

} // namespace

// Both callbacks go to the base class before _provider is initialised, so the base constructor
// must not run the load callback.
SettingsUsersScreen::SettingsUsersScreen(AppContext &app, Router &router, QWidget *parent)
    : AdminListPage(
          app, router, [this]() -> QCoro::Task<void> { return _provider->load(); },
          [this] {
              PageHeader::Options options;
              options.title = _app.translator->tr(QStringLiteral("nav.users"));
              options.subtitle = _app.translator->tr(QStringLiteral("staff.desc"));
              options.backTo = QStringLiteral("/settings");
              auto *invite = new QPushButton(
                  _app.translator->tr(QStringLiteral("invite.inviteStaff")).toUpper());
              invite->setObjectName(QStringLiteral("staffInvite"));
              invite->setIcon(IconView::toIcon(AppIcons::add, 18, QColor(AppColors::onPrimary)));
              invite->setMinimumHeight(44);
              // QCoro tasks start at once and run on when the returned task is dropped, so a plain
              // click handler can start the dialog.
              connect(invite, &QPushButton::clicked, this, [this] { openInvite(); });
              options.actions = invite;
              return options;
          },
          parent)
    , _provider(new StaffProvider(
          AdminApiService(*app.api), *app.translator, [clock = app.clock] { return clock->now(); },
          this))
{
    setObjectName(QStringLiteral("settingsUsersScreen"));
    connect(_provider, &StaffProvider::changed, this, &SettingsUsersScreen::render);
    connect(_provider, &StaffProvider::toast, this, [this](const QString &message, bool success) {
        if (success)
            AppToast::success(this, message);
        else
            AppToast::error(this, message);
    });
    // Gives the page a body from the provider's initial state before loading. The signals are
    // already connected, so nothing emitted during the load is missed.
    render();
    _provider->load();
}

// Treats a returned address as a sent invitation: it is named in the toast and the list is loaded
// again. Without an address, or once the page has gone, the coroutine ends without either.
QCoro::Task<> SettingsUsersScreen::openInvite()
{
    QPointer<SettingsUsersScreen> self(this);
    // This copy lives in the coroutine frame, so the list stays valid and unchanged while the
    // dialog is open, even if the provider loads again.
    const QList<StoreData> stores = _provider->stores();
    const std::optional<QString> email = co_await showInviteStaffDialog(this, _app, stores);
    if (!self || !email)
        co_return;
    AppToast::success(this, _app.translator->trParams(QStringLiteral("invite.sent"),
                                                      {{QStringLiteral("email"), *email}}));
    _provider->load(true);
}

// Takes the user by value because the coroutine outlives the click that started it, and the
// provider's list may change during the wait. The deletion is started through onConfirm, not by
// the code after the await, which only loads the list again.
QCoro::Task<> SettingsUsersScreen::confirmDelete(UserData user)
{
    QPointer<SettingsUsersScreen> self(this);
    const Translator &t = *_app.translator;
    StaffProvider *provider = _provider;
    const QString id = user.id;
    ConfirmationOptions question{.title = t.tr(QStringLiteral("common.delete")),
                                 .message = t.trParams(QStringLiteral("staff.deleteConfirm"),
                                                       {{QStringLiteral("name"), user.name}}),
                                 .confirmText = t.tr(QStringLiteral("common.delete")),
                                 .onConfirm = [provider, id]() { return provider->deleteUser(id); },
                                 .variant = ConfirmationVariant::destructive};
    const bool confirmed = co_await showConfirmationDialog(this, std::move(question));
    if (self && confirmed)
        _provider->load(true);
}

// Works like confirmDelete, with the request made from onConfirm, but shows its own success toast
// afterwards. The cancel button gets its own label, as the action being confirmed is itself a kind
// of cancelling.
QCoro::Task<> SettingsUsersScreen::confirmRevoke(InvitationData invitation)
{
    QPointer<SettingsUsersScreen> self(this);
    const Translator &t = *_app.translator;
    StaffProvider *provider = _provider;
    const QString id = invitation.id;
    ConfirmationOptions question{
        .title = t.tr(QStringLiteral("invite.revokeTitle")),
        .message = t.trParams(QStringLiteral("invite.revokeConfirm"),
                              {{QStringLiteral("email"), invitation.email}}),
        .confirmText = t.tr(QStringLiteral("invite.revokeCta")),
        .cancelText = t.tr(QStringLiteral("invite.keepIt")),
        .onConfirm = [provider, id]() { return provider->revokeInvitation(id); },
        .variant = ConfirmationVariant::destructive};
    const bool confirmed = co_await showConfirmationDialog(this, std::move(question));
    if (!self || !confirmed)
        co_return;
    AppToast::success(this, t.tr(QStringLiteral("invite.revoked")));
    _provider->load(true);
}

// Builds everything anew on each call. If makeLoadStateWidget returns a widget, that is the whole
// body and no lists are shown; a null result means the data can be drawn.
void SettingsUsersScreen::render()
{
    const Translator &t = *_app.translator;
    LoadState state;
    state.loading = _provider->isLoading();
    state.failed = _provider->error().has_value();
    state.errorText = _provider->error();
    state.onRetry = [this] { _provider->load(); };
    state.loadingLabel = t.tr(QStringLiteral("staff.loading")).toUpper();
    if (QWidget *stand = makeLoadStateWidget(t, state)) {
        setBody(stand);
        return;
    }
    QList<QWidget *> parts;
    // With no invitations the section disappears, heading included. Staff are handled separately
    // below, so invitations can stand above the notice that there is no staff yet.
    if (!_provider->invitations().isEmpty()) {
        auto *heading = new QWidget;
        auto *headingRow = new QHBoxLayout(heading);
        headingRow->setContentsMargins(0, 0, 0, 0);
        headingRow->setSpacing(8);
        auto *mail = new IconView(AppIcons::mail, 18, QColor(AppColors::amber500));
        mail->setObjectName(QStringLiteral("invitationsHeadingIcon"));
        headingRow->addWidget(mail);
        auto *title = new QLabel(t.tr(QStringLiteral("invite.pendingTitle")).toUpper());
        title->setObjectName(QStringLiteral("invitationsHeading"));
        title->setProperty("textStyle", QStringLiteral("titleSmall"));
        headingRow->addWidget(title, 1);
        parts.append(heading);
        QList<QWidget *> cards;
        for (const InvitationData &invitation : _provider->invitations())
            cards.append(invitationCard(invitation));
        parts.append(cardGrid(cards, cardColumns()));
    }
    if (_provider->users().isEmpty()) {
        parts.append(emptyState(AppIcons::group, t.tr(QStringLiteral("staff.noStaff")),
                                t.tr(QStringLiteral("staff.noStaffDesc")),
                                t.tr(QStringLiteral("invite.inviteStaff")),
                                [this] { openInvite(); }));
    } else {
        QList<QWidget *> cards;
        for (const UserData &user : _provider->users())
            cards.append(userCard(user));
        parts.append(cardGrid(cards, cardColumns()));
    }
    setBody(settingsGroup({}, parts, 16));
}

// The stripe at the edge and the last pill both follow isActive: indigo and emerald for an active
// user, rose for both when disabled.
QWidget *SettingsUsersScreen::userCard(const UserData &user)
{
    const Translator &t = *_app.translator;
    QVBoxLayout *column = nullptr;
    QFrame *card = stripedCard(QStringLiteral("userCard_") + user.id,
                               user.isActive ? AppColors::indigo500 : AppColors::rose500, column);
    auto *top = new QHBoxLayout;
    top->addWidget(new IconView(AppIcons::person, 18, QColor(AppColors::indigo500)));
    auto *name = new QLabel(user.name);
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textStyle", QStringLiteral("titleSmall"));
    top->addWidget(name, 1);
    // An owner is never removed here; the backend has the last word on everyone else.
    if (!user.roles.contains(QStringLiteral("OWNER"))) {
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("userDelete"));
        remove->setIcon(IconView::toIcon(AppIcons::deleteOutline, 18, QColor(AppColors::rose500)));
        remove->setAccessibleName(t.tr(QStringLiteral("common.delete")));
        // Captures a copy, because user refers to an entry in the provider's list that a later
        // load may replace while the card is still on screen.
        connect(remove, &QToolButton::clicked, this, [this, user] { confirmDelete(user); });
        top->addWidget(remove);
    }
    column->addLayout(top);
    auto *email = new QLabel(user.email);
    email->setTextFormat(Qt::PlainText);
    email->setProperty("muted", true);
    column->addWidget(email);
    QHBoxLayout *pills = pillRow(column);
    for (const QString &role : user.roles)
        pills->addWidget(pill(wireRoleLabel(t, role), AppColors::indigo500));
    // The user carries only a store id, so the name is looked up in the provider's stores. If the
    // id is not among them, the pill falls back to the general branch label; a user without a
    // store gets no branch pill.
    if (user.assignedStoreId) {
        QString branch = t.tr(QStringLiteral("staff.branch"));
        for (const StoreData &store : _provider->stores())
            if (store.id == *user.assignedStoreId)
                branch = store.name;
        pills->addWidget(pill(branch, AppColors::blue500, QStringLiteral("userBranch")));
    }
    pills->addWidget(pill(
        t.tr(user.isActive ? QStringLiteral("status.active") : QStringLiteral("status.disabled")),
        user.isActive ? AppColors::emerald500 : AppColors::rose500));
    pills->addStretch(1);
    return card;
}

QWidget *SettingsUsersScreen::invitationCard(const InvitationData &invitation)
{
    const Translator &t = *_app.translator;
    QVBoxLayout *column = nullptr;
    QFrame *card =
        stripedCard(QStringLiteral("invitationCard_") + invitation.id, AppColors::amber500, column);
    auto *top = new QHBoxLayout;
    top->addWidget(new IconView(AppIcons::mail, 18, QColor(AppColors::amber500)));
    // Without a name the address becomes the title, and the muted address line below is left out
    // so that it does not appear twice.
    auto *title = new QLabel(invitation.name.value_or(invitation.email));
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textStyle", QStringLiteral("titleSmall"));
    top->addWidget(title, 1);
    column->addLayout(top);
    if (invitation.name) {
        auto *email = new QLabel(invitation.email);
        email->setTextFormat(Qt::PlainText);
        email->setProperty("muted", true);
        column->addWidget(email);
    }
    QHBoxLayout *pills = pillRow(column);
    for (const QString &role : invitation.roles)
        pills->addWidget(pill(wireRoleLabel(t, role), AppColors::indigo500));
    if (invitation.storeName)
        pills->addWidget(pill(*invitation.storeName, AppColors::blue500));
    // With 3 days left the pill gives the count in amber; with 1 it still gives the count but
    // turns rose; with 0 or less it says today, in rose.
    const qint64 days = invitation.daysLeft(_provider->now());
    pills->addWidget(pill(days > 0 ? t.trParams(QStringLiteral("invite.expiresIn"),
                                                {{QStringLiteral("count"), QString::number(days)}})
                                   : t.tr(QStringLiteral("invite.expiresToday")),
                          days > 1 ? AppColors::amber500 : AppColors::rose500,
                          QStringLiteral("invitationExpiry")));
    pills->addStretch(1);
    auto *actions = new QHBoxLayout;
    // Fixed when the card is built, so the ring goes away only when the provider changes and
    // render builds a new card.
    const bool resending = _provider->busyInvitationId() == invitation.id;
    auto *resend = new QPushButton(t.tr(QStringLiteral("invite.resend")));
    resend->setObjectName(QStringLiteral("invitationResend"));
    resend->setProperty("variant", QStringLiteral("text"));
    resend->setIcon(resending ? ProgressRing::toIcon(16, 2, QColor(AppColors::amber500))
                              : IconView::toIcon(AppIcons::send, 16, QColor(AppColors::amber500)));
    const QString id = invitation.id;
    const QString email = invitation.email;
    // The button stays enabled during a resend, and the captured flag makes further clicks do
    // nothing. Only the card whose id is busy is held back here; the others still pass their
    // clicks to the provider.
    connect(resend, &QPushButton::clicked, this, [this, id, email, resending] {
        if (!resending)
            _provider->resendInvitation(id, email);
    });
    auto *revoke = new QPushButton(t.tr(QStringLiteral("invite.revoke")));
    revoke->setObjectName(QStringLiteral("invitationRevoke"));
    revoke->setProperty("variant", QStringLiteral("text"));
    revoke->setIcon(IconView::toIcon(AppIcons::close, 16, QColor(AppColors::rose500)));
    const InvitationData shown = invitation;
    connect(revoke, &QPushButton::clicked, this, [this, shown] { confirmRevoke(shown); });
    actions->addWidget(resend);
    actions->addWidget(revoke);
    actions->addStretch(1);
    column->addLayout(actions);
    return card;
}

} // namespace corvanta
