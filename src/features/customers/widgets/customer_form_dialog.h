#pragma once

#include "core/widgets/sheet_dialog.h"
#include "domain/customer.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvanta {

class BusyButton;

struct AppContext;

// Adds a customer or edits one: name, phone and address. A name is all it needs; leaving with
// unsaved input asks first.
class CustomerFormDialog : public SheetDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;

    CustomerFormDialog(QWidget *context, AppContext &app, std::optional<Customer> customer);

    // True once a save went through; false when the dialog closed otherwise.
    QCoro::Task<bool> run();
    bool isDirty() const;
    bool canSave() const;

private:
    QCoro::Task<> submit();
    QCoro::Task<> requestClose();
    void updateState();

    AppContext &_app;
    std::optional<Customer> _customer;
    QLineEdit *_name;
    QLineEdit *_phone;
    QPlainTextEdit *_address;
    QPushButton *_cancel;
    BusyButton *_save;
    bool _saving = false;
};

QCoro::Task<bool> showCustomerFormDialog(QWidget *context, AppContext &app,
                                         std::optional<Customer> customer);

} // namespace corvanta
