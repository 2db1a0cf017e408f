#pragma once

#include "core/widgets/sheet_dialog.h"
#include "domain/expense.h"

#include <QList>

#include <QCoroTask>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

class ExpensesProvider;
struct AppContext;

// Every category of the store, active and archived. Owners and admins add, edit, archive and
// restore them; everyone else sees the list only.
class CategoryManagerDialog : public SheetDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 512;

    CategoryManagerDialog(QWidget *context, AppContext &app, ExpensesProvider &provider);

    QCoro::Task<> run();
    const QList<ExpenseCategory> &categories() const { return _categories; }
    bool loading() const { return _loading; }

private:
    QCoro::Task<> load();
    QCoro::Task<> edit(std::optional<ExpenseCategory> category);
    QCoro::Task<> archive(ExpenseCategory category);
    QCoro::Task<> restore(ExpenseCategory category);
    void render();
    QWidget *buildRow(const ExpenseCategory &category, bool mayChange);

    AppContext &_app;
    ExpensesProvider &_provider;
    QList<ExpenseCategory> _categories;
    bool _loading = true;
    bool _showArchived = false;
    bool _busy = false;
    QVBoxLayout *_body;
};

// Creates a category or changes one's name and colour.
class CategoryEditDialog : public SheetDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 448;
    static constexpr int kNameMaxLength = 100;

    CategoryEditDialog(QWidget *context, AppContext &app, ExpensesProvider &provider,
                       std::optional<ExpenseCategory> initial);

    // The created category; none after an edit or when closed without saving.
    QCoro::Task<std::optional<ExpenseCategory>> run();
    const QString &color() const { return _color; }

private:
    QCoro::Task<> submit();
    void updateState();
    void renderSwatches();

    AppContext &_app;
    ExpensesProvider &_provider;
    std::optional<ExpenseCategory> _initial;
    QString _color;
    bool _saving = false;
    // Outlives the dialog, which is gone once its question is answered.
    std::shared_ptr<std::optional<ExpenseCategory>> _created =
        std::make_shared<std::optional<ExpenseCategory>>();
    QLineEdit *_name;
    QWidget *_swatches;
    QPushButton *_save;
};

QCoro::Task<> showManageCategoriesDialog(QWidget *context, AppContext &app,
                                         ExpensesProvider &provider);

QCoro::Task<std::optional<ExpenseCategory>>
showCategoryEditDialog(QWidget *context, AppContext &app, ExpensesProvider &provider,
                       std::optional<ExpenseCategory> initial);

} // namespace corvanta
