/*
 * Lets the user pick one category, with a clickable field that shows the current pick and a dialog
 * that lists the active categories under a search box. A click on the field starts a coroutine
 * that waits for the dialog, which closes with one string: a category id or one of two fixed
 * answers. The field turns that string into a signal, or goes on to the edit dialog and signals
 * the id created there. It does not store the answer itself, so the receiver has to pass the id
 * back through setSelectedId for the field to show it.
 */
#include "features/expenses/widgets/category_picker.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/theme/category_styles.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/layout_clearing.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/widgets/category_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kFieldHeight = 56;
constexpr int kDotSize = 14;
constexpr int kListMaxHeight = 450;

} // namespace

// The layout has to be installed before render runs, because render casts layout() to QHBoxLayout
// and fills it. The provider must outlive the field, which keeps a reference to it.
CategoryPickerField::CategoryPickerField(AppContext &app, ExpensesProvider &provider,
                                         QString selectedId, QWidget *parent)
    : QFrame(parent)
    , _app(app)
    , _provider(provider)
    , _selectedId(std::move(selectedId))
{
    setObjectName(QStringLiteral("expenseCategoryField"));
    setProperty("card", true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kFieldHeight);
    new QHBoxLayout(this);
    layout()->setContentsMargins(14, 0, 14, 0);
    connect(&provider, &ExpensesProvider::changed, this, &CategoryPickerField::render);
    render();
}

void CategoryPickerField::setSelectedId(const QString &id)
{
    _selectedId = id;
    render();
}

// Rebuilds the row from nothing: a dot and name when the id is found among the provider's
// categories, otherwise a generic icon and the muted prompt. The lookup runs on each call, so an
// id whose category arrives later shows up on the provider's next change signal.
void CategoryPickerField::render()
{
    const Translator &translator = *_app.translator;
    auto *row = static_cast<QHBoxLayout *>(layout());
    clearLayout(row);
    std::optional<ExpenseCategory> selected;
    // Archived categories are not skipped here, unlike in the dialog's list, so a field whose
    // category was archived can still show its name.
    for (const ExpenseCategory &category : _provider.categories()) {
        if (!_selectedId.isEmpty() && category.id == _selectedId) {
            selected = category;
            break;
        }
    }
    if (selected)
        row->addWidget(new CategoryDot(selected->color, kDotSize));
    else
        row->addWidget(new IconView(AppIcons::sell, 18, palette().color(QPalette::Mid)));
    auto *name =
        new ElidedLabel(selected ? categoryDisplayName(translator, selected->name, selected->slug)
                                 : translator.tr(QStringLiteral("expenses.pickCategory")));
    name->setObjectName(QStringLiteral("expenseCategoryName"));
    name->setTextFormat(Qt::PlainText);
    name->setProperty("muted", !selected);
    row->addWidget(name, 1);
    // The chevron points toward the end of the row, which is the left side in a right-to-left
    // layout.
    row->addWidget(new IconView(layoutDirection() == Qt::RightToLeft ? AppIcons::chevronLeft
                                                                     : AppIcons::chevronRight,
                                18, palette().color(QPalette::Mid)));
}

void CategoryPickerField::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the rect check lets the user cancel by dragging off. The coroutine runs on without its task
    // being kept.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
}

QCoro::Task<> CategoryPickerField::open()
{
    // The field can be destroyed while a dialog is open, and the coroutine would then resume with
    // a dangling this. The pointer turns null in that case, so it is checked after each wait
    // before any member or signal is used.
    QPointer self(this);
    // The dialog holds its own list, so categories that change while it is open do not alter its
    // rows.
    auto *dialog = new CategoryPickerDialog(this, _app, _provider.categories(), _selectedId);
    const std::optional<QString> answer = co_await dialog->run();
    if (!self || !answer)
        co_return;
    if (*answer == kPickerManageAnswer) {
        Q_EMIT manageRequested();
        co_return;
    }
    // Whatever is left besides the add answer is taken as a category id, so the fixed answers must
    // never equal a real id.
    if (*answer != kPickerAddAnswer) {
        Q_EMIT chosen(*answer);
        co_return;
    }
    ExpensesProvider &provider = _provider;
    const std::optional<ExpenseCategory> none;
    const std::optional<ExpenseCategory> created =
        co_await showCategoryEditDialog(this, _app, provider, none);
    if (self && created)
        Q_EMIT chosen(created->id);
}

