#pragma once

#include "core/services/windows_update.h"

#include <QTimer>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace corvanta {

class Translator;

// The card in the bottom corner that offers a newer Windows build a minute after start and then
// every six hours, and downloads and installs it on request.
class WindowsUpdateBanner : public QWidget
{
    Q_OBJECT

public:
    enum class Phase { hidden, offered, downloading, installing, failed };

    struct Service
    {
        std::function<QCoro::Task<std::optional<WindowsUpdate>>()> check;
        // Ends the program on success; throws on failure.
        std::function<QCoro::Task<>(WindowsUpdate, std::function<void(double)>)> install;
    };

    static constexpr std::chrono::seconds kFirstCheck{60};
    static constexpr std::chrono::seconds kRepeatCheck{21600};

    WindowsUpdateBanner(Service service, const Translator &translator, QWidget *parent = nullptr,
                        std::chrono::milliseconds firstCheck = kFirstCheck,
                        std::chrono::milliseconds repeatCheck = kRepeatCheck);

    Phase phase() const { return _phase; }
    double progress() const { return _progress; }
    const std::optional<WindowsUpdate> &update() const { return _update; }

    QCoro::Task<> check();
    QCoro::Task<> install();
    void dismiss();

private:
    void setPhase(Phase phase);
    void redraw();

    Service _service;
    const Translator &_translator;
    Phase _phase = Phase::hidden;
    std::optional<WindowsUpdate> _update;
    double _progress = 0;
    QTimer _firstCheck;
    QTimer _repeatCheck;

    QLabel *_title;
    QLabel *_subtitle;
    QLabel *_status;
    QLabel *_failed;
    QProgressBar *_bar;
    QPushButton *_later;
    QPushButton *_primary;
};

} // namespace corvanta
