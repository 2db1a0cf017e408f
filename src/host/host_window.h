#pragma once

#include <QWidget>

namespace corvanta {

// The program's one top-level window, "Corvanta": it places itself, holds the application's root
// view as its only content and ends the program when it is closed.
class HostWindow : public QWidget
{
public:
    HostWindow();

    // Takes the root view, lets it fill the window and gives it the keyboard focus, which it then
    // gets back whenever the window is activated.
    void setContent(QWidget *root);

protected:
    void closeEvent(QCloseEvent *event) override;
#ifdef _WIN32
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
#endif
};

} // namespace corvanta
