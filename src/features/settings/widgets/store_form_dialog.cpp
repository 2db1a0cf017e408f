/*
 * Builds the form that adds a store or edits an existing one, and sends it to the backend. Whether
 * a store was passed in decides the shape: without one, only name, address and phone are shown and
 * sent, while editing adds the active switch and, for owners, quick sale. The switches write to
 * two flags that render() shows and submit() reads, whereas the texts are read from the fields at
 * submit time. showStoreFormDialog() waits on saved(), which ends with the value given to
 * closeWith(): true after a successful save, false on cancel.
 */
#include "features/settings/widgets/store_form_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/settings_kit.h"
#include "features/settings/providers/settings_writes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kStoreFormMaxWidth = 512;

// Turns a blank optional field into "no value" instead of an empty text: "  " gives nullopt, " 12
// High St " gives "12 High St".
std::optional<QString> presentText(const QLineEdit *field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QLineEdit *field(const QString &objectName, const QString &text, const QString &placeholder)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// The order matters: index 0 is on and index 1 is off, and both the tap handlers and render()
// count on it. The prefix makes the object names, so "storeActive" gives "storeActiveOn" and
// "storeActiveOff".
SettingsSegmented *activeChoice(const Translator &t, const char *prefix)
{
    const QString stem = QString::fromLatin1(prefix);
    return new SettingsSegmented({{t.tr(QStringLiteral("status.active")), AppIcons::check,
                                   QColor(AppColors::emerald500), stem + QStringLiteral("On")},
                                  {t.tr(QStringLiteral("status.disabled")), AppIcons::close,
                                   QColor(AppColors::rose500), stem + QStringLiteral("Off")}});
}

} // namespace

QCoro::Task<bool> showStoreFormDialog(QWidget *context, AppContext &app,
                                      std::optional<StoreData> store)
{
    auto *dialog = new StoreFormDialog(context, app, std::move(store));
    // The result is kept in a local because the dialog is gone once saved() has finished; it must
    // not be used after this wait.
    const bool wasSaved = co_await dialog->saved();
    co_return wasSaved;
}

