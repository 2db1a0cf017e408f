#pragma once

#include "domain/barcode_records.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace corvanta {

class ModalSheet;
class ObservedText;
class SmartLinkProvider;
struct AppContext;

// Offers to attach a scanned code that no product has to an existing product as its new primary
// barcode: it suggests likely products (from the offline catalogue, else from the backend), lets
// the user search them, links with one tap, or hands the code to the new-product form instead.
// The code may change while it is open; it follows.
class SmartLinkSheet : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks
    {
        // With the current code, after the sheet has closed.
        std::function<void(const QString &code)> onCreateNew;
        // With the linked product, after the backend took the link and the sheet closed.
        std::function<void(const SmartSuggestion &suggestion)> onLinked;
    };

    SmartLinkSheet(AppContext &app, ObservedText &barcode, Callbacks callbacks,
                   QWidget *parent = nullptr);

    // Opens the sheet over the window of `context`; `shown` (optional) then points at it until it
    // goes. Completes when it has closed, however it closed.
    static QCoro::Task<> show(QWidget *context, AppContext &app, ObservedText &barcode,
                              Callbacks callbacks, QPointer<SmartLinkSheet> *shown = nullptr);

    bool isLoading() const;
    bool isLinking() const;
    const QList<SmartSuggestion> &suggestions() const;
    // The rows the list shows now.
    QList<SmartSuggestion> filtered() const;
    // Closes the sheet without calling back.
    void dismiss();

private:
    QCoro::Task<> link(SmartSuggestion suggestion);
    void onBarcodeChanged();
    void rebuildList();
    QWidget *buildHeader();
    QWidget *buildRow(const SmartSuggestion &suggestion);
    void closeSheet();

    AppContext &_app;
    // The caller's holder may go first: the sheet keeps the code it last showed.
    QPointer<ObservedText> _barcode;
    QString _current;
    Callbacks _callbacks;
    SmartLinkProvider *_provider;
    QLabel *_code = nullptr;
    QLineEdit *_search = nullptr;
    QVBoxLayout *_list = nullptr;
    QWidget *_listBox = nullptr;
};

} // namespace corvanta
