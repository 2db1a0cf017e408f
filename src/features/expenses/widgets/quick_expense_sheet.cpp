/*
 * Records an expense from a number pad and a row of category chips. Pad keys change the typed
 * text, chips change the selected category, and both end in refresh(), which redraws the chips,
 * the amount and the confirm button from that state. Confirming saves through the sheet's own
 * provider; success emits saved(), which show() turns into closing the sheet with true. The saving
 * flag blocks a second confirmation from the moment a save starts.
 */
#include "features/expenses/widgets/quick_expense_sheet.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/platform/app_audio.h"
#include "core/providers/auth_provider.h"
#include "core/shop/money.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/category_styles.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/fitting_scroll_area.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/numpad_amount_display.h"
#include "core/widgets/numpad_confirm_button.h"
#include "core/widgets/numpad_entry.h"
#include "core/widgets/numpad_grid.h"
#include "core/widgets/numpad_sheet_header.h"
#include "core/widgets/progress_ring.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/utils/expense_access.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kQuickTileSize = 40;
constexpr int kTileIconSize = 22;
// Bounds the chip area; categories that need more height are reached by scrolling, so the pad
// below stays in view.
constexpr int kCategoriesMaxHeight = 132;

} // namespace

QuickExpenseSheet::QuickExpenseSheet(AppContext &app, QWidget *parent)
    : NumpadSheetBody(parent)
    , _app(app)
    , _provider(new ExpensesProvider(app, expenseTimeZone(app), this))
    , _display(new NumpadAmountDisplay(currencySymbol(app.format->currency), this))
    , _categories(new QWidget)
    , _confirm(new NumpadConfirmButton(this))
{
    const Translator &translator = *app.translator;
    setObjectName(QStringLiteral("quickExpenseSheet"));
    _display->setObjectName(QStringLiteral("quickExpenseAmount"));
    _confirm->setObjectName(QStringLiteral("quickExpenseConfirm"));
    // refresh() finds this ring as a child of the confirm button and shows it in place of the
    // label while saving.
    auto *spinner = new ProgressRing(18, 2, Qt::white, _confirm);
    spinner->setObjectName(QStringLiteral("quickExpenseSpinner"));
    auto *spinnerRow = new QHBoxLayout(_confirm);
    spinnerRow->addWidget(spinner, 0, Qt::AlignCenter);
    spinner->hide();

    auto *tile = new IconView(AppIcons::moneyOff, kTileIconSize, QColor(AppColors::rose));
    QColor tint(AppColors::rose);
    tint.setAlphaF(0.12f);
    tile->setBadge({tint, kQuickTileSize, 10});
    auto *header =
        new NumpadSheetHeader(translator, translator.tr(QStringLiteral("pos.quickExpense")),
                              translator.tr(QStringLiteral("pos.quickExpenseHint")), 2, tile, this);

    auto *heading = new QLabel(translator.tr(QStringLiteral("expenses.category")).toUpper());
    heading->setProperty("muted", true);
    auto *scroll = new FittingScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_categories);
    scroll->setMaximumHeight(kCategoriesMaxHeight);
    scroll->setObjectName(QStringLiteral("quickExpenseCategories"));

    auto *grid = new NumpadGrid(this);
    connect(grid, &NumpadGrid::keyTapped, this, &QuickExpenseSheet::handleNumpad);
    connect(_confirm, &QPushButton::clicked, this, &QuickExpenseSheet::handleConfirm);
    // Categories that arrive or change after construction reach the chips, and the default
    // selection, through this signal.
    connect(_provider, &ExpensesProvider::changed, this, &QuickExpenseSheet::refresh);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    column->addWidget(header);
    column->addWidget(_display);
    column->addWidget(heading);
    column->addWidget(scroll);
    column->addWidget(grid);
    column->addWidget(_confirm);
    // Draws the first state without waiting for a signal; it needs the display, the chip container
    // and the confirm button with its ring in place.
    refresh();
}

QCoro::Task<bool> QuickExpenseSheet::show(QWidget *context, AppContext &app)
{
    // The till offers the sheet to owners and admins only; the sheet holds to that itself.
    if (!mayManageExpenses(app))
        co_return false;
    auto *sheet = new QuickExpenseSheet(app);
    // This is the one way to a true result here: a sheet closed without a value yields an invalid
    // QVariant, whose toBool() is false.
    connect(sheet, &QuickExpenseSheet::saved, sheet, [sheet] { closeNumpadSheet(sheet, true); });
    const QVariant value = co_await showNumpadSheet(context, sheet);
    co_return value.toBool();
}

double QuickExpenseSheet::amount() const
{
    return toMoney(typedAmount(_typed));
}

bool QuickExpenseSheet::isValid() const
{
    // Both halves are needed: save() dereferences _selected without a check of its own and relies
    // on handleConfirm() having asked here.
    return isAcceptableAmount(amount()) && _selected.has_value();
}