// The fields are filled from _store, not from the parameter, which has been moved from by then.
// This works because _store is declared before the field pointers and so is initialized first;
// keep that order in the class.
StoreFormDialog::StoreFormDialog(QWidget *context, AppContext &app, std::optional<StoreData> store)
    : SheetDialog(context, kStoreFormMaxWidth)
    , _app(app)
    , _store(std::move(store))
    , _problem(adminProblemBanner())
    , _name(field(QStringLiteral("storeNameField"), _store ? _store->name : QString(),
                  QStringLiteral("Main Branch")))
    , _address(field(QStringLiteral("storeAddressField"),
                     _store ? _store->address.value_or(QString()) : QString(),
                     QStringLiteral("123 Business St.")))
    , _phone(field(QStringLiteral("storePhoneField"),
                   _store ? _store->phone.value_or(QString()) : QString(),
                   QStringLiteral("+8801700000000")))
    , _footer(adminDialogFooter(*app.translator,
                                app.translator->tr(QStringLiteral("store.saveDetails"))))
{
    setObjectName(QStringLiteral("storeFormDialog"));
    const Translator &t = *app.translator;
    // For a new store both flags keep their default of true, but submit() doesn't send them.
    if (_store) {
        _isActive = _store->isActive;
        _quickSaleEnabled = _store->quickSaleEnabled;
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(6);
    addAdminDialogTitle(
        column, AppIcons::store,
        t.tr(_store ? QStringLiteral("common.edit") : QStringLiteral("store.config")),
        t.tr(_store ? QStringLiteral("product.editSubtitle") : QStringLiteral("store.configDesc")));
    column->addWidget(_problem);
    column->addWidget(
        adminFieldLabel(t.tr(QStringLiteral("auth.storeName")) + QStringLiteral(" *")));
    column->addWidget(_name);
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Side by side where the window has the room, one under the other on a phone.
    const bool sideBySide = context && context->window()->width() >= 768;
    // The casts give both branches one type, which the conditional needs. The choice is made once,
    // when the dialog is built: a window 768 wide gets the row, one 767 wide or a missing context
    // gets the column.
    auto *contact = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout)
                               : static_cast<QBoxLayout *>(new QVBoxLayout);
    contact->setSpacing(sideBySide ? 12 : 6);
    for (const auto &[key, edit] :
         {std::pair{"store.address", _address}, std::pair{"store.phone", _phone}}) {
        auto *part = new QVBoxLayout;
        part->setSpacing(6);
        part->addWidget(adminFieldLabel(t.tr(QString::fromLatin1(key))));
        part->addWidget(edit);
        contact->addLayout(part, 1);
    }
    column->addLayout(contact);
    // For a new store these controls aren't made and their pointers stay null, which render()
    // checks for.
    if (_store) {
        column->addWidget(adminFieldLabel(t.tr(QStringLiteral("common.status"))));
        _status = activeChoice(t, "storeActive");
        connect(_status, &SettingsSegmented::tapped, this, [this](int index) {
            _isActive = index == 0;
            render();
        });
        column->addWidget(_status);
        // Others don't get the quick sale switch, so _quickSale stays null for them even when
        // editing.
        if (isOwner()) {
            column->addWidget(adminFieldLabel(t.tr(QStringLiteral("store.quickSaleToggle"))));
            _quickSale = activeChoice(t, "storeQuickSale");
            connect(_quickSale, &SettingsSegmented::tapped, this, [this](int index) {
                _quickSaleEnabled = index == 0;
                render();
            });
            column->addWidget(_quickSale);
            auto *note = new QLabel(t.tr(QStringLiteral("store.quickSaleToggleDesc")));
            note->setProperty("muted", true);
            note->setWordWrap(true);
            column->addWidget(note);
        }
    }
    column->addWidget(_footer.row);
    connect(_footer.cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(_footer.submit, &QPushButton::clicked, this, [this] { submit(); });
    render();
}

bool StoreFormDialog::isOwner() const
{
    // With nobody signed in there is no user, and the answer is false.
    const std::optional<UserInfo> &user = _app.auth->user();
    return user && user->hasAnyRole({Role::owner});
}

QCoro::Task<bool> StoreFormDialog::saved()
{
    const QVariant value = co_await ask();
    // A result that carries no value converts to false, so it counts as not saved.
    co_return value.toBool();
}

QCoro::Task<> StoreFormDialog::submit()
{
    // A second press while the first save is still on its way is dropped, so one form can't send
    // the store twice at once.
    if (_busy)
        co_return;
    const Translator *t = _app.translator;
    showAdminProblem(_problem, {});
    const QString name = _name->text().trimmed();
    // The name is the one required field. It is checked after trimming, so a name of spaces alone
    // is refused here without a request.
    if (name.isEmpty()) {
        showAdminProblem(_problem, t->tr(QStringLiteral("auth.storeNameRequired")));
        co_return;
    }
    // The dialog may be destroyed during the request; nothing of it may be touched after the wait
    // until this guard has been checked.
    QPointer<StoreFormDialog> self(this);
    StoreFields fields{
        .name = name, .address = presentText(_address), .phone = presentText(_phone)};
    // Id and flags are filled in only for an existing store. Quick sale goes out as nullopt unless
    // the user is an owner, even though _quickSaleEnabled was loaded from the store, so an admin's
    // save carries no value for it.
    if (_store) {
        fields.id = _store->id;
        fields.isActive = _isActive;
        fields.quickSaleEnabled = isOwner() ? std::optional<bool>(_quickSaleEnabled) : std::nullopt;
    }
    setBusy(true);
    const std::optional<QString> problem = co_await saveStore(*_app.api, *t, std::move(fields));
    if (!self)
        co_return;
    // No text means success. The dialog then closes while still busy; only a failure releases it,
    // with the typed values in place for another try.
    if (!problem) {
        closeWith(true);
        co_return;
    }
    setBusy(false);
    showAdminProblem(_problem, *problem);
}

void StoreFormDialog::setBusy(bool busy)
{
    _busy = busy;
    // Dismissing is blocked during the request, so the user can't leave before its outcome is
    // known. Each setBusy(true) therefore needs a setBusy(false) or a close after it.
    setDismissible(!busy);
    setAdminDialogBusy(_footer, _app.translator->tr(QStringLiteral("store.saveDetails")), busy);
}

void StoreFormDialog::render()
{
    if (_status)
        _status->setSelected(_isActive ? 0 : 1);
    if (_quickSale)
        _quickSale->setSelected(_quickSaleEnabled ? 0 : 1);
}

} // namespace corvanta