CategoryPickerDialog::CategoryPickerDialog(QWidget *context, AppContext &app,
                                           QList<ExpenseCategory> categories, QString selectedId)
    : SheetDialog(context, kMaxWidth)
    , _app(app)
    , _categories(std::move(categories))
    , _selectedId(std::move(selectedId))
    , _search(new QLineEdit)
{
    const Translator &translator = *app.translator;
    setObjectName(QStringLiteral("categoryPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(translator.tr(QStringLiteral("expenses.pickCategory")));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    auto *close = new QPushButton(
        IconView::toIcon(AppIcons::close, 20, palette().color(QPalette::ButtonText)), QString());
    close->setObjectName(QStringLiteral("categoryPickerClose"));
    close->setAccessibleName(translator.tr(QStringLiteral("common.close")));
    close->setProperty("variant", QStringLiteral("text"));
    // An empty value reaches run as an invalid variant, which it reports as no answer.
    connect(close, &QPushButton::clicked, this, [this] { closeWith({}); });
    header->addWidget(title, 1);
    header->addWidget(close);
    column->addLayout(header);

    _search->setObjectName(QStringLiteral("categoryPickerSearch"));
    _search->setPlaceholderText(translator.tr(QStringLiteral("expenses.searchCategories")));
    _search->addAction(IconView::toIcon(AppIcons::search, 18, palette().color(QPalette::Mid)),
                       QLineEdit::LeadingPosition);
    connect(_search, &QLineEdit::textChanged, this, &CategoryPickerDialog::renderList);
    column->addWidget(_search);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    const QScreen *screen = context ? context->screen() : nullptr;
    // At most 60 percent of the usable screen height, capped at kListMaxHeight: 600 pixels give
    // 360, while 900 give 540 and are cut to 450.
    const int screenShare =
        screen ? int(screen->availableGeometry().height() * 0.6) : kListMaxHeight;
    scroll->setMaximumHeight(std::min(kListMaxHeight, screenShare));
    auto *listHolder = new QWidget;
    _list = new QVBoxLayout(listHolder);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(4);
    scroll->setWidget(listHolder);
    column->addWidget(scroll, 1);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(8);
    auto *add =
        new QPushButton(IconView::toIcon(AppIcons::add, 18, palette().color(QPalette::ButtonText)),
                        translator.tr(QStringLiteral("expenses.addCategory")).toUpper());
    add->setObjectName(QStringLiteral("categoryPickerAdd"));
    add->setProperty("variant", QStringLiteral("outlined"));
    connect(add, &QPushButton::clicked, this, [this] { closeWith(kPickerAddAnswer); });
    footer->addWidget(add, 1);
    auto *manage = new QPushButton(
        IconView::toIcon(AppIcons::settings, 18, palette().color(QPalette::ButtonText)),
        translator.tr(QStringLiteral("expenses.categoriesShort")).toUpper());
    manage->setObjectName(QStringLiteral("categoryPickerManage"));
    manage->setProperty("variant", QStringLiteral("outlined"));
    connect(manage, &QPushButton::clicked, this, [this] { closeWith(kPickerManageAnswer); });
    footer->addWidget(manage, 1);
    column->addLayout(footer);
    renderList();
    _search->setFocus();
}

// Matches against both the translated name the user sees and the stored name, ignoring case and
// outer spaces, so either one finds the category. An empty query keeps every active category.
QList<ExpenseCategory> CategoryPickerDialog::filtered() const
{
    const Translator &translator = *_app.translator;
    const QString query = _search->text().trimmed().toLower();
    QList<ExpenseCategory> kept;
    for (const ExpenseCategory &category : _categories) {
        if (category.isArchived)
            continue;
        if (!query.isEmpty() &&
            !categoryDisplayName(translator, category.name, category.slug)
                 .toLower()
                 .contains(query) &&
            !category.name.toLower().contains(query))
            continue;
        kept.append(category);
    }
    return kept;
}

// Runs once from the constructor, after _list exists, and again on each change of the search text.
void CategoryPickerDialog::renderList()
{
    const Translator &translator = *_app.translator;
    clearLayout(_list);
    const QList<ExpenseCategory> shown = filtered();
    if (shown.isEmpty()) {
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("categoryPickerEmpty"));
        auto *column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 24, 0, 24);
        auto *icon = new IconView(AppIcons::sell, 22, palette().color(QPalette::Mid));
        icon->setBadge({palette().color(QPalette::AlternateBase), 44, 22});
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto *text = new QLabel(translator.tr(QStringLiteral("common.noData")));
        text->setProperty("muted", true);
        column->addWidget(text, 0, Qt::AlignHCenter);
        _list->addWidget(empty);
        return;
    }
    for (const ExpenseCategory &category : shown) {
        const bool selected = category.id == _selectedId;
        auto *row = new QPushButton;
        row->setObjectName(QStringLiteral("categoryPickerRow_") + category.id);
        row->setProperty("categoryRow", true);
        row->setProperty("selected", selected);
        row->setCursor(Qt::PointingHandCursor);
        // A button sizes itself by its own text and icon, not by a layout placed on it, so the
        // height is set by hand.
        row->setMinimumHeight(44);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(10);
        line->addWidget(new CategoryDot(category.color, kDotSize));
        auto *name = new ElidedLabel(categoryDisplayName(translator, category.name, category.slug));
        name->setTextFormat(Qt::PlainText);
        name->setProperty("categoryRowName", true);
        name->setProperty("selected", selected);
        // Lets clicks on the name fall through to the row's button.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(name, 1);
        if (category.isDefault) {
            auto *badge =
                new QLabel(translator.tr(QStringLiteral("expenses.defaultBadge")).toUpper());
            badge->setObjectName(QStringLiteral("categoryDefaultBadge"));
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            line->addWidget(badge, 0, Qt::AlignVCenter);
        }
        if (selected)
            line->addWidget(
                new IconView(AppIcons::check, 18, palette().color(QPalette::Highlight)));
        // The lambda needs its own copy of the id, since the category lives in the local list and
        // is gone when the function returns.
        const QString id = category.id;
        connect(row, &QPushButton::clicked, this, [this, id] { closeWith(id); });
        _list->addWidget(row);
    }
    // Takes up the spare height so that a short list stays at the top.
    _list->addStretch();
}

QCoro::Task<std::optional<QString>> CategoryPickerDialog::run()
{
    const QVariant value = co_await ask();
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

} // namespace corvanta
