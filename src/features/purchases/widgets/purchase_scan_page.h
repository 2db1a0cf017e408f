#pragma once

#include "core/widgets/scanner/scan_session_item.h"

#include <QWidget>

#include <functional>

namespace corvanta {

class ElidedLabel;
class PurchaseNewProvider;
class ScanSessionPage;
struct AppContext;

// The new purchase's camera scanner on narrow windows: a scan session over the lines that have a
// product, in the form's order, each with its unit cost, line total and quantity field, and a
// footer with the grand total and a done button. It follows the form by itself.
class PurchaseScanPage : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const QString &code)> onDetect;
        std::function<void()> onClose;
    };

    PurchaseScanPage(AppContext &app, PurchaseNewProvider &form, Actions actions, bool paused,
                     QWidget *parent = nullptr);

    // Codes are ignored while the link sheet for an unknown code is open.
    void setPaused(bool paused);

    ScanSessionPage &session() const { return *_session; }

private:
    QWidget *buildFooter();
    QList<ScanSessionItem> items() const;
    void follow();

    AppContext &_app;
    PurchaseNewProvider &_form;
    Actions _actions;
    ScanSessionPage *_session = nullptr;
    ElidedLabel *_total = nullptr;
};

} // namespace corvanta
