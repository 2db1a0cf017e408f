#pragma once

#include "core/widgets/sheet_dialog.h"
#include "domain/supplier.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvanta {

struct AppContext;

// Adds a supplier to the book, or edits one: name, phone and notes. It saves by itself and
// answers with the supplier as the backend keeps it; none when closed without saving.
class SupplierFormDialog : public SheetDialog
{
    Q_OBJECT

public:
    SupplierFormDialog(QWidget *context, AppContext &app, std::optional<Supplier> supplier);

    static QCoro::Task<std::optional<Supplier>> show(QWidget *context, AppContext &app,
                                                     std::optional<Supplier> supplier);

private:
    QCoro::Task<> save();
    // The save button follows the name and the running save.
    void showSaving();
    void limitNotes();
    QCoro::Task<std::optional<Supplier>> answer();

    AppContext &_app;
    std::optional<Supplier> _supplier;
    QLineEdit *_name;
    QLineEdit *_phone;
    QPlainTextEdit *_notes;
    QPushButton *_saveButton;
    QPushButton *_cancelButton = nullptr;
    bool _saving = false;
};

} // namespace corvanta
