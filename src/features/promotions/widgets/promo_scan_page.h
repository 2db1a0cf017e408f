#pragma once

#include "core/widgets/scanner/scan_session_item.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace corvanta {

class ScanSessionPage;
struct AppContext;

// The promotions' camera scan session on phones: the products scanned in this visit, the most
// recent first, each with how often it was scanned and its promotion price, and a bottom bar
// with done and save. The screen gives it the rows and the state of saving after every change.
class PromoScanPage : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const QString &code)> onDetect;
        std::function<void()> onClose;
        std::function<void()> onSave;
    };

    PromoScanPage(AppContext &app, Actions actions, QList<ScanSessionItem> items,
                  QWidget *parent = nullptr);

    void setItems(QList<ScanSessionItem> items);
    // `canSave`: there are changes and no save runs.
    void showSave(bool canSave, bool saving);

    ScanSessionPage &session() const { return *_session; }

private:
    QWidget *buildFooter();

    AppContext &_app;
    Actions _actions;
    QPushButton *_save = nullptr;
    ScanSessionPage *_session = nullptr;
};

} // namespace corvanta
