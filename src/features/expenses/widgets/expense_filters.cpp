/*
 * Builds the category chips that filter the expense list and the panel that shows them together
 * with a reset button. The chips keep no state of their own: a build reads the filter in force
 * from the provider, and a click writes a new filter to it. The panel listens for the provider's
 * changed signal and then builds the whole row again, so the selection on screen follows the
 * provider.
 */
#include "features/expenses/widgets/expense_filters.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/category_styles.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_view.h"
#include "features/expenses/providers/expenses_provider.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QPushButton *chip(const QString &label, const QString &objectName, bool selected)
{
    auto *button = new QPushButton(label);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("choice"));
    button->setCheckable(true);
    button->setChecked(selected);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The returned widget has no parent, so the caller has to place it in a layout or delete it.
QWidget *categoryFilterChips(ExpensesProvider &provider, const Translator &translator)
{
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("expensesCategoryChips"));
    auto *flow = new FlowLayout(holder, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString current = provider.categoryFilter();
    auto *all = chip(translator.tr(QStringLiteral("common.all")),
                     QStringLiteral("expensesCategory_ALL"), current == QStringLiteral("ALL"));
    QObject::connect(all, &QPushButton::clicked, &provider,
                     [&provider] { provider.setCategoryFilter(QStringLiteral("ALL")); });
    flow->addWidget(all);
    for (const ExpenseCategory &category : provider.activeCategories()) {
        auto *button =
            chip(categoryDisplayName(translator, category.name, category.slug),
                 QStringLiteral("expensesCategory_") + category.id, current == category.id);
        button->setIcon(categoryDotIcon(category.color));
        // A copy, because the click handler outlives the loop's reference to the category.
        const QString id = category.id;
        QObject::connect(button, &QPushButton::clicked, &provider,
                         [&provider, id] { provider.setCategoryFilter(id); });
        flow->addWidget(button);
    }
    return holder;
}

ExpensesFilterContent::ExpensesFilterContent(ExpensesProvider &provider,
                                             const Translator &translator, QWidget *parent)
    : QWidget(parent)
    , _provider(provider)
    , _translator(translator)
{
    setObjectName(QStringLiteral("expensesFilterContent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *caption = new QLabel(translator.tr(QStringLiteral("expenses.category")));
    caption->setProperty("muted", true);
    column->addWidget(caption);
    auto *reset =
        new QPushButton(translator.tr(QStringLiteral("inventory.clearFilters")).toUpper());
    reset->setObjectName(QStringLiteral("expensesFilterReset"));
    reset->setProperty("variant", QStringLiteral("outlined"));
    // The filters are cleared before resetDone goes out, so a listener finds them already cleared.
    connect(reset, &QPushButton::clicked, this, [this] {
        _provider.clearFilters();
        Q_EMIT resetDone();
    });
    column->addWidget(reset);
    connect(&provider, &ExpensesProvider::changed, this, &ExpensesFilterContent::render);
    // The signal covers later changes only; this call draws the first row.
    render();
}

void ExpensesFilterContent::render()
{
    delete _chips;
    _chips = categoryFilterChips(_provider, _translator);
    // The caption is item 0 and the reset button ends up as item 2, so the chips keep their place
    // between them; deleting the old row has already taken it out of the layout. The cast holds
    // because the constructor installs a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, _chips);
}

} // namespace corvanta
