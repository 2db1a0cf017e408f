#pragma once

#include "core/keyboard/key_claim_barrier.h"
#include "domain/instant.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QKeyEvent;

namespace corvanta {

class Clock;

// The application-wide keys of the signed-in shell: the palette, the help, the page actions,
// back, and "g" followed by a letter to go to a page. It lives as long as the shell.
class GlobalShortcuts : public QObject
{
    Q_OBJECT

public:
    // How long a lone "g" waits for the letter of its page.
    static constexpr std::chrono::milliseconds kGoWindow{1500};

    struct Hooks
    {
        // The shell's matched location (without query).
        std::function<QString()> location;
        // The wire names of the signed-in user's roles.
        std::function<QStringList()> roles;
        std::function<void(const QString &location)> go;
        // The shell's back algorithm, when no page takes back itself.
        std::function<void()> back;
        std::function<void()> openPalette;
        std::function<void(bool till)> openHelp;
        // While false (the shell is hidden) no key is handled; always handled when unset.
        std::function<bool()> active = nullptr;
    };

    GlobalShortcuts(const Clock &clock, Hooks hooks, QObject *parent = nullptr);
    ~GlobalShortcuts() override;

    // The page that "g" followed by the key goes to for these roles, if any.
    static std::optional<QString> goPathFor(const QString &key, const QStringList &roles);

private:
    bool handle(const QKeyEvent &event);
    bool handleUnmodified(const QKeyEvent &event);
    void openHelp();

    const Clock &_clock;
    Hooks _hooks;
    KeyClaimBarrier::HandlerId _handler;
    std::optional<Instant> _pendingGo;
};

} // namespace corvanta
