#pragma once

#include "core/widgets/numpad_sheet.h"

#include <QCoroTask>

#include <optional>

class QVBoxLayout;

namespace corvanta {

class ExpensesProvider;
class NumpadAmountDisplay;
class NumpadConfirmButton;
struct AppContext;

// Records an expense in a few taps: an amount on the pad and one of the store's categories. It
// saves through its own expense book, which queues the expense in the outbox while a store is
// active, so recording works without a connection.
class QuickExpenseSheet : public NumpadSheetBody
{
    Q_OBJECT
public:
    QuickExpenseSheet(AppContext &app, QWidget *parent = nullptr);

    // Completes with true once an expense was saved, false when the sheet was closed otherwise or
    // the signed-in user may not record expenses here.
    static QCoro::Task<bool> show(QWidget *context, AppContext &app);

    const QString &typed() const { return _typed; }
    const std::optional<QString> &selectedCategory() const { return _selected; }
    // The typed amount in whole cents, as it is checked and sent.
    double amount() const;
    bool isValid() const;
    ExpensesProvider &provider() const { return *_provider; }

Q_SIGNALS:
    void saved();

protected:
    void handleNumpad(const QString &key) override;
    void handleConfirm() override;

private:
    QCoro::Task<> save();
    void syncDefaultCategory();
    void refresh();
    void renderCategories();

    AppContext &_app;
    ExpensesProvider *_provider;
    QString _typed;
    std::optional<QString> _selected;
    bool _saving = false;
    NumpadAmountDisplay *_display;
    QWidget *_categories;
    NumpadConfirmButton *_confirm;
};

} // namespace corvanta
