#pragma once

#include "domain/expense.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvanta {

class CategoryPickerField;
class ExpensesProvider;
class ModalSheet;
struct AppContext;

// How the expense form closed: saved (also when queued offline), with the wish to manage the
// categories, or otherwise.
enum class ExpenseFormOutcome { closed, saved, manage };

// The side panel in which one expense is recorded or changed: an amount, a category, a day and
// optional notes. It saves through the screen's expense book; leaving with unsaved input asks
// first.
class ExpenseFormPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 672;

    ExpenseFormPanel(QWidget *context, AppContext &app, ExpensesProvider &provider,
                     std::optional<Expense> editing);

    QCoro::Task<ExpenseFormOutcome> run();
    double amount() const;
    bool isDirty() const;
    const QString &expenseDay() const { return _expenseDate; }
    // The date the backend gets: the stored text for an untouched edit, the shop's present
    // moment for today, else the day alone.
    QString resolveExpenseDate() const;

protected:
private:
    // `wide`: the window has room for the subtitle.
    QWidget *buildHeader(bool wide);
    QWidget *buildFields();
    QWidget *buildFooter();
    void onAmountEdited(const QString &text);
    void setCategory(const QString &id);
    void updateState();
    QCoro::Task<> pickDate();
    QCoro::Task<> requestClose();
    QCoro::Task<> submit();
    QString todayKey() const;

    AppContext &_app;
    ExpensesProvider &_provider;
    std::optional<Expense> _editing;
    ModalSheet *_sheet;
    QLineEdit *_amount = nullptr;
    QPlainTextEdit *_notes = nullptr;
    CategoryPickerField *_category = nullptr;
    QPushButton *_date = nullptr;
    QLabel *_footerAmount = nullptr;
    QPushButton *_save = nullptr;
    QString _categoryId;
    QString _expenseDate;
    bool _saving = false;
};

// yyyy-MM-dd of the calendar fields as they stand; the year padded to four digits.
QString ymd(int year, int month, int day);

QCoro::Task<ExpenseFormOutcome> showExpenseFormSheet(QWidget *context, AppContext &app,
                                                     std::optional<Expense> editing,
                                                     ExpensesProvider &provider);

} // namespace corvanta
