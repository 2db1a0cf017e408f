/*
 * Builds the customer form, follows its edits and ends it with a saved or not-saved result. Each
 * text change runs updateState(), which derives the buttons and whether the sheet may be dismissed
 * from the fields and _saving. Cancel, the close button and a refused dismissal meet in
 * requestClose(), while the save button and the save page action meet in submit(). Both are
 * coroutines that can outlive the dialog, so they check a QPointer after each wait before touching
 * it again. What they pass to closeWith() is what run() hands to its caller as a bool.
 */
#include "features/customers/widgets/customer_form_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "features/customers/providers/customer_writes.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QLabel *fieldLabel(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setObjectName(QStringLiteral("customerFormLabel"));
    // QLabel otherwise guesses the format and could render text that looks like markup as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A missing value, an empty one and one of spaces alone all become the same empty text, so a
// customer without a phone does not make an untouched form dirty.
QString trimmedOr(const std::optional<QString> &text)
{
    return text.value_or(QString()).trimmed();
}

constexpr int kFieldIcon = 18;
// Width kept free of text beside the address for the icon. An icon 18 wide leaves 16 over, 8 on
// each side before placeIcon() nudges it.
constexpr int kIconRoom = 34;

// The address box with its icon at the start of the first line.
class AddressEdit : public QPlainTextEdit
{
public:
    explicit AddressEdit(const QString &text)
        : QPlainTextEdit(text)
        , _icon(new IconView(AppIcons::locationOn, kFieldIcon, QColor(AppColors::muted), this))
    {
        _icon->setObjectName(QStringLiteral("customerFormAddressIcon"));
        placeIcon();
    }

protected:
    // In a right-to-left layout the icon's position is measured from the right edge, so it has to
    // be worked out again whenever the width changes.
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        placeIcon();
    }
    void changeEvent(QEvent *event) override
    {
        QPlainTextEdit::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange)
            placeIcon();
    }

private:
    // Reserves the icon's strip on the leading side and places the icon in it. The icon is a child
    // of the edit and not of its viewport, so it stays put while the text scrolls. The margins
    // depend on the layout direction alone, so repeating the call from resizeEvent() does not
    // change them again.
    void placeIcon()
    {
        const bool leftToRight = layoutDirection() == Qt::LeftToRight;
        setViewportMargins(leftToRight ? kIconRoom : 0, 0, leftToRight ? 0 : kIconRoom, 0);
        const QSize size = _icon->sizeHint();
        // For an icon 18 wide, left-to-right gives x = 8 + 2 = 10. Right-to-left gives width - 34
        // + 8 - 2 = width - 28, which leaves the same 10 between the icon and the right edge.
        const int x = leftToRight ? (kIconRoom - size.width()) / 2 + 2
                                  : width() - kIconRoom + (kIconRoom - size.width()) / 2 - 2;
        _icon->setGeometry(QRect(QPoint(x, 9), size));
    }

    IconView *_icon;
};

} // namespace

