/*
 * Runs the two dialogs through which expense categories are listed, added, edited, archived and
 * restored. The manager keeps the fetched list and a few flags, and render() rebuilds its body
 * from them, so handlers change state first and draw afterwards. Adding or editing opens the
 * editor and reloads once it ends; archiving and restoring go straight to the provider and then
 * reload too. Coroutines that touch their dialog after a wait check a QPointer first, since the
 * dialog can be gone by then. The editor passes a created category to its caller through a shared
 * slot.
 */
#include "features/expenses/widgets/category_manager.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/category_styles.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/progress_ring.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/utils/expense_access.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kSwatchColumns = 6;
constexpr int kSwatchHeight = 40;
constexpr int kRowDot = 14;
constexpr int kSwatchDot = 16;

// The caller creates the close button and connects its click; the header only styles and places
// it. A null close leaves the title row without one, as in the category editor. The title takes
// the spare width, which keeps the button at the far edge.
QWidget *dialogHeader(const Translator &translator, char16_t icon, const QString &title,
                      const QString &description, QPushButton *close)
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new IconView(icon, 20, QColor(AppColors::primary)));
    auto *titleLabel = new ElidedLabel(title);
    titleLabel->setProperty("textStyle", QStringLiteral("titleMedium"));
    row->addWidget(titleLabel, 1);
    if (close) {
        close->setAccessibleName(translator.tr(QStringLiteral("common.close")));
        close->setProperty("variant", QStringLiteral("text"));
        row->addWidget(close);
    }
    column->addLayout(row);
    auto *text = new QLabel(description);
    text->setProperty("muted", true);
    text->setWordWrap(true);
    column->addWidget(text);
    return header;
}

// An empty tone gives the muted look; otherwise the tone property is set instead, so a badge never
// carries both.
QLabel *badge(const QString &text, const QString &tone = {})
{
    auto *label = new QLabel(text.toUpper());
    // Keeps QLabel from detecting markup in the wording and rendering it as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", QStringLiteral("bodySmall"));
    if (tone.isEmpty())
        label->setProperty("muted", true);
    else
        label->setProperty("tone", tone);
    return label;
}

