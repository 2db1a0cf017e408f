#pragma once

#include "core/widgets/sheet_dialog.h"

#include <QStringList>

#include <optional>

namespace corvanta {

class PaymentMethodGrid;
struct AppContext;

// Asks how the chosen purchases are paid, showing exactly what will be paid; none when the
// user backs out. A dialog where there is room, a bottom sheet with its drag handle on a phone.
class BulkPaySheet : public SheetDialog
{
    Q_OBJECT

public:
    BulkPaySheet(QWidget *context, AppContext &app, int count, double total);
    QCoro::Task<std::optional<QString>> chooseMethod();

    static QStringList methodsFor(const AppContext &app);

private:
    QString _method = QStringLiteral("CASH");
};

QCoro::Task<std::optional<QString>> showBulkPaySheet(QWidget *context, AppContext &app, int count,
                                                     double total);

} // namespace corvanta
