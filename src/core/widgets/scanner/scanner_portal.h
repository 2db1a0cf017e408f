#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace corvanta {

class BarcodeScannerOverlay;
struct AppContext;

// Opens the camera scanner above everything else of the window (the application shell included)
// while its owner says it is open. Where it is placed it takes no room and shows nothing. The
// page follows the open flag one turn of the event loop later, so several changes within one
// turn end in the last. Closing deletes the page and with it its camera; opening builds it anew.
class ScannerPortal : public QWidget
{
    Q_OBJECT

public:
    // The page to show, made for the portal; null shows the default scanner.
    using PageBuilder = std::function<QWidget *()>;

    struct Inputs
    {
        PageBuilder builder;
        bool open = false;
        std::function<void(const QString &code)> onDetect;
        std::function<void()> onClose;
        bool paused = false;
    };

    ScannerPortal(AppContext &app, QWidget *parent);
    ~ScannerPortal() override;

    void setInputs(Inputs inputs);

    // The page while it is shown; null while closed.
    QWidget *page() const { return _page; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    void showPage();
    void placePage();
    void passInputs();

    AppContext &_app;
    Inputs _inputs;
    QPointer<QWidget> _page;
    QPointer<BarcodeScannerOverlay> _defaultPage;
    QPointer<QWidget> _window;
};

} // namespace corvanta