// The button shows only an icon, so the label becomes its accessible name and tooltip. Rows reuse
// the same object names; the row's own name, which holds the category id, tells them apart.
QPushButton *rowButton(char16_t icon, const QString &label, const QString &objectName)
{
    auto *button =
        new QPushButton(IconView::toIcon(icon, 18, QColor(AppColors::slate600)), QString());
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    button->setToolTip(label);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

CategoryManagerDialog::CategoryManagerDialog(QWidget *context, AppContext &app,
                                             ExpensesProvider &provider)
    : SheetDialog(context, kMaxWidth)
    , _app(app)
    , _provider(provider)
{
    const Translator &translator = *app.translator;
    setObjectName(QStringLiteral("categoryManager"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto *close = new QPushButton(
        IconView::toIcon(AppIcons::close, 20, QColor(AppColors::slate600)), QString());
    close->setObjectName(QStringLiteral("categoryManagerClose"));
    connect(close, &QPushButton::clicked, this, [this] { closeWith({}); });
    column->addWidget(dialogHeader(
        translator, AppIcons::settings, translator.tr(QStringLiteral("expenses.manageCategories")),
        translator.tr(QStringLiteral("expenses.manageCategoriesDesc")), close));
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the scroll area instead of staying at its own size hint.
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    _body = new QVBoxLayout(body);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(8);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    render();
}

// A QCoro task starts running when called, so the fetch is under way before ask() and fills the
// list in whenever it finishes. Awaiting it here would hold the dialog back until the reply.
QCoro::Task<> CategoryManagerDialog::run()
{
    // load() catches everything itself.
    load();
    co_await ask();
}

// Replaces _categories only after a complete fetch. A failure is reported and the previous list
// stays, so a failed reload still shows the rows it had. Both outcomes clear _loading, otherwise
// the loading view would never give way.
QCoro::Task<> CategoryManagerDialog::load()
{
    QPointer self(this);
    try {
        const QList<ExpenseCategory> all = co_await _provider.fetchAllCategories();
        if (!self)
            co_return;
        _categories = all;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("expenses: manager load"));
        if (!self)
            co_return;
    }
    _loading = false;
    render();
}

// Empties the body and builds it again from _loading, _busy, _showArchived and _categories.
// Whatever must outlast a redraw belongs in those fields, not in a widget placed here.
void CategoryManagerDialog::render()
{
    const Translator &translator = *_app.translator;
    clearLayout(_body);
    // Asked again on each draw. Without this right the list is read-only: neither the add button
    // nor the row buttons are created.
    const bool mayChange = mayManageExpenses(_app);
    if (mayChange) {
        auto *add = new QPushButton(IconView::toIcon(AppIcons::add, 18, Qt::white),
                                    translator.tr(QStringLiteral("expenses.addCategory")));
        add->setObjectName(QStringLiteral("categoryManagerAdd"));
        connect(add, &QPushButton::clicked, this, [this] { edit(std::nullopt); });
        _body->addWidget(add);
        _body->addSpacing(4);
    }
    if (_loading) {
        _body->addWidget(makeLoadStateWidget(translator, {.loading = true}));
        return;
    }
    // The split keeps the fetched order within each group: A, archived B, C gives A, C as active
    // and B as archived.
    QList<ExpenseCategory> active;
    QList<ExpenseCategory> archived;
    for (const ExpenseCategory &category : std::as_const(_categories))
        (category.isArchived ? archived : active).append(category);
    const auto section = [&](const char *key, qsizetype count) {
        auto *label = new QLabel(translator.tr(QString::fromLatin1(key)) + QStringLiteral(" (") +
                                 QString::number(count) + u')');
        label->setProperty("textStyle", QStringLiteral("titleSmall"));
        _body->addWidget(label);
    };
    // The heading is drawn even for an empty group, so no active categories reads as (0) with the
    // no-data line beneath it.
    section("expenses.activeCategories", active.size());
    if (active.isEmpty()) {
        auto *none = new QLabel(translator.tr(QStringLiteral("common.noData")));
        none->setObjectName(QStringLiteral("categoryManagerNoData"));
        QFont italic = none->font();
        italic.setItalic(true);
        none->setFont(italic);
        none->setProperty("muted", true);
        _body->addWidget(none);
    }
    for (const ExpenseCategory &category : std::as_const(active))
        _body->addWidget(buildRow(category, mayChange));
    // Between the two sections, and shown even when nothing is archived.
    auto *toggle =
        new QPushButton(IconView::toIcon(AppIcons::archive, 18, QColor(AppColors::slate600)),
                        translator
                            .tr(_showArchived ? QStringLiteral("expenses.hideArchived")
                                              : QStringLiteral("expenses.showArchived"))
                            .toUpper());
    toggle->setObjectName(QStringLiteral("categoryManagerArchiveToggle"));
    toggle->setProperty("variant", QStringLiteral("text"));
    // Works on the list already held, so showing or hiding the archived rows needs no fetch.
    connect(toggle, &QPushButton::clicked, this, [this] {
        _showArchived = !_showArchived;
        render();
    });
    _body->addWidget(toggle);
    // With the toggle on and nothing archived, the heading is left out as well and only the
    // wording of the button changes.
    if (_showArchived && !archived.isEmpty()) {
        section("expenses.archivedCategories", archived.size());
        for (const ExpenseCategory &category : std::as_const(archived))
            _body->addWidget(buildRow(category, mayChange));
    }
    _body->addStretch();
}

QWidget *CategoryManagerDialog::buildRow(const ExpenseCategory &category, bool mayChange)
{
    const Translator &translator = *_app.translator;
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("categoryRow_") + category.id);
    row->setProperty("card", true);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 8, 8);
    line->setSpacing(10);
    line->addWidget(new CategoryDot(category.color, kRowDot));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ElidedLabel(categoryDisplayName(translator, category.name, category.slug));
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    auto *badges = new QHBoxLayout;
    badges->setSpacing(8);
    if (category.isDefault)
        badges->addWidget(badge(translator.tr(QStringLiteral("expenses.defaultBadge"))));
    if (category.isArchived)
        badges->addWidget(badge(translator.tr(QStringLiteral("expenses.archivedBadge")),
                                QStringLiteral("error")));
    // A missing count is treated like zero and gets no badge. The dereference below relies on this
    // test.
    if (category.expenseCount.value_or(0) > 0)
        badges->addWidget(badge(formatNumber(double(*category.expenseCount), *_app.format) + u' ' +
                                translator.tr(QStringLiteral("expenses.entries"))));
    badges->addStretch();
    texts->addLayout(badges);
    line->addLayout(texts, 1);
    if (mayChange) {
        // The category refers to an element of a list local to render(), which is gone by the time
        // of a click, so the handlers capture a copy.
        const ExpenseCategory copy = category;
        // An active row offers edit and archive, an archived one only restore, so here an archived
        // category has to be restored before it can be edited.
        if (!category.isArchived) {
            auto *editButton =
                rowButton(AppIcons::edit, translator.tr(QStringLiteral("common.edit")),
                          QStringLiteral("categoryEdit"));
            auto *archiveButton =
                rowButton(AppIcons::archive, translator.tr(QStringLiteral("expenses.archive")),
                          QStringLiteral("categoryArchive"));
            // _busy is read only while the row is being built; a change of the flag reaches the
            // buttons through the next render().
            editButton->setEnabled(!_busy);
            archiveButton->setEnabled(!_busy);
            connect(editButton, &QPushButton::clicked, this, [this, copy] { edit(copy); });
            connect(archiveButton, &QPushButton::clicked, this, [this, copy] { archive(copy); });
            line->addWidget(editButton);
            line->addWidget(archiveButton);
        } else {
            auto *restoreButton =
                rowButton(AppIcons::unarchive, translator.tr(QStringLiteral("expenses.restore")),
                          QStringLiteral("categoryRestore"));
            restoreButton->setEnabled(!_busy);
            connect(restoreButton, &QPushButton::clicked, this, [this, copy] { restore(copy); });
            line->addWidget(restoreButton);
        }
    }
    if (category.isArchived) {
        // The effect covers the row together with its children, so the restore button fades too
        // but still takes clicks. The row owns the effect once it is set.
        auto *dim = new QGraphicsOpacityEffect(row);
        dim->setOpacity(0.6);
        row->setGraphicsEffect(dim);
    }
    return row;
}

