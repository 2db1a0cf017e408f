/*
 * Runs the form for adding or editing one expense inside a modal sheet. The panel builds its
 * widgets, hands itself to the sheet as body, and run() opens the sheet and turns the value it
 * closes with into an outcome. Input changes end in updateState(), which derives the labels, the
 * save button and the sheet's dismissibility from the fields, the chosen category and day, and the
 * saving flag. The dialogs and the save are coroutines: the panel may be gone when they resume, so
 * they check a QPointer before touching members again.
 */
#include "features/expenses/widgets/expense_form_sheet.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/date_pickers.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/window_size.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/widgets/category_picker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QLabel *fieldLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty("textStyle", QStringLiteral("titleSmall"));
    return label;
}

// Reads the UTC fields without converting any zone, so the moment passed in must already carry the
// shop's calendar day in those fields.
QString ymdOf(Instant moment)
{
    const CivilTime fields = utcFields(moment);
    return ymd(int(fields.year), fields.month, fields.day);
}

// "12" for a whole amount, "12.5" otherwise.
QString amountText(double amount)
{
    // Fifteen significant digits drop trailing zeros and hide binary noise: the sum of 0.1 and 0.2
    // prints as 0.3.
    return QString::number(amount, 'g', 15);
}

QString dayText(const QString &day, const QString &language)
{
    const QDate date = QDate::fromString(day, Qt::ISODate);
    // A day that does not parse is shown as it stands instead of as an empty label.
    if (!date.isValid())
        return day;
    const QLocale locale(language == u"bn" ? QLocale::Bengali : QLocale::English);
    // The left-to-right mark keeps the day before its month in a right-to-left form too.
    return QChar(0x200E) + locale.toString(date, QStringLiteral("d MMM yyyy"));
}

} // namespace

QString ymd(int year, int month, int day)
{
    // The padding gives fixed widths, so month 3 becomes "03". The form compares these strings for
    // equality and parses them back with Qt::ISODate, and both rely on this exact shape.
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

ExpenseFormPanel::ExpenseFormPanel(QWidget *context, AppContext &app, ExpensesProvider &provider,
                                   std::optional<Expense> editing)
    : _app(app)
    , _provider(provider)
    , _editing(std::move(editing))
    , _sheet(new ModalSheet(context, ModalSheet::Options{Breakpoints::medium, kWidth, 1.0,
                                                         ModalSheet::Options::Edge::end}))
{
    setObjectName(QStringLiteral("expenseForm"));
    const Instant now = localNow(*app.clock, provider.shopTimeZone());
    // The day starts as the stored one when editing and as the shop's today otherwise; a stored
    // date that cannot be parsed also falls back to today.
    Instant base = now;
    if (_editing) {
        _categoryId = _editing->categoryId;
        if (const std::optional<Instant> stored = parseShopTimestamp(_editing->expenseDate))
            base = *stored;
    } else {
        // A new expense starts with the first active category. Without one the id stays empty,
        // which keeps the save button disabled.
        const QList<ExpenseCategory> active = provider.activeCategories();
        if (!active.isEmpty())
            _categoryId = active.first().id;
    }
    _expenseDate = ymdOf(base);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(context && context->window()->width() >= Breakpoints::wide));
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildFields());
    column->addWidget(scroll, 1);
    column->addWidget(buildFooter());
    // Filled in before the signals are connected, so loading stored values runs no handler; the
    // updateState() call at the end covers them in one go.
    if (_editing) {
        _amount->setText(amountText(_editing->amount));
        _notes->setPlainText(_editing->notes.value_or(QString()));
    }
    // textEdited reports typing only, so the setText() inside onAmountEdited() does not call that
    // handler again. textChanged also reports the corrected text, so updateState() sees what
    // really stands in the field.
    connect(_amount, &QLineEdit::textEdited, this, &ExpenseFormPanel::onAmountEdited);
    connect(_amount, &QLineEdit::textChanged, this, &ExpenseFormPanel::updateState);
    connect(_notes, &QPlainTextEdit::textChanged, this, &ExpenseFormPanel::updateState);
    // The save action reaches submit() without passing through the button, so submit() has to make
    // its own checks even while the button is disabled.
    new PageActionBinding({{PageActionKind::save, [this] { submit(); }}}, this);
    _sheet->setBody(this);
    // Escape or a tap outside a dirty form asks the discard question.
    connect(_sheet, &ModalSheet::dismissRefused, this, [this] { requestClose(); });
    // Must come after the three build methods, because it writes to the date button, the footer
    // amount and the save button they create.
    updateState();
}