// The field initialisers read _customer and not the parameter, which has been moved from by then.
// This relies on _customer being declared before the fields in the class, since members are
// initialised in declaration order.
CustomerFormDialog::CustomerFormDialog(QWidget *context, AppContext &app,
                                       std::optional<Customer> customer)
    : SheetDialog(context, kMaxWidth)
    , _app(app)
    , _customer(std::move(customer))
    , _name(new QLineEdit(_customer ? _customer->name : QString()))
    , _phone(new QLineEdit(_customer ? _customer->phone.value_or(QString()) : QString()))
    , _address(new AddressEdit(_customer ? _customer->address.value_or(QString()) : QString()))
    , _cancel(new QPushButton)
    , _save(new BusyButton(QString(), BusyLook::spinnerBeforeLabel))
{
    const Translator &translator = *app.translator;
    setObjectName(QStringLiteral("customerForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *icon =
        new IconView(_customer ? AppIcons::edit : AppIcons::add, 22, QColor(AppColors::primary));
    icon->setObjectName(QStringLiteral("customerFormIcon"));
    icon->setBadge({QColor(AppColors::primaryContainer), 44, 12});
    header->addWidget(icon, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(translator.tr(_customer ? QStringLiteral("common.edit")
                                                     : QStringLiteral("customers.add_new")));
    title->setObjectName(QStringLiteral("customerFormTitle"));
    auto *description = new ElidedLabel(translator.tr(QStringLiteral("customers.formDesc")), 2);
    description->setObjectName(QStringLiteral("customerFormDescription"));
    description->setProperty("muted", true);
    titles->addWidget(title);
    titles->addWidget(description);
    header->addLayout(titles, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("customerFormClose"));
    close->setIcon(IconView::toIcon(AppIcons::close, 18, QColor(AppColors::muted)));
    close->setAccessibleName(translator.tr(QStringLiteral("common.close")));
    close->setToolTip(close->accessibleName());
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. The same holds for the other handlers that start requestClose() or submit().
    connect(close, &QToolButton::clicked, this, [this] { requestClose(); });
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    _name->setObjectName(QStringLiteral("customerFormName"));
    _name->setPlaceholderText(translator.tr(QStringLiteral("customers.name")));
    _phone->setObjectName(QStringLiteral("customerFormPhone"));
    _phone->setPlaceholderText(QStringLiteral("01XXXXXXXXX"));
    // This is a request to the input method, such as an on-screen keyboard. No validator is set,
    // so other characters can still reach submit().
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _phone
        ->addAction(IconView::toIcon(AppIcons::phone, kFieldIcon, QColor(AppColors::muted)),
                    QLineEdit::LeadingPosition)
        ->setObjectName(QStringLiteral("customerFormPhoneIcon"));
    _address->setObjectName(QStringLiteral("customerFormAddress"));
    _address->setPlaceholderText(translator.tr(QStringLiteral("customers.address")));
    // Without this, Tab would insert a tab character into the address instead of moving the focus
    // on.
    _address->setTabChangesFocus(true);
    _address->setFixedHeight(64);
    column->addWidget(fieldLabel(translator.tr(QStringLiteral("customers.name"))));
    column->addWidget(_name);
    column->addWidget(fieldLabel(translator.tr(QStringLiteral("customers.phone"))));
    column->addWidget(_phone);
    column->addWidget(fieldLabel(translator.tr(QStringLiteral("customers.address"))));
    column->addWidget(_address);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(12);
    _cancel->setObjectName(QStringLiteral("customerFormCancel"));
    _cancel->setText(translator.tr(QStringLiteral("common.cancel")));
    _cancel->setProperty("variant", QStringLiteral("outlined"));
    _save->setObjectName(QStringLiteral("customerFormSave"));
    _save->setBusyOpacity(0.5);
    _save->setText(translator.tr(QStringLiteral("common.save")));
    footer->addWidget(_cancel, 1);
    footer->addWidget(_save, 1);
    column->addSpacing(6);
    column->addLayout(footer);

    connect(_cancel, &QPushButton::clicked, this, [this] { requestClose(); });
    connect(_save, &QPushButton::clicked, this, [this] { submit(); });
    // Escape or a tap outside a dirty form asks the discard question.
    connect(this, &SheetDialog::dismissRefused, this, [this] { requestClose(); });
    connect(_name, &QLineEdit::textChanged, this, &CustomerFormDialog::updateState);
    connect(_phone, &QLineEdit::textChanged, this, &CustomerFormDialog::updateState);
    connect(_address, &QPlainTextEdit::textChanged, this, &CustomerFormDialog::updateState);
    // The action calls submit() directly, whatever the state of the save button, so submit() has
    // to check canSave() itself.
    new PageActionBinding({{PageActionKind::save, [this] { submit(); }}}, this);
    // The fields got their text before the signals were connected, so the first state is set by
    // hand. An empty new form starts with saving disabled and can be dismissed freely.
    updateState();
    _name->setFocus();
}

// Compares trimmed text on both sides, so added outer spaces do not count as a change: "Ann "
// against a stored "Ann" is clean. Without a customer to compare with, any non-blank field makes
// the form dirty.
bool CustomerFormDialog::isDirty() const
{
    const QString name = _name->text().trimmed();
    const QString phone = _phone->text().trimmed();
    const QString address = _address->toPlainText().trimmed();
    if (!_customer)
        return !name.isEmpty() || !phone.isEmpty() || !address.isEmpty();
    return name != _customer->name.trimmed() || phone != trimmedOr(_customer->phone) ||
           address != trimmedOr(_customer->address);
}

// Does not ask for a change, so an edit form with its name untouched can be saved as it is. The
// _saving part keeps a second submit out while one is running.
bool CustomerFormDialog::canSave() const
{
    return !_saving && !_name->text().trimmed().isEmpty();
}

// Has to run after every change of _saving as well as of the text, since nothing else refreshes
// the buttons or the dismissal rule.
void CustomerFormDialog::updateState()
{
    _save->setBusy(_saving);
    _save->setEnabled(canSave());
    _cancel->setEnabled(!_saving);
    // A dirty form is left only through the discard question.
    setDismissible(!_saving && !isDirty());
}

QCoro::Task<> CustomerFormDialog::requestClose()
{
    QPointer<CustomerFormDialog> self(this);
    // A dismissal is also refused while a save runs and then lands here; it is ignored, so the
    // form stays until the outcome is known.
    if (_saving)
        co_return;
    if (isDirty()) {
        QWidget *context = this;
        const bool discard = co_await showDiscardChangesDialog(context);
        // The dialog may have been destroyed while the question was open, so self is tested before
        // any member is used.
        if (!self || !discard)
            co_return;
    }
    // The empty value becomes false in run(), which callers read as nothing saved.
    closeWith({});
}

QCoro::Task<> CustomerFormDialog::submit()
{
    QPointer<CustomerFormDialog> self(this);
    if (!canSave())
        co_return;
    // Nothing is awaited between the canSave() check and this line, so a second click or key press
    // finds _saving set and returns.
    _saving = true;
    updateState();
    QString name = _name->text().trimmed();
    QString phone = _phone->text().trimmed();
    QString address = _address->toPlainText().trimmed();
    const Translator &translator = *_app.translator;
    const bool editing = _customer.has_value();
    // An edit passes the customer's id; a new customer has none to pass.
    std::optional<QString> id = editing ? std::optional(_customer->id) : std::nullopt;
    const std::optional<QString> problem =
        co_await saveCustomer(*_app.api, translator, std::move(id), std::move(name),
                              std::move(phone), std::move(address));
    // The dialog can be gone by the time the save answers. The toast and the members below need it
    // alive, so this check comes first.
    if (!self)
        co_return;
    if (problem) {
        AppToast::error(this, *problem);
        // The form stays open with its input after a failure. _saving is cleared before
        // updateState(), which would otherwise leave the buttons disabled.
        _saving = false;
        updateState();
        co_return;
    }
    AppToast::success(this, translator.tr(editing ? QStringLiteral("common.saved")
                                                  : QStringLiteral("customers.created_success")));
    // _saving is still true here, so canSave() stays false and the same input cannot be submitted
    // again while the dialog closes.
    closeWith(true);
}

QCoro::Task<bool> CustomerFormDialog::run()
{
    // A QVariant without a value converts to false, so a close without a result counts as not
    // saved.
    const QVariant value = co_await ask();
    co_return value.toBool();
}

QCoro::Task<bool> showCustomerFormDialog(QWidget *context, AppContext &app,
                                         std::optional<Customer> customer)
{
    // The dialog takes over the customer but keeps only a reference to app, which therefore has to
    // outlive it.
    auto *dialog = new CustomerFormDialog(context, app, std::move(customer));
    const bool saved = co_await dialog->run();
    co_return saved;
}

} // namespace corvanta
