#pragma once

#include <QFrame>

#include <functional>
#include <optional>

class QLabel;

namespace corvanta {

struct AppContext;
class Translator;

// Tells how many records still wait in the outbox and lets the user send them at once. It shows
// nothing until a number above 0 arrives, and goes away by itself when the number falls to 0.
class PendingSyncNotice : public QFrame
{
    Q_OBJECT
public:
    // `sendNow` drains the outbox; without it the button does nothing.
    PendingSyncNotice(const Translator &translator, std::function<void()> sendNow,
                      QWidget *parent = nullptr);

    // The notice of a list screen: it follows the application's pending count, and its button
    // asks the application's sync engine to send now.
    static PendingSyncNotice *following(AppContext &app);

public Q_SLOTS:
    // The live number of pending outbox rows of every kind; none while unknown.
    void setPendingCount(std::optional<int> count);

private:
    const Translator &_translator;
    std::function<void()> _sendNow;
    QLabel *_title;
};

} // namespace corvanta
