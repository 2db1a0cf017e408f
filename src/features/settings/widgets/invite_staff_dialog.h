#pragma once

#include "core/widgets/sheet_dialog.h"
#include "domain/administration_records.h"
#include "features/settings/widgets/admin_dialog_parts.h"

#include <QCoroTask>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanta {

struct AppContext;

// Invites a new member of staff by e-mail, with one or more roles and one store. The owner role
// is never offered.
class InviteStaffDialog : public SheetDialog
{
    Q_OBJECT

public:
    InviteStaffDialog(QWidget *context, AppContext &app, QList<StoreData> stores);

    // The e-mail the invitation went to; nothing when closed without sending. The dialog is gone
    // then.
    QCoro::Task<std::optional<QString>> sentTo();
    QCoro::Task<> submit();

private:
    QString chosenStoreId() const;
    void setBusy(bool busy);

    AppContext &_app;
    QList<StoreData> _stores;
    // In the order they were chosen.
    QStringList _roles{QStringLiteral("CASHIER")};
    bool _busy = false;
    QLabel *_problem;
    QLineEdit *_email;
    QComboBox *_store;
    AdminDialogFooter _footer;
};

QCoro::Task<std::optional<QString>> showInviteStaffDialog(QWidget *context, AppContext &app,
                                                          QList<StoreData> stores);

} // namespace corvanta
