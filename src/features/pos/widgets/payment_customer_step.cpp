/*
 * Shows the credit total above two panels, a customer picker and a new-customer form, of which one
 * is visible at a time. The payment state decides which: typing and clicks go to it, and its
 * changed signal, like the cart's, leads to refresh(), which writes the state back into the
 * widgets. Both panels are built once in the constructor and must exist before the first refresh.
 * The customer rows are the part that is remade, and just when their visible content differs. An
 * event filter on the search field and on the rows moves the focus between them by key.
 */
#include "features/pos/widgets/payment_customer_step.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/first_grapheme.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/plain_label.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/payment_modal_provider.h"
#include "features/pos/widgets/payment_controls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// What a row shows, so the list is rebuilt only when it would look different.
QString rowKey(const Customer &customer)
{
    // For example, id 7, name Ann, no phone and 120 due give "7|Ann||120". A missing phone and an
    // empty one give the same key, as both rows read "No phone". A new piece of data on the row
    // has to be added here too, or a change to it would not be drawn.
    return customer.id + u'|' + customer.name + u'|' + customer.phone.value_or(QString()) + u'|' +
           QString::number(customer.totalDue);
}

} // namespace

PaymentCustomerStep::PaymentCustomerStep(PaymentModalProvider &state, const Translator &translator,
                                         const FormatContext &format, QWidget *parent)
    : QWidget(parent)
    , _state(state)
    , _translator(translator)
    , _format(format)
    , _total(new QLabel(this))
{
    setObjectName(QStringLiteral("paymentCustomerStep"));
    _total->setObjectName(QStringLiteral("paymentCreditTotal"));
    _total->setAlignment(Qt::AlignCenter);
    auto *pill = new QLabel(translator.tr(QStringLiteral("customers.credit_sale")).toUpper(), this);
    pill->setObjectName(QStringLiteral("paymentCreditPill"));
    // The build methods also set the members that refresh() and firstField() use, so they run
    // before the connections and the refresh below.
    _picker = buildPicker();
    _form = buildForm();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(_total);
    column->addWidget(pill, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(_picker);
    column->addWidget(_form);

    connect(&state.cart(), &CartProvider::changed, this, &PaymentCustomerStep::refresh);
    connect(&state, &PaymentModalProvider::changed, this, &PaymentCustomerStep::refresh);
    // Fills in the total, the rows and the save button without waiting for a signal, and hides one
    // of the two panels.
    refresh();
}

// The answer follows the state at the time of the call, so ask again after a switch between picker
// and form.
QWidget *PaymentCustomerStep::firstField() const
{
    return _state.showNewCustomer() ? static_cast<QWidget *>(_name) : _search;
}

QWidget *PaymentCustomerStep::buildPicker()
{
    auto *picker = new QWidget(this);
    _search = smallField(QStringLiteral("paymentCustomerSearch"),
                         _translator.tr(QStringLiteral("common.search")) + QStringLiteral("..."),
                         AppIcons::search, picker);
    // Brings back a query the state already holds. refresh() does not write to this field, so
    // typing is not disturbed by it.
    _search->setText(_state.custQuery());
    connect(_search, &QLineEdit::textEdited, &_state, &PaymentModalProvider::onCustSearchChanged);
    connect(_search, &QLineEdit::returnPressed, this, &PaymentCustomerStep::pickSoleMatch);
    // The filter sees a key before the field does, which lets Down leave the search for the rows.
    _search->installEventFilter(this);

    // Made without a parent because the scroll area takes ownership in setWidget().
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("paymentCustomerList"));
    _rows = new QVBoxLayout(list);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(6);
    _empty = new QWidget(list);
    _empty->setObjectName(QStringLiteral("paymentCustomersEmpty"));
    auto *emptyText = new QLabel(QStringLiteral("No customers found"), _empty);
    emptyText->setObjectName(QStringLiteral("paymentCustomersEmptyText"));
    auto *emptyColumn = new QVBoxLayout(_empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new IconView(AppIcons::person, 36, QColor(AppColors::muted), _empty), 0,
                           Qt::AlignHCenter);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    // The order in this layout is fixed: customer rows first, then _empty, then the stretch that
    // keeps the rows at the top. refreshRows() relies on it when it inserts rows from index 0.
    _rows->addWidget(_empty);
    _rows->addStretch(1);
    auto *scroll = new QScrollArea(picker);
    scroll->setObjectName(QStringLiteral("paymentCustomerScroll"));
    scroll->setWidget(list);
    // Lets the list take the width of the viewport, which it needs as the horizontal scroll bar is
    // off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(kListHeight);

    auto *addNew = new QPushButton(
        QStringLiteral("+  ") + _translator.tr(QStringLiteral("customers.add_new")), picker);
    addNew->setObjectName(QStringLiteral("paymentAddCustomer"));
    addNew->setProperty("paymentLink", true);
    addNew->setAutoDefault(false);
    addNew->setCursor(Qt::PointingHandCursor);
    connect(addNew, &QPushButton::clicked, &_state, [this] { _state.setShowNewCustomer(true); });

    auto *column = new QVBoxLayout(picker);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(_search);
    column->addWidget(scroll);
    column->addWidget(addNew, 0, Qt::AlignLeading);
    return picker;
}

