#pragma once

#include "core/widgets/sheet_dialog.h"
#include "domain/expense.h"

#include <QFrame>
#include <QList>

#include <QCoroTask>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace corvanta {

class ExpensesProvider;
struct AppContext;

// The category field of the expense form: the chosen category's dot and name, and a tap that
// opens the searchable list of active categories, with ways to create one there (for every user)
// or to go to the category manager.
class CategoryPickerField : public QFrame
{
    Q_OBJECT
public:
    CategoryPickerField(AppContext &app, ExpensesProvider &provider, QString selectedId,
                        QWidget *parent = nullptr);

    void setSelectedId(const QString &id);

Q_SIGNALS:
    void chosen(const QString &id);
    void manageRequested();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void render();
    QCoro::Task<> open();

    AppContext &_app;
    ExpensesProvider &_provider;
    QString _selectedId;
};

// The picker's list: a category id, or one of the two fixed answers below.
inline const QString kPickerAddAnswer = QStringLiteral("__add__");
inline const QString kPickerManageAnswer = QStringLiteral("__manage__");

class CategoryPickerDialog : public SheetDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 480;

    CategoryPickerDialog(QWidget *context, AppContext &app, QList<ExpenseCategory> categories,
                         QString selectedId);

    QCoro::Task<std::optional<QString>> run();
    // The active categories that the search leaves, in list order.
    QList<ExpenseCategory> filtered() const;

private:
    void renderList();

    AppContext &_app;
    QList<ExpenseCategory> _categories;
    QString _selectedId;
    QLineEdit *_search;
    QVBoxLayout *_list;
};

} // namespace corvanta
