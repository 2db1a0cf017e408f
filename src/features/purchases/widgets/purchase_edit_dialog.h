#pragma once

#include "core/widgets/sheet_dialog.h"
#include "domain/stock_purchase.h"

#include <QStringList>

class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvanta {

struct AppContext;
class Translator;
class VendorCombobox;

// Edits the header of a recorded purchase: vendor, invoice number, date and notes. A field left
// blank is not sent, so the backend keeps the text it has for it. It saves by itself and answers
// true once saved.
class PurchaseEditDialog : public SheetDialog
{
    Q_OBJECT

public:
    PurchaseEditDialog(QWidget *context, AppContext &app, StockPurchaseDetail purchase,
                       QStringList vendorNames);

    static QCoro::Task<bool> show(QWidget *context, AppContext &app, StockPurchaseDetail purchase,
                                  QStringList vendorNames);

    // The date to send: the stored timestamp when its day is kept, the shop's time now for
    // today, else the day's start.
    QString resolvedDate() const;
    JsonObject body() const;

private:
    static QLayout *header(const Translator &translator);
    QString todayText() const;
    void showDate();
    // The save button shows a spinner in place of its label while the change is sent.
    void showBusy();
    QCoro::Task<> pickDate();
    QCoro::Task<> save();
    QCoro::Task<bool> answer();

    AppContext &_app;
    StockPurchaseDetail _purchase;
    QString _date;
    VendorCombobox *_vendor;
    QLineEdit *_invoice;
    QPlainTextEdit *_notes;
    QPushButton *_dateButton;
    QPushButton *_saveButton = nullptr;
    bool _busy = false;
};

} // namespace corvanta
