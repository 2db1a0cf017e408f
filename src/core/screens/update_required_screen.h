#pragma once

#include <QWidget>

#include <QCoroTask>

#include <functional>

class QPushButton;

namespace corvanta {

// The page that stands in for every other page while this build must be updated first.
class UpdateRequiredScreen : public QWidget
{
    Q_OBJECT

public:
    // `update` is the update action; `exit` closes the program.
    UpdateRequiredScreen(std::function<QCoro::Task<>()> update, std::function<void()> exit,
                         QWidget *parent = nullptr);

    bool isBusy() const { return _busy; }
    QCoro::Task<> handleUpdate();

private:
    std::function<QCoro::Task<>()> _update;
    bool _busy = false;
    QPushButton *_updateButton;
};

} // namespace corvanta