// No category means a new one. The editor's answer is ignored and the reload follows a cancel as
// well, so the list shown comes from the provider in either case.
QCoro::Task<> CategoryManagerDialog::edit(std::optional<ExpenseCategory> category)
{
    QPointer self(this);
    ExpensesProvider &provider = _provider;
    co_await showCategoryEditDialog(this, _app, provider, category);
    if (self)
        co_await load();
}

// The category is taken by value because render() below discards the row whose handler started
// this, while the coroutine still needs the data.
QCoro::Task<> CategoryManagerDialog::archive(ExpenseCategory category)
{
    QPointer self(this);
    const Translator &translator = *_app.translator;
    if (_busy)
        co_return;
    // Its expenses keep the category, but it can no longer be chosen; restoring undoes it.
    if (category.expenseCount.value_or(0) > 0)
        AppToast::success(this, translator.tr(QStringLiteral("expenses.archiveWarning")));
    // Set before the redraw so that the rebuilt row buttons come out disabled during the request.
    // The check above also turns away a second archive or restore.
    _busy = true;
    render();
    const QString id = category.id;
    const bool archived = co_await _provider.archiveCategory(id);
    if (!self)
        co_return;
    // Cleared on failure as well as on success, or the row buttons would stay disabled. The redraw
    // that follows still uses the old list, with this category among the active ones, until load()
    // replaces it.
    _busy = false;
    if (archived)
        AppToast::success(this, translator.tr(QStringLiteral("expenses.archivedSuccess")));
    else
        AppToast::error(
            this, _provider.lastError().value_or(translator.tr(QStringLiteral("expenses.error"))));
    render();
    co_await load();
}

// Follows the same steps as archive() and shares its _busy flag, so a running archive blocks a
// restore and the other way round.
QCoro::Task<> CategoryManagerDialog::restore(ExpenseCategory category)
{
    QPointer self(this);
    const Translator &translator = *_app.translator;
    if (_busy)
        co_return;
    _busy = true;
    render();
    const QString id = category.id;
    const bool restored = co_await _provider.restoreCategory(id);
    if (!self)
        co_return;
    _busy = false;
    if (restored)
        AppToast::success(this, translator.tr(QStringLiteral("expenses.restoredSuccess")));
    else
        AppToast::error(
            this, _provider.lastError().value_or(translator.tr(QStringLiteral("expenses.error"))));
    render();
    co_await load();
}

