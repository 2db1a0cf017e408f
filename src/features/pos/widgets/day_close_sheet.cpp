/*
 * Runs the cash count at the end of a day: it loads the day through a provider and puts up one
 * body for a failure, an open day or a day already closed. Typed text goes to the provider, whose
 * changed signal leads through render to the expected sum, the verdict and the save button, so the
 * form adds up nothing itself. The open day's fields and labels live inside its body, which is why
 * figures are filled in during that phase alone. The save button sits outside the body and
 * survives a change of it. The function at the end hosts the form in a modal sheet and finishes
 * when that closes.
 */
#include "features/pos/widgets/day_close_sheet.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/fitting_scroll_area.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/window_size.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace corvanta {

namespace {

// The suggested float as a hint, in its shortest decimal form: 500 for 500.0, 12.5 for 12.5.
QString trimZeros(double value)
{
    // The 'f' format keeps large amounts free of an exponent.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// Plain text, so a name or an error message that looks like markup is shown literally. The label
// has no parent until a layout takes it in.
QLabel *label(const QString &text, const QString &objectName = {})
{
    auto *made = new QLabel(text);
    made->setObjectName(objectName);
    made->setTextFormat(Qt::PlainText);
    return made;
}

// A currency symbol in front of an amount field.
QWidget *amountField(const QString &symbol, QLineEdit *field, const QString &objectName)
{
    auto *box = new QFrame;
    box->setObjectName(objectName);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    auto *prefix = label(symbol);
    prefix->setProperty("muted", true);
    row->addWidget(prefix);
    // A hint to on-screen keyboards; it does not stop other characters from being entered.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The layout makes the field a child of the box, so the field is deleted with the body that
    // holds the box.
    row->addWidget(field, 1);
    return box;
}

// Gives the style state for a verdict. Without a verdict it is neutral, so the card takes no side
// before there is something to compare.
QString verdictState(std::optional<DifferenceKind> kind)
{
    if (!kind)
        return QStringLiteral("neutral");
    switch (*kind) {
    case DifferenceKind::exact:
        return QStringLiteral("exact");
    case DifferenceKind::short_:
        return QStringLiteral("short");
    case DifferenceKind::over:
        return QStringLiteral("over");
    }
    return QStringLiteral("neutral");
}

// The icon is coloured in code, while the card and the text take their look from the style state
// above.
QColor verdictColour(DifferenceKind kind)
{
    switch (kind) {
    case DifferenceKind::exact:
        return QColor(AppColors::success);
    case DifferenceKind::short_:
        return QColor(AppColors::rose);
    case DifferenceKind::over:
        return QColor(AppColors::amber);
    }
    return QColor(AppColors::muted);
}

} // namespace

DayCloseSheet::DayCloseSheet(AppContext &app, QWidget *parent)
    : QWidget(parent)
    , _translator(*app.translator)
    , _format(*app.format)
    , _provider(new DayCloseProvider(app, this))
    , _scrollColumn(nullptr)
{
    setObjectName(QStringLiteral("dayCloseSheet"));
    // Lets the sheet itself hold the keyboard focus, so Escape and Enter reach keyPressEvent while
    // no field is being edited.
    setFocusPolicy(Qt::StrongFocus);
    // Figures follow Bengali digits under Bengali and are written the English way otherwise.
    _format.language =
        _translator.language() == u"bn" ? QStringLiteral("bn") : QStringLiteral("en");

    const Translator &translator = _translator;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new IconView(AppIcons::pointOfSale, 22, QColor(AppColors::primary), this));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = label(translator.tr(QStringLiteral("dayClose.title")));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    titles->addWidget(title);
    auto *hint = label(translator.tr(QStringLiteral("dayClose.hint")));
    hint->setProperty("muted", true);
    hint->setProperty("textStyle", QStringLiteral("bodySmall"));
    hint->setWordWrap(true);
    titles->addWidget(hint);
    header->addLayout(titles, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("dayCloseClose"));
    close->setAccessibleName(translator.tr(QStringLiteral("common.close")));
    close->setToolTip(close->accessibleName());
    close->setIcon(glyphIcon(AppIcons::close, QColor(AppColors::muted), 18));
    close->setFocusPolicy(Qt::TabFocus);
    // The form does not close itself; it asks, and its host decides how to close.
    connect(close, &QToolButton::clicked, this, &DayCloseSheet::closeRequested);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto *scroll = new FittingScrollArea;
    auto *scrolled = new QWidget;
    _scrollColumn = new QVBoxLayout(scrolled);
    _scrollColumn->setContentsMargins(0, 0, 0, 0);
    // Bodies are inserted above this stretch, which takes the spare height and keeps a short body
    // at the top.
    _scrollColumn->addStretch(1);
    scroll->setWidget(scrolled);
    column->addWidget(scroll, 1);