QWidget *ExpenseFormPanel::buildHeader(bool wide)
{
    const Translator &translator = *_app.translator;
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 12, 12);
    row->setSpacing(12);
    row->addWidget(new IconView(AppIcons::moneyOff, 22, palette().color(QPalette::Highlight)));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ElidedLabel(
        translator.tr(_editing ? QStringLiteral("expenses.edit") : QStringLiteral("expenses.add")));
    title->setObjectName(QStringLiteral("expenseFormTitle"));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    texts->addWidget(title);
    if (wide) {
        auto *subtitle = new ElidedLabel(translator.tr(QStringLiteral("expenses.formDesc")));
        subtitle->setProperty("muted", true);
        texts->addWidget(subtitle);
    }
    row->addLayout(texts, 1);
    auto *close = new QPushButton(
        IconView::toIcon(AppIcons::close, 20, palette().color(QPalette::ButtonText)), QString());
    close->setObjectName(QStringLiteral("expenseFormClose"));
    close->setAccessibleName(translator.tr(QStringLiteral("common.close")));
    close->setToolTip(close->accessibleName());
    close->setProperty("variant", QStringLiteral("text"));
    // Goes through requestClose() and not straight to the sheet, so unsaved input is asked about
    // here too.
    connect(close, &QPushButton::clicked, this, [this] { requestClose(); });
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget *ExpenseFormPanel::buildFields()
{
    const Translator &translator = *_app.translator;
    auto *fields = new QWidget;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(8);

    column->addWidget(fieldLabel(translator.tr(QStringLiteral("expenses.amount"))));
    _amount = new QLineEdit;
    _amount->setObjectName(QStringLiteral("expenseAmountField"));
    _amount->setPlaceholderText(QStringLiteral("0.00"));
    // A hint for on-screen keyboards only; onAmountEdited() is what restricts the text.
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _amount->setProperty("paymentBigField", true);
    column->addWidget(_amount);
    if (!_editing)
        _amount->setFocus();

    column->addSpacing(8);
    column->addWidget(fieldLabel(translator.tr(QStringLiteral("expenses.category"))));
    // The picker takes its initial selection here, so the constructor settles _categoryId before
    // it builds the fields.
    _category = new CategoryPickerField(_app, _provider, _categoryId);
    connect(_category, &CategoryPickerField::chosen, this, &ExpenseFormPanel::setCategory);
    connect(_category, &CategoryPickerField::manageRequested, this,
            [this] { _sheet->closeWith(int(ExpenseFormOutcome::manage)); });
    column->addWidget(_category);

    column->addSpacing(8);
    column->addWidget(fieldLabel(translator.tr(QStringLiteral("expenses.date"))));
    // Created without text; updateState() writes the day on it.
    _date = new QPushButton;
    _date->setObjectName(QStringLiteral("expenseDateField"));
    _date->setProperty("variant", QStringLiteral("outlined"));
    _date->setIcon(
        IconView::toIcon(AppIcons::calendarToday, 18, palette().color(QPalette::ButtonText)));
    _date->setMinimumHeight(48);
    connect(_date, &QPushButton::clicked, this, [this] { pickDate(); });
    column->addWidget(_date);

    column->addSpacing(8);
    column->addWidget(fieldLabel(translator.tr(QStringLiteral("expenses.notes")) +
                                 QStringLiteral(" (") +
                                 translator.tr(QStringLiteral("expenses.optional")) + u')'));
    _notes = new QPlainTextEdit;
    _notes->setObjectName(QStringLiteral("expenseNotesField"));
    _notes->setPlaceholderText(translator.tr(QStringLiteral("expenses.notesPlaceholder")));
    // Three to five lines of text plus 16 pixels: a line spacing of 20 gives a height between 76
    // and 116.
    const int line = _notes->fontMetrics().lineSpacing();
    _notes->setMinimumHeight(line * 3 + 16);
    _notes->setMaximumHeight(line * 5 + 16);
    column->addWidget(_notes);
    column->addStretch();
    return fields;
}