void QuickExpenseSheet::handleNumpad(const QString &key)
{
    // The entry rules work on the text, not on a number, so a half-typed amount such as "12." can
    // stand between two keys.
    _typed = applyPlainEntry(_typed, key);
    refresh();
}

void QuickExpenseSheet::handleConfirm()
{
    // Repeats what the disabled button already enforces, because this override can also be called
    // through the base class without a click.
    if (!isValid() || _saving)
        return;
    // save() catches everything itself.
    save();
}

QCoro::Task<> QuickExpenseSheet::save()
{
    QPointer self(this);
    const Translator &translator = *_app.translator;
    // Set before the first co_await, so another confirmation cannot slip in while the request is
    // under way.
    _saving = true;
    refresh();
    const Instant now = localNow(*_app.clock, _provider->shopTimeZone());
    // Category, amount and moment are fixed here; a key tapped during the request changes the
    // display but not the expense being sent.
    const ExpenseFields fields{.categoryId = *_selected,
                               .amount = amount(),
                               .notes = QString(),
                               .expenseDate = isoUtcString(now)};
    const QString fallback = translator.tr(QStringLiteral("expenses.error"));
    const ExpenseSaveResult result = co_await _provider->createExpense(fields, fallback);
    // The sheet may have been closed and destroyed during the request, so no member is touched
    // before this check.
    if (!self)
        co_return;
    // Only a failure clears the saving flag, which keeps the typed amount and allows another try.
    // After a success it stays set, so the confirm button cannot record the same expense again
    // while the sheet closes.
    if (result.error) {
        _saving = false;
        refresh();
        AppToast::error(this, *result.error);
        co_return;
    }
    // Sound and message come before saved(), because that signal closes the sheet.
    AppAudio(*_app.preferences, _app.audio).play(AppAudio::kSuccess);
    AppToast::success(this, translator.tr(QStringLiteral("expenses.success")));
    Q_EMIT saved();
}

void QuickExpenseSheet::syncDefaultCategory()
{
    // Fills a gap only, so a category the user tapped survives later refreshes.
    if (_selected)
        return;
    const QList<ExpenseCategory> active = _provider->activeCategories();
    if (!active.isEmpty())
        _selected = active.first().id;
}

void QuickExpenseSheet::refresh()
{
    // Has to run first: the chips and isValid() below both depend on the selection it may set.
    syncDefaultCategory();
    renderCategories();
    _display->setTyped(_typed);
    const bool valid = isValid();
    QString label = _app.translator->tr(QStringLiteral("expenses.save"));
    // The amount joins the label only once the entry can be saved; until then the button shows the
    // bare caption.
    if (valid)
        label += QStringLiteral(" · ") + formatMoney(amount(), *_app.format);
    _confirm->setText(_saving ? QString() : label);
    _confirm->setEnabled(valid && !_saving);
    _confirm->findChild<ProgressRing *>()->setVisible(_saving);
}

void QuickExpenseSheet::renderCategories()
{
    const Translator &translator = *_app.translator;
    // Direct children only, since deleting them deletes what they contain; a recursive list would
    // name nested widgets that are already gone.
    qDeleteAll(_categories->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    // A widget holds one layout at a time, and this method switches between a column and a flow,
    // so the old one must go before the next is installed.
    delete _categories->layout();
    const QList<ExpenseCategory> active = _provider->activeCategories();
    // With no categories there is nothing to preselect, so the warning explains why confirming
    // stays disabled.
    if (active.isEmpty()) {
        auto *column = new QVBoxLayout(_categories);
        column->setContentsMargins(0, 0, 0, 0);
        auto *none = new QLabel(translator.tr(QStringLiteral("pos.quickExpenseNoCategory")));
        none->setObjectName(QStringLiteral("quickExpenseNoCategory"));
        none->setProperty("tone", QStringLiteral("warning"));
        none->setWordWrap(true);
        column->addWidget(none);
        return;
    }
    auto *flow = new FlowLayout(_categories, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const ExpenseCategory &category : active) {
        auto *chip = new QPushButton(categoryDisplayName(translator, category.name, category.slug));
        chip->setObjectName(QStringLiteral("quickExpenseCategory_") + category.id);
        chip->setProperty("variant", QStringLiteral("choice"));
        chip->setCheckable(true);
        chip->setChecked(_selected == category.id);
        // Tapping a chip does not take the keyboard focus away from where it was.
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setIcon(categoryDotIcon(category.color));
        const QString id = category.id;
        connect(chip, &QPushButton::clicked, this, [this, id] {
            _selected = id;
            // Redraws the whole row, which also removes the mark from the chip selected before.
            refresh();
        });
        flow->addWidget(chip);
    }
}

} // namespace corvanta