    _saveButton = new QPushButton;
    _saveButton->setObjectName(QStringLiteral("dayCloseSave"));
    _saveButton->setFocusPolicy(Qt::TabFocus);
    // Shown by showOpenDay, so no button is on offer while the day loads or after loading failed.
    _saveButton->hide();
    // The task is dropped and runs on by itself; the outcome arrives through the saved and
    // saveFailed signals.
    connect(_saveButton, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(_saveButton);

    auto *loading = new QWidget;
    auto *placeholders = new QVBoxLayout(loading);
    placeholders->setContentsMargins(0, 0, 0, 0);
    // Blocks of fixed height fill the sheet until the load ends.
    for (int height : {44, 180, 120}) {
        auto *block = new QFrame;
        block->setObjectName(QStringLiteral("dayClosePlaceholder"));
        block->setFixedHeight(height);
        placeholders->addWidget(block);
    }
    setBody(loading);

    // Connected before load() is called, so an outcome reported during that call is not missed.
    connect(_provider, &DayCloseProvider::changed, this, &DayCloseSheet::render);
    connect(_provider, &DayCloseProvider::saved, this, &DayCloseSheet::showSaved);
    connect(_provider, &DayCloseProvider::saveFailed, this,
            [this](const QString &message) { AppToast::error(this, message); });
    _provider->load();
}

// Swaps what the scroll area shows and takes over the new body. Everything in the old one is
// deleted, so member pointers to its fields and labels must have been set anew before they are
// used again.
void DayCloseSheet::setBody(QWidget *body)
{
    delete _body; // never one of its own handlers: bodies change only when the load ends
    _body = body;
    _scrollColumn->insertWidget(0, body);
    body->show(); // at once: a layout shows what it takes only on the next turn of the event loop
}

// Answers every change the provider reports. The body is rebuilt only when the phase differs from
// the one shown; rebuilding on each keystroke would delete the field being typed in.
void DayCloseSheet::render()
{
    const DayCloseProvider::Phase phase = _provider->phase();
    if (phase != _shownPhase)
        showPhase(phase);
    // Comes after showPhase, because it writes to labels that showOpenDay creates. This also fills
    // them for the first time.
    if (phase == DayCloseProvider::Phase::open)
        showCount();
}

void DayCloseSheet::showPhase(DayCloseProvider::Phase phase)
{
    // Remembered so that the next render in the same phase leaves the body alone.
    _shownPhase = phase;
    switch (phase) {
    // The constructor has already put up the placeholders for this phase.
    case DayCloseProvider::Phase::loading:
        break;
    case DayCloseProvider::Phase::failed:
        showFailure(_provider->loadError());
        break;
    case DayCloseProvider::Phase::open:
        showOpenDay();
        break;
    case DayCloseProvider::Phase::closed:
        // Relies on the provider entering this phase only with a day and its close record present;
        // both are dereferenced here.
        showClosedDay(*_provider->day()->close);
        break;
    }
}

// Replaces the placeholders with the message and leaves the save button hidden.
void DayCloseSheet::showFailure(const QString &message)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("dayCloseError"));
    auto *row = new QHBoxLayout(box);
    row->addWidget(new IconView(AppIcons::errorOutline, 20, QColor(AppColors::error), box), 0,
                   Qt::AlignTop);
    auto *text = label(message, QStringLiteral("dayCloseErrorText"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    setBody(box);
}

// Builds the form for an open day. The cash movements are written once from the day as loaded;
// what depends on typing is kept in members and left empty for showCount.
void DayCloseSheet::showOpenDay()
{
    const Translator &translator = _translator;
    const QString symbol = currencySymbol(_format.currency);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *floatRow = new QHBoxLayout;
    floatRow->addWidget(label(translator.tr(QStringLiteral("dayClose.openingFloat"))), 1);
    _floatField = new QLineEdit;
    _floatField->setObjectName(QStringLiteral("dayCloseFloat"));
    _floatField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const double suggested = _provider->day()->suggestedOpeningFloat;
    // The suggestion is a placeholder, not text: the field stays empty and sends no textChanged,
    // so what an empty float stands for is the provider's to decide. Without a suggestion above
    // zero it shows 0.
    _floatField->setPlaceholderText(suggested > 0 ? trimZeros(suggested) : QStringLiteral("0"));
    QWidget *floatBox = amountField(symbol, _floatField, QStringLiteral("dayCloseFloatBox"));
    floatBox->setFixedWidth(150);
    floatRow->addWidget(floatBox);
    column->addLayout(floatRow);
    // Goes straight to the provider, unlike the count, which passes through handleTyped so that
    // refused text can be put back.
    connect(_floatField, &QLineEdit::textChanged, _provider,
            &DayCloseProvider::setOpeningFloatText);

    auto *working = new QFrame;
    working->setObjectName(QStringLiteral("dayCloseWorking"));
    auto *rows = new QVBoxLayout(working);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(0);
    const CashBreakdown &day = _provider->day()->breakdown;
    // One entry per row: its translation key, amount, direction, and whether it appears. Sales on
    // credit appear only above zero; the others stay even at zero.
    const struct
    {
        const char *key;
        double amount;
        bool inflow;
        bool shown;
    } movements[] = {
        {"dayClose.cashSales", day.cashSales, true, true},
        {"dayClose.cashOnCredit", day.cashOnCredit, true, day.cashOnCredit > 0},
        {"dayClose.cashCollections", day.cashCollections, true, true},
        {"dayClose.cashExpenses", day.cashExpenses, false, true},
        {"dayClose.cashPurchases", day.cashPurchases, false, true},
    };
    bool first = true;
    for (const auto &movement : movements) {
        if (!movement.shown)
            continue;
        // The line is drawn before a row rather than after it, so a skipped row leaves neither a
        // double line nor one at the end.
        if (!first) {
            auto *rule = new QFrame;
            rule->setProperty("rule", true);
            rule->setFixedHeight(1);
            rows->addWidget(rule);
        }
        first = false;
        auto *row = new QHBoxLayout;
        row->setContentsMargins(14, 10, 14, 10);
        row->addWidget(label(translator.tr(QString::fromLatin1(movement.key))), 1);
        // The sign follows the row's direction, not the amount: an expense of 250 reads as a minus
        // sign, a space and the formatted 250.
        const QString sign = movement.inflow ? QStringLiteral("+") : QStringLiteral("\u2212");
        auto *amount = label(sign + u' ' + formatTotal(movement.amount, _format));
        // The part of the key after the dot names the label, so dayClose.cashSales gives
        // cashSales.
        amount->setObjectName(QString::fromLatin1(movement.key).section(u'.', 1));
        // Zero comes first, so a row without any movement is styled neither as money in nor as
        // money out.
        amount->setProperty("movement", movement.amount == 0 ? QStringLiteral("zero")
                                        : movement.inflow    ? QStringLiteral("in")
                                                             : QStringLiteral("out"));
        row->addWidget(amount);
        rows->addLayout(row);
    }
    auto *band = new QFrame;
    band->setObjectName(QStringLiteral("dayCloseExpectedBand"));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(14, 10, 14, 10);
    bandRow->addWidget(label(translator.tr(QStringLiteral("dayClose.expected"))), 1);
    // Empty until showCount runs, which render does right after this body is built.
    _expectedLabel = label({}, QStringLiteral("dayCloseExpected"));
    bandRow->addWidget(_expectedLabel);
    rows->addWidget(band);
    column->addWidget(working);

    // Kept as a member because the verdict changes the style of the whole card, not just its text.
    _countCard = new QFrame;
    _countCard->setObjectName(QStringLiteral("dayCloseCountCard"));
    auto *card = new QVBoxLayout(_countCard);
    card->setContentsMargins(16, 14, 16, 14);
    card->setSpacing(8);
    auto *countLabel = label(translator.tr(QStringLiteral("dayClose.counted")));
    countLabel->setAlignment(Qt::AlignCenter);
    card->addWidget(countLabel);
    _countField = new QLineEdit;
    _countField->setObjectName(QStringLiteral("dayCloseCount"));
    _countField->setAlignment(Qt::AlignCenter);
    _countField->setPlaceholderText(QStringLiteral("0"));
    card->addWidget(amountField(symbol, _countField, QStringLiteral("dayCloseCountBox")));
    connect(_countField, &QLineEdit::textChanged, this, &DayCloseSheet::handleTyped);
    // Text and icon share one widget, so showCount can hide both at once while there is no
    // verdict.
    _verdict = new QWidget;
    auto *verdictRow = new QHBoxLayout(_verdict);
    verdictRow->setContentsMargins(0, 0, 0, 0);
    verdictRow->addStretch(1);
    _verdictIcon = new IconView(AppIcons::checkCircle, 18, _verdict);
    verdictRow->addWidget(_verdictIcon);
    _verdictText = label({}, QStringLiteral("dayCloseVerdict"));
    _verdictText->setAccessibleDescription(QStringLiteral("live"));
    verdictRow->addWidget(_verdictText);
    verdictRow->addStretch(1);
    card->addWidget(_verdict);
    column->addWidget(_countCard);

    // Gives the button its first label and icon, and sets _shownSaving to match them.
    showSaving(false);
    _saveButton->show();
    // The body goes in once it is complete; this deletes the placeholders.
    setBody(body);
    // The focus goes to the sheet and not to a field, so Enter and Escape work at once.
    setFocus();
}

// Shows the figures as they were recorded, without fields. The amounts are taken from the record
// and not worked out again.
void DayCloseSheet::showClosedDay(const DayCloseRecord &close)
{
    const Translator &translator = _translator;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *badge = new QFrame;
    badge->setObjectName(QStringLiteral("dayCloseClosedBadge"));
    auto *badgeRow = new QHBoxLayout(badge);
    badgeRow->addWidget(new IconView(AppIcons::checkCircle, 22, QColor(AppColors::success), badge),
                        0, Qt::AlignTop);
    auto *badgeText = new QVBoxLayout;
    badgeText->addWidget(label(translator.tr(QStringLiteral("dayClose.alreadyClosed"))));
    // The record may lack a name; the line is then left out.
    if (close.userName)
        badgeText->addWidget(label(*close.userName, QStringLiteral("dayCloseClosedBy")));
    badgeRow->addLayout(badgeText, 1);
    column->addWidget(badge);

    auto *figures = new QHBoxLayout;
    const struct
    {
        const char *key;
        double value;
    } shown[] = {{"dayClose.expected", close.expectedCash},
                 {"dayClose.counted", close.countedCash},
                 {"dayClose.difference", close.difference}};
    for (const auto &figure : shown) {
        auto *cell = new QVBoxLayout;
        auto *caption = label(translator.tr(QString::fromLatin1(figure.key)));
        caption->setProperty("muted", true);
        caption->setProperty("textStyle", QStringLiteral("bodySmall"));
        cell->addWidget(caption);
        // The name is built from the key: dayClose.difference gives saveddifference, which the
        // lookup below depends on.
        auto *value =
            label(formatTotal(figure.value, _format),
                  QStringLiteral("saved") + QString::fromLatin1(figure.key).section(u'.', 1));
        value->setProperty("textStyle", QStringLiteral("titleSmall"));
        cell->addWidget(value);
        figures->addLayout(cell, 1);
    }
    // Only now do the labels become children of body, since their layouts had no widget until this
    // point. The findChild below has to come after it.
    column->addLayout(figures);
    // A shortage alone is styled as money out; an exact count and a surplus share the other style.
    const bool isShort = differenceKind(close.difference) == DifferenceKind::short_;
    setStyleState(body->findChild<QLabel *>(QStringLiteral("saveddifference")), "movement",
                  isShort ? QStringLiteral("out") : QStringLiteral("in"));
    setBody(body);
    setFocus();
}

// Offers the typed text to the provider. When it is refused, the field goes back to the last text
// that was kept: with 12 kept and 12x refused, it reads 12 again.
void DayCloseSheet::handleTyped(const QString &text)
{
    if (_provider->setCountedText(text))
        return;
    const QString kept = _provider->countedText();
    // Without the blocker, setText would send textChanged and call this method again.
    const QSignalBlocker quiet(_countField);
    _countField->setText(kept);
    _countField->setCursorPosition(int(kept.size()));
}

// Writes the provider's current figures into the open day's body, which must be in place. It runs
// for each change, so it updates widgets and creates none.
void DayCloseSheet::showCount()
{
    _expectedLabel->setText(formatTotal(_provider->expected(), _format));
    const std::optional<DifferenceKind> kind = _provider->verdict();
    setStyleState(_countCard, "verdict", verdictState(kind));
    // The row is hidden without a verdict, so the text and icon left from an earlier one are not
    // seen.
    _verdict->setVisible(kind.has_value());
    if (kind) {
        // The sentence itself says short or over, so the sign is dropped: differences of -20 and
        // 20 both give the formatted 20.
        const QString amount = formatTotal(std::abs(_provider->difference()), _format);
        switch (*kind) {
        case DifferenceKind::exact:
            _verdictText->setText(_translator.tr(QStringLiteral("dayClose.exact")));
            break;
        case DifferenceKind::short_:
            _verdictText->setText(_translator.trParams(QStringLiteral("dayClose.short"),
                                                       {{QStringLiteral("amount"), amount}}));
            break;
        case DifferenceKind::over:
            _verdictText->setText(_translator.trParams(QStringLiteral("dayClose.over"),
                                                       {{QStringLiteral("amount"), amount}}));
            break;
        }
        // Short and over share one icon and are told apart by colour and wording.
        _verdictIcon->setGlyph(*kind == DifferenceKind::exact ? AppIcons::checkCircle
                                                              : AppIcons::errorOutline);
        _verdictIcon->setColour(verdictColour(*kind));
        setStyleState(_verdictText, "verdict", verdictState(kind));
    }
    // Compared first, so the button's label and icon are not made again on every keystroke.
    if (_provider->isSaving() != _shownSaving)
        showSaving(_provider->isSaving());
    _saveButton->setEnabled(_provider->canSave());
}

// While the count is saved a spinner stands in for the label.
void DayCloseSheet::showSaving(bool saving)
{
    // Lets showCount see whether the button already matches the provider.
    _shownSaving = saving;
    const QColor ink(AppColors::onPrimary);
    _saveButton->setText(saving ? QString() : _translator.tr(QStringLiteral("dayClose.save")));
    _saveButton->setIcon(saving ? ProgressRing::toIcon(18, 2, ink)
                                : glyphIcon(AppIcons::check, ink, 18));
}

// The message goes up before closing is asked for, because that request ends the modal sheet
// holding this form.
void DayCloseSheet::showSaved()
{
    AppToast::success(this, _translator.tr(QStringLiteral("dayClose.saved")));
    Q_EMIT closeRequested();
}

// Hands back the provider's task as it is; nothing here waits for the result.
QCoro::Task<> DayCloseSheet::save()
{
    return _provider->save();
}

void DayCloseSheet::keyPressEvent(QKeyEvent *event)
{
    // Keys typed into a field are the field's; Enter there must not save a half-typed count.
    const QWidget *focus = focusWidget();
    // focusWidget() may be null or the sheet itself, and both mean that no field has the focus.
    // Otherwise the ignored key travels on to the parent widget.
    if (focus && focus != this) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        Q_EMIT closeRequested();
        break;
    // Return is the main key and Enter the one on the number pad.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        save();
        break;
    default:
        // Returns early so that accept() below is not applied to keys the sheet does not handle.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Opens the sheet over the given widget and finishes once it is closed. The caller is not told
// whether the day was saved or the sheet merely dismissed.
QCoro::Task<> showDayCloseSheet(QWidget *context, AppContext &app)
{
    auto *sheet =
        new ModalSheet(context, {.dialogFrom = Breakpoints::medium, .dialogMaxWidth = 400});
    sheet->setObjectName(QStringLiteral("dayCloseModal"));
    auto *form = new DayCloseSheet(app);
    // Closing with an empty value serves both the close button and a finished save, since both
    // arrive as closeRequested.
    QObject::connect(form, &DayCloseSheet::closeRequested, sheet,
                     [sheet] { sheet->closeWith({}); });
    sheet->setBody(form);
    // Taken before the sheet opens, so the wait is already set up when it closes.
    QCoro::Task<QVariant> closed = sheet->result();
    sheet->open();
    // Moves the focus into the form now that the sheet is open, so its keys work without a click.
    form->setFocus();
    co_await std::move(closed);
}

} // namespace corvanta