QWidget *ExpenseFormPanel::buildFooter()
{
    const Translator &translator = *_app.translator;
    auto *footer = new QFrame;
    footer->setProperty("card", true);
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(20, 12, 20, 16);
    auto *row = new QHBoxLayout;
    auto *caption = new QLabel(translator.tr(QStringLiteral("expenses.amount")).toUpper());
    caption->setProperty("muted", true);
    _footerAmount = new QLabel;
    _footerAmount->setObjectName(QStringLiteral("expenseFormTotal"));
    _footerAmount->setProperty("textStyle", QStringLiteral("titleMedium"));
    row->addWidget(caption, 1);
    row->addWidget(_footerAmount);
    column->addLayout(row);
    _save = new QPushButton(IconView::toIcon(AppIcons::check, 18, Qt::white),
                            translator.tr(QStringLiteral("expenses.save")));
    _save->setObjectName(QStringLiteral("expenseSave"));
    _save->setMinimumHeight(48);
    // updateState() looks the ring up with findChild() on the save button, so it has to remain a
    // child of that button. It takes the place of text and icon while a save runs.
    auto *spinner = new ProgressRing(18, 2, Qt::white, _save);
    auto *spinnerRow = new QHBoxLayout(_save);
    spinnerRow->addWidget(spinner, 0, Qt::AlignCenter);
    spinner->hide();
    connect(_save, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(_save);
    return footer;
}

void ExpenseFormPanel::onAmountEdited(const QString &text)
{
    // Keeps the longest allowed start of the text: "12.345" becomes "12.34", "1.2.3" becomes "1.2"
    // and "abc" becomes empty. Every part of the pattern is optional, so it matches any input, if
    // only with an empty string.
    static const QRegularExpression allowed(QStringLiteral("^\\d*\\.?\\d{0,2}"));
    const QString kept = allowed.match(text).captured(0);
    // Written back only when something was cut, because setText() moves the cursor to the end and
    // would disturb typing in the middle.
    if (kept != text)
        _amount->setText(kept);
}

double ExpenseFormPanel::amount() const
{
    bool ok = false;
    const double value = _amount->text().toDouble(&ok);
    return ok ? value : 0;
}

void ExpenseFormPanel::setCategory(const QString &id)
{
    // The panel holds the selection; the picker reports a choice and is told here what to show.
    _categoryId = id;
    _category->setSelectedId(id);
    updateState();
}

QString ExpenseFormPanel::todayKey() const
{
    // Worked out anew on each call, so a form left open past midnight sees the new day.
    return ymdOf(localNow(*_app.clock, _provider.shopTimeZone()));
}

QString ExpenseFormPanel::resolveExpenseDate() const
{
    // Checked before today's case, so editing an expense recorded earlier today keeps its stored
    // time. Only the days are compared: choosing another day and then the first one again brings
    // back the stored text, and isDirty() no longer counts the date as changed.
    if (_editing) {
        const std::optional<Instant> stored = parseShopTimestamp(_editing->expenseDate);
        if (stored && ymdOf(*stored) == _expenseDate)
            return _editing->expenseDate;
    }
    // This result moves with the clock, so two calls can differ; submit() therefore takes it once,
    // into the fields it sends.
    if (_expenseDate == todayKey())
        return isoUtcString(localNow(*_app.clock, _provider.shopTimeZone()));
    return _expenseDate;
}

bool ExpenseFormPanel::isDirty() const
{
    const QString notes = _notes->toPlainText().trimmed();
    // For a new expense only the amount text and the notes count; the prefilled category and day
    // do not make it dirty, even when changed.
    if (!_editing)
        return !_amount->text().trimmed().isEmpty() || !notes.isEmpty();
    // Missing notes compare as empty, and both sides are trimmed, so outer spaces are no change.
    // The exact comparison of amounts works because a number of at most 15 significant digits,
    // printed by amountText(), reads back as the same double.
    return amount() != _editing->amount || notes != _editing->notes.value_or(QString()).trimmed() ||
           _categoryId != _editing->categoryId || resolveExpenseDate() != _editing->expenseDate;
}

void ExpenseFormPanel::updateState()
{
    _date->setText(dayText(_expenseDate, _app.translator->language()));
    _footerAmount->setText(formatMoney(amount(), *_app.format));
    // The same conditions submit() checks, so the button is enabled only when a save could start.
    const bool enabled = !_saving && amount() > 0 && !_categoryId.isEmpty();
    _save->setEnabled(enabled);
    _save->setText(_saving ? QString() : _app.translator->tr(QStringLiteral("expenses.save")));
    _save->setIcon(_saving ? QIcon() : IconView::toIcon(AppIcons::check, 18, Qt::white));
    _save->findChild<ProgressRing *>()->setVisible(_saving);
    // Unsaved input is left only through the discard question.
    _sheet->setDismissible(!_saving && !isDirty());
}

QCoro::Task<> ExpenseFormPanel::pickDate()
{
    QPointer self(this);
    const QDate initial = QDate::fromString(_expenseDate, Qt::ISODate);
    const QDate last = QDate::fromString(todayKey(), Qt::ISODate);
    const std::optional<QDate> initialDay =
        initial.isValid() ? std::optional<QDate>(initial) : std::nullopt;
    const std::optional<QDate> picked =
        co_await showAppDatePicker(*_app.translator, *_app.clock, this, initialDay, last);
    // The panel is checked first because it may have been destroyed while the picker was open. A
    // cancelled picker yields no date and leaves the day as it was.
    if (!self || !picked)
        co_return;
    _expenseDate = ymd(picked->year(), picked->month(), picked->day());
    updateState();
}

QCoro::Task<> ExpenseFormPanel::requestClose()
{
    QPointer self(this);
    // While a save runs, closing is left to submit(), which closes the sheet on success and keeps
    // it open on failure.
    if (_saving)
        co_return;
    if (isDirty()) {
        QWidget *context = this;
        const bool discard = co_await showDiscardChangesDialog(context);
        if (!self || !discard)
            co_return;
    }
    _sheet->closeWith(int(ExpenseFormOutcome::closed));
}

QCoro::Task<> ExpenseFormPanel::submit()
{
    QPointer self(this);
    const Translator &translator = *_app.translator;
    // The flag is set before the first co_await, so a second tap or save action during the request
    // ends here and cannot record the expense twice.
    if (_saving)
        co_return;
    // Written as a negation so that NaN is refused along with zero.
    if (!(amount() > 0)) {
        AppToast::error(this, translator.tr(QStringLiteral("expenses.amountRequired")));
        co_return;
    }
    if (_categoryId.isEmpty()) {
        AppToast::error(this, translator.tr(QStringLiteral("expenses.categoryRequired")));
        co_return;
    }
    _saving = true;
    updateState();
    const ExpenseFields fields{.categoryId = _categoryId,
                               .amount = amount(),
                               .notes = _notes->toPlainText().trimmed(),
                               .expenseDate = resolveExpenseDate()};
    // Whether this is an edit, the provider and the fallback text are held in the coroutine
    // itself, so nothing is read through the panel until it is known to exist still.
    const bool editing = _editing.has_value();
    ExpensesProvider &provider = _provider;
    const QString fallback = translator.tr(QStringLiteral("expenses.error"));
    ExpenseSaveResult result;
    if (editing) {
        const QString id = _editing->id;
        // An update reports only success or failure, so a failure gets the general text here;
        // creating can return its own error or a queued result.
        const bool updated = co_await provider.updateExpense(id, fields);
        if (!updated)
            result.error = fallback;
    } else {
        result = co_await provider.createExpense(fields, fallback);
    }
    if (!self)
        co_return;
    // Reset before updateState(), so after an error the button works again and the input is still
    // there for another try.
    _saving = false;
    updateState();
    if (result.error) {
        AppToast::error(this, *result.error);
        co_return;
    }
    // Queued is tested first, so an expense that waits for a connection is not announced as a
    // plain success.
    const QString done = result.queued ? QStringLiteral("expenses.savedOffline")
                         : editing     ? QStringLiteral("expenses.updated")
                                       : QStringLiteral("expenses.success");
    AppToast::success(this, translator.tr(done));
    _sheet->closeWith(int(ExpenseFormOutcome::saved));
}

QCoro::Task<ExpenseFormOutcome> ExpenseFormPanel::run()
{
    // The result is requested before the sheet opens, so the wait is already set up when it can
    // first be closed.
    QCoro::Task<QVariant> closed = _sheet->result();
    _sheet->open();
    const QVariant value = co_await std::move(closed);
    // A sheet that ends without a value counts as closed; otherwise the number given to
    // closeWith() is turned back into the enum.
    co_return value.isValid() ? ExpenseFormOutcome(value.toInt()) : ExpenseFormOutcome::closed;
}

QCoro::Task<ExpenseFormOutcome> showExpenseFormSheet(QWidget *context, AppContext &app,
                                                     std::optional<Expense> editing,
                                                     ExpensesProvider &provider)
{
    // The app context and the provider are kept by reference throughout the wait, so both must
    // outlive the sheet.
    auto *panel = new ExpenseFormPanel(context, app, provider, std::move(editing));
    const ExpenseFormOutcome outcome = co_await panel->run();
    co_return outcome;
}

} // namespace corvanta