QWidget *PaymentCustomerStep::buildForm()
{
    auto *form = new QWidget(this);
    _name = smallField(QStringLiteral("paymentNewCustomerName"),
                       _translator.tr(QStringLiteral("customers.name")), std::nullopt, form);
    // The form starts from what the state holds; later refreshes leave both fields alone, so the
    // cursor stays where the user has it.
    _name->setText(_state.newCustomerName());
    _phone = smallField(QStringLiteral("paymentNewCustomerPhone"), QStringLiteral("01XXXXXXXXX"),
                        AppIcons::phone, form);
    _phone->setText(_state.newCustomerPhone());
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    connect(_name, &QLineEdit::textEdited, this, &PaymentCustomerStep::formEdited);
    connect(_phone, &QLineEdit::textEdited, this, &PaymentCustomerStep::formEdited);

    auto *cancel =
        outlineButton(QStringLiteral("paymentNewCustomerCancel"), std::nullopt, false, form);
    cancel->setText(_translator.tr(QStringLiteral("common.cancel")));
    connect(cancel, &QPushButton::clicked, &_state, [this] { _state.setShowNewCustomer(false); });
    _save = new GradientButton(QStringLiteral("paymentNewCustomerSave"), GradientButton::Tone::blue,
                               AppIcons::add, form);
    _save->setText(_translator.tr(QStringLiteral("common.save")));
    connect(_save, &QPushButton::clicked, &_state, [this] { _state.createCustomer(); });
    connect(_name, &QLineEdit::returnPressed, &_state, [this] { _state.createCustomer(); });

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(_save, 1);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(fieldLabel(_translator.tr(QStringLiteral("customers.name")).toUpper(), form));
    column->addWidget(_name);
    column->addSpacing(6);
    column->addWidget(
        fieldLabel(_translator.tr(QStringLiteral("customers.phone")).toUpper(), form));
    column->addWidget(_phone);
    column->addSpacing(10);
    column->addLayout(buttons);
    return form;
}

// Sends both texts whichever field was edited, so the state gets name and phone as a pair.
void PaymentCustomerStep::formEdited()
{
    _state.editNewCustomer(_name->text(), _phone->text());
}

QWidget *PaymentCustomerStep::customerRow(const Customer &customer)
{
    // Has no parent yet; it gets one when refreshRows() inserts it into the list's layout.
    auto *row = new QPushButton;
    row->setObjectName(QStringLiteral("paymentCustomerRow"));
    row->setProperty("paymentCustomerRow", true);
    row->setAutoDefault(false);
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(56);
    QLabel *avatar = avatarLabel(row);
    avatar->setText(avatarLetter(customer.name));
    QLabel *name = plainLabel({}, QStringLiteral("paymentCustomerName"), row);
    name->setText(customer.name);
    QLabel *phone = plainLabel({}, QStringLiteral("paymentCustomerPhone"), row);
    const QString phoneText = customer.phone.value_or(QString());
    phone->setText(phoneText.isEmpty() ? QStringLiteral("No phone") : phoneText);
    auto *text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(name);
    text->addWidget(phone);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 6, 12, 6);
    layout->setSpacing(10);
    layout->addWidget(avatar);
    layout->addLayout(text, 1);
    // A customer who owes nothing, or has a negative balance, gets no amount on the row.
    if (customer.totalDue > 0) {
        QLabel *due = plainLabel({}, QStringLiteral("paymentCustomerDue"), row);
        due->setText(formatTotal(customer.totalDue, _format));
        layout->addWidget(due);
    }
    // The labels lie on top of the button, so mouse events are let through to it. This has to
    // follow the creation of the last label, since findChildren() returns just those that exist by
    // now.
    for (QLabel *label : row->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->installEventFilter(this);
    // The lambda holds its own copy of the customer: the list that the reference comes from is
    // local to refreshRows() and gone by the time of a click.
    connect(row, &QPushButton::clicked, &_state,
            [this, customer] { _state.chooseCustomer(customer); });
    return row;
}

