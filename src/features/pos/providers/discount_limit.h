#pragma once

#include <QObject>

#include <QCoroTask>

namespace corvanta {

struct AppContext;

// The signed-in user's discount limit in percent for one cart view: the role's limit at once,
// then the user's own once the backend answers (no limit when the answer names none).
class DiscountLimit : public QObject
{
    Q_OBJECT

public:
    DiscountLimit(const AppContext &app, QObject *parent);

    int percent() const { return _percent; }

Q_SIGNALS:
    void changed(int percent);

private:
    QCoro::Task<> load();

    const AppContext &_app;
    int _percent;
};

} // namespace corvanta