// An empty initial means creating, with slate as the first colour; otherwise submit() updates the
// category with that id. _color reads the member _initial, not the moved-from parameter, so
// _initial has to be declared before it in the class.
CategoryEditDialog::CategoryEditDialog(QWidget *context, AppContext &app,
                                       ExpensesProvider &provider,
                                       std::optional<ExpenseCategory> initial)
    : SheetDialog(context, kMaxWidth)
    , _app(app)
    , _provider(provider)
    , _initial(std::move(initial))
    , _color(_initial ? _initial->color : QStringLiteral("slate"))
    , _name(new QLineEdit)
    , _swatches(new QWidget)
    , _save(new QPushButton)
{
    const Translator &translator = *app.translator;
    setObjectName(QStringLiteral("categoryEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(dialogHeader(translator, AppIcons::sell,
                                   translator.tr(_initial ? QStringLiteral("expenses.editCategory")
                                                          : QStringLiteral("expenses.addCategory")),
                                   translator.tr(QStringLiteral("expenses.categoryFormDesc")),
                                   nullptr));
    auto *nameLabel = new QLabel(translator.tr(QStringLiteral("expenses.categoryName")).toUpper());
    nameLabel->setProperty("muted", true);
    column->addWidget(nameLabel);
    _name->setObjectName(QStringLiteral("categoryName"));
    _name->setMaxLength(kNameMaxLength);
    _name->setPlaceholderText(translator.tr(QStringLiteral("expenses.categoryNamePlaceholder")));
    _name->setText(_initial ? _initial->name : QString());
    // Connected after setText() on purpose: updateState() needs the spinner, which is created
    // further down. The constructor calls updateState() itself once everything is in place.
    connect(_name, &QLineEdit::textChanged, this, &CategoryEditDialog::updateState);
    connect(_name, &QLineEdit::returnPressed, this, [this] { submit(); });
    column->addWidget(_name);
    auto *colorLabel = new QLabel(translator.tr(QStringLiteral("expenses.color")).toUpper());
    colorLabel->setProperty("muted", true);
    column->addWidget(colorLabel);
    _swatches->setObjectName(QStringLiteral("categorySwatches"));
    // The new grid becomes the layout of _swatches. renderSwatches() casts it back without a
    // check, so it has to stay a QGridLayout.
    new QGridLayout(_swatches);
    column->addWidget(_swatches);
    _save->setObjectName(QStringLiteral("categorySave"));
    _save->setMinimumHeight(44);
    // updateState() finds this ring by its type and uses it without a null check, so it must
    // remain a child of the save button.
    auto *spinner = new ProgressRing(18, 2, Qt::white, _save);
    auto *spinnerRow = new QHBoxLayout(_save);
    spinnerRow->addWidget(spinner, 0, Qt::AlignCenter);
    spinner->hide();
    connect(_save, &QPushButton::clicked, this, [this] { submit(); });
    column->addSpacing(6);
    column->addWidget(_save);
    renderSwatches();
    updateState();
    _name->setFocus();
}