// Reads the rows from the layout, so the key order is the order on screen. The cast gives null for
// the stretch, which has no widget, and for _empty, which is no button, and both are skipped.
QList<QPushButton *> PaymentCustomerStep::rowButtons() const
{
    QList<QPushButton *> rows;
    for (int index = 0; index < _rows->count(); ++index) {
        auto *row = qobject_cast<QPushButton *>(_rows->itemAt(index)->widget());
        if (row && !row->isHidden())
            rows.append(row);
    }
    return rows;
}

void PaymentCustomerStep::pickSoleMatch()
{
    // Asks the state for the matches when Enter is pressed rather than counting the drawn rows.
    // With no match, or with two or more, the key does nothing.
    const QList<Customer> customers = _state.filteredCustomers();
    if (customers.size() == 1)
        _state.chooseCustomer(customers.first());
}

bool PaymentCustomerStep::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true uses the key up; returning false lets the watched widget handle it as usual.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const QList<QPushButton *> rows = rowButtons();
    if (watched == _search) {
        // Letters, Enter and the rest go on to the line edit, so typing and returnPressed still
        // work. Down does so too when there is no row to go to.
        if (key != Qt::Key_Down || rows.isEmpty())
            return false;
        rows.first()->setFocus(Qt::TabFocusReason);
        return true;
    }
    auto *row = qobject_cast<QPushButton *>(watched);
    // Gives -1 for an object that is not a listed row, such as one already taken out of the layout
    // and waiting for deletion; the index is not used before that check.
    const qsizetype at = rows.indexOf(row);
    if (at < 0)
        return QWidget::eventFilter(watched, event);
    switch (key) {
    case Qt::Key_Down:
        // Stops at the last row: with three rows and the focus at index 2, min(3, 2) stays at 2.
        rows.at(std::min(at + 1, rows.size() - 1))->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Up:
        if (at == 0)
            _search->setFocus(Qt::BacktabFocusReason);
        else
            rows.at(at - 1)->setFocus(Qt::BacktabFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Goes through clicked, so the keys and the mouse choose a customer by the same path.
        row->click();
        return true;
    default:
        return false;
    }
}

void PaymentCustomerStep::refreshRows()
{
    const QList<Customer> customers = _state.filteredCustomers();
    QStringList keys;
    for (const Customer &customer : customers)
        keys.append(rowKey(customer));
    // Leaving unchanged rows in place keeps the focus and the scroll position while other state
    // changes. If the first refresh finds no customers, both lists are empty and _empty stays
    // visible as it was built.
    if (keys == _shownRows)
        return;
    _shownRows = keys;
    // Rows go after the click that chose one has finished.
    for (int index = _rows->count() - 1; index >= 0; --index) {
        // The loop runs from the end so that a removal does not shift the items still to be
        // visited.
        QWidget *widget = _rows->itemAt(index)->widget();
        if (widget && widget != _empty) {
            _rows->removeWidget(widget);
            // Taking a widget out of the layout leaves it a child of the list, so without this it
            // would stay drawn until its deletion.
            widget->hide();
            widget->deleteLater();
        }
    }
    // _empty and the stretch are all that is left in the layout now, so indexes from 0 put the new
    // rows ahead of both, in the order of the list.
    for (qsizetype index = 0; index < customers.size(); ++index)
        _rows->insertWidget(int(index), customerRow(customers.at(index)));
    _empty->setVisible(customers.isEmpty());
}

void PaymentCustomerStep::refresh()
{
    _total->setText(formatTotal(_state.cartTotal(), _format));
    const bool form = _state.showNewCustomer();
    _picker->setVisible(!form);
    _form->setVisible(form);
    // Runs while the form is showing as well, so the picker is up to date when it comes back.
    refreshRows();
    _save->setEnabled(_state.canCreateCustomer());
    _save->setLoading(_state.creatingCustomer());
}

} // namespace corvanta
