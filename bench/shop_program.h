#pragma once

#include "core/platform/plugin_registry.h"
#include "fake_backend/fake_backend.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace corvanta {
class CorvantaApp;
}

namespace corvanta::bench {

// Runs the event loop until `done` holds, at most `timeoutMs`; false when it never did.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 300'000);

// The program as a shop runs it, in this process: started from a saved session against a stand-in
// of the backend whose catalogue feed has nothing new, with an offline catalogue of generated
// products on the device. Each program has its own copy of the files.
class ShopProgram
{
public:
    enum class User { owner, cashier };

    ShopProgram(User user, int products);
    ~ShopProgram();

    // Starts the program: from the host's call into the application until it has shown the
    // first page of the session (the till for a cashier, home for an owner).
    void start();
    // Closes the program, whose files stay for the next start.
    void stop();

    QWidget *root() const { return _root.get(); }
    const QString &preferencesPath() const { return _preferencesPath; }
    const QString &databasePath() const { return _databasePath; }
    CorvantaApp &app() const { return *_app; }
    fake::FakeBackend &backend() { return _backend; }
    template <typename T>
    T *find() const
    {
        return _root ? _root->findChild<T *>() : nullptr;
    }

private:
    const User _user;
    QTemporaryDir _dir;
    QString _preferencesPath;
    QString _databasePath;
    fake::FakeBackend _backend;
    PluginRegistry _plugins;
    std::unique_ptr<QWidget> _root;
    CorvantaApp *_app = nullptr;
};

// The plug-ins the program runs with on the bench: a network that is always there.
void registerShopPlugins(PluginRegistry &plugins);
// Starts the program from its saved files against the backend at `apiBase`: from the host's call
// into the application until it has shown the first page of the session. `plugins` outlive it.
std::unique_ptr<QWidget> startShopProgram(ShopProgram::User user, const QString &preferencesPath,
                                          const QString &databasePath, const QUrl &apiBase,
                                          PluginRegistry &plugins);

// Notes when a frame of a widget that shows what is expected ends: the paint, and the rest of the
// event that made it (the window's update), as the event loop runs it. Times are nanoseconds on
// the watch's own clock.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget *widget);
    ~FrameWatch() override;

    qint64 now() const { return _clock.nsecsElapsed(); }
    // The next paint at which `shows` holds ends the wait.
    void expect(std::function<bool()> shows);
    bool ended() const { return !_shows && _ended >= 0; }
    // When the expected frame ended.
    qint64 endedAt() const { return _ended; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_widget;
    QElapsedTimer _clock;
    std::function<bool()> _shows;
    qint64 _ended = -1;
    quint64 _expectation = 0;
};

} // namespace corvanta::bench