// Rebuilds all the swatches on each choice, which moves the check mark and the tinted border to
// the new colour. A stored colour that matches none of the names leaves every swatch unmarked.
void CategoryEditDialog::renderSwatches()
{
    auto *grid = static_cast<QGridLayout *>(_swatches->layout());
    clearLayout(grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    int index = 0;
    for (const QString &name : categoryColorNames()) {
        const CategoryColorStyle style = categoryColorStyle(name);
        auto *button = new QPushButton;
        button->setObjectName(QStringLiteral("categorySwatch_") + name);
        button->setAccessibleName(name);
        button->setCheckable(true);
        button->setChecked(name == _color);
        button->setFixedHeight(kSwatchHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(categoryDotIcon(name, kSwatchDot));
        button->setIconSize(QSize(kSwatchDot, kSwatchDot));
        button->setProperty("variant", QStringLiteral("choice"));
        // The chosen colour stands on its own tint inside a firm border of its own shade.
        if (name == _color)
            button->setStyleSheet(
                QStringLiteral("QPushButton { background: %1; border: 2px solid %2; }")
                    .arg(style.tint.name(QColor::HexArgb), style.border.name(QColor::HexArgb)));
        connect(button, &QPushButton::clicked, this, [this, name] {
            _color = name;
            renderSwatches();
        });
        // Fills the grid row by row: with six columns, index 5 lands in row 0, column 5, and index
        // 6 in row 1, column 0.
        grid->addWidget(button, index / kSwatchColumns, index % kSwatchColumns);
        ++index;
    }
}

// Derives the button, the spinner and whether the dialog can be dismissed from _saving and the
// name, so it has to be called after each change of _saving. A name of nothing but spaces counts
// as empty. While saving, the caption is blanked and the ring takes its place.
void CategoryEditDialog::updateState()
{
    const bool enabled = !_saving && !_name->text().trimmed().isEmpty();
    _save->setEnabled(enabled);
    _save->setText(_saving ? QString() : _app.translator->tr(QStringLiteral("common.save")));
    _save->findChild<ProgressRing *>()->setVisible(_saving);
    setDismissible(!_saving);
}

QCoro::Task<> CategoryEditDialog::submit()
{
    QPointer self(this);
    const Translator &translator = *_app.translator;
    const QString name = _name->text().trimmed();
    // Return in the name field gets here even while the save button is disabled, so both of its
    // conditions are tested again.
    if (_saving)
        co_return;
    if (name.isEmpty()) {
        AppToast::error(this, translator.tr(QStringLiteral("expenses.nameRequired")));
        co_return;
    }
    _saving = true;
    updateState();
    const QString color = _color;
    ExpensesProvider &provider = _provider;
    const QString failure = translator.tr(QStringLiteral("expenses.error"));
    if (!_initial) {
        const std::optional<ExpenseCategory> created =
            co_await provider.createCategory(color, name);
        if (!self)
            co_return;
        // Reset before the outcome is looked at: after a failure the dialog stays open with its
        // input, ready for another try.
        _saving = false;
        updateState();
        if (!created) {
            AppToast::error(this, provider.lastError().value_or(failure));
            co_return;
        }
        // The slot has to be filled before closeWith(), because run() reads it once ask() has
        // finished.
        AppToast::success(this, translator.tr(QStringLiteral("expenses.categoryCreated")));
        *_created = created;
        closeWith(true);
        co_return;
    }
    // An update puts nothing into the slot, so the caller receives the same empty result as after
    // a cancel.
    const QString id = _initial->id;
    const bool updated = co_await provider.updateCategory(id, color, name);
    if (!self)
        co_return;
    _saving = false;
    updateState();
    if (!updated) {
        AppToast::error(this, provider.lastError().value_or(failure));
        co_return;
    }
    AppToast::success(this, translator.tr(QStringLiteral("common.saved")));
    closeWith({});
}

// Takes its own share of the slot before waiting, so the result can be read afterwards without
// reaching into the dialog, which may no longer exist.
QCoro::Task<std::optional<ExpenseCategory>> CategoryEditDialog::run()
{
    const std::shared_ptr<std::optional<ExpenseCategory>> created = _created;
    co_await ask();
    const std::optional<ExpenseCategory> answer = *created;
    co_return answer;
}

// The dialog keeps references to app and provider, so both have to outlive it.
QCoro::Task<> showManageCategoriesDialog(QWidget *context, AppContext &app,
                                         ExpensesProvider &provider)
{
    auto *dialog = new CategoryManagerDialog(context, app, provider);
    co_await dialog->run();
}

// Gives back a category only after a successful create; callers that edit an existing one have to
// fetch again to see the change, as the manager does.
QCoro::Task<std::optional<ExpenseCategory>>
showCategoryEditDialog(QWidget *context, AppContext &app, ExpensesProvider &provider,
                       std::optional<ExpenseCategory> initial)
{
    auto *dialog = new CategoryEditDialog(context, app, provider, std::move(initial));
    const std::optional<ExpenseCategory> created = co_await dialog->run();
    co_return created;
}

} // namespace corvanta
