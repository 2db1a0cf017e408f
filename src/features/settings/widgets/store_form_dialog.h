#pragma once

#include "core/widgets/sheet_dialog.h"
#include "domain/administration_records.h"
#include "features/settings/widgets/admin_dialog_parts.h"

#include <QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;

namespace corvanta {

class SettingsSegmented;
struct AppContext;

// Adds a store or edits one. Owners also switch the store's quick sale; admins never send it.
class StoreFormDialog : public SheetDialog
{
    Q_OBJECT

public:
    StoreFormDialog(QWidget *context, AppContext &app, std::optional<StoreData> store);

    // True once saved; false when closed otherwise. The dialog is gone then.
    QCoro::Task<bool> saved();
    QCoro::Task<> submit();

private:
    bool isOwner() const;
    void setBusy(bool busy);
    void render();

    AppContext &_app;
    std::optional<StoreData> _store;
    bool _isActive = true;
    bool _quickSaleEnabled = true;
    bool _busy = false;
    QLabel *_problem;
    QLineEdit *_name;
    QLineEdit *_address;
    QLineEdit *_phone;
    SettingsSegmented *_status = nullptr;
    SettingsSegmented *_quickSale = nullptr;
    AdminDialogFooter _footer;
};

// Opens the form over the window of `context`; true when the store was saved.
QCoro::Task<bool> showStoreFormDialog(QWidget *context, AppContext &app,
                                      std::optional<StoreData> store);

} // namespace corvanta
