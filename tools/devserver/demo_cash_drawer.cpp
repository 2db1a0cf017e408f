#include "demo_cash_drawer.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvanta::fake {

struct CashDrawerState
{
    QTimeZone zone;
    DemoCashDrawer::Now now;
    QMutex mutex;
    QHash<QString, CashMovement> movements;
};

namespace {

constexpr std::array kFlowKeys{"cashSales", "cashOnCredit", "cashCollections", "cashExpenses",
                               "cashPurchases"};

qint64 wholeCents(double amount)
{
    return std::llround(amount * 100);
}

// Each flow's whole cents of the store's day, in the order of CashFlow.
std::array<qint64, kFlowKeys.size()> flowsOf(CashDrawerState &state, const QString &storeId,
                                             QDate day)
{
    std::array<qint64, kFlowKeys.size()> sums{};
    QMutexLocker lock(&state.mutex);
    for (const CashMovement &movement : std::as_const(state.movements)) {
        if (movement.storeId == storeId && movement.day == day)
            sums.at(std::size_t(movement.flow)) += wholeCents(movement.amount);
    }
    return sums;
}

} // namespace

DemoCashDrawer::DemoCashDrawer(const QTimeZone &zone, Now now)
    : _state(std::make_shared<CashDrawerState>())
{
    _state->zone = zone;
    _state->now = now ? std::move(now) : Now([] { return QDateTime::currentDateTimeUtc(); });
}

void DemoCashDrawer::note(const CashMovement &movement) const
{
    CashMovement kept = movement;
    if (!kept.day.isValid())
        kept.day = today();
    QMutexLocker lock(&_state->mutex);
    if (wholeCents(kept.amount) == 0)
        _state->movements.remove(kept.id);
    else
        _state->movements.insert(kept.id, kept);
}

CashNote DemoCashDrawer::noter() const
{
    return [drawer = *this](const CashMovement &movement) { drawer.note(movement); };
}

void DemoCashDrawer::noteSale(const QJsonObject &sale) const
{
    const QString method = sale[QLatin1String("paymentMethod")].toString();
    const double total = sale[QLatin1String("total")].toDouble();
    const bool voided = sale[QLatin1String("status")].toString() != QLatin1String("COMPLETED");
    CashMovement movement{
        QStringLiteral("sale:") + sale[QLatin1String("id")].toString(),
        sale[QLatin1String("storeId")].toString(), CashFlow::sales, 0,
        QDateTime::fromString(sale[QLatin1String("createdAt")].toString(), Qt::ISODateWithMs)
            .toTimeZone(_state->zone)
            .date()};
    if (!voided && method == QLatin1String("CASH")) {
        movement.amount = total;
    } else if (!voided && method == QLatin1String("CREDIT")) {
        const double paidNow =
            sale[QLatin1String("paymentDetails")][QLatin1String("cashReceived")].toDouble();
        movement.flow = CashFlow::onCredit;
        movement.amount = std::clamp(paidNow, 0.0, total);
    }
    note(movement);
}

QDate DemoCashDrawer::today() const
{
    return _state->now().toTimeZone(_state->zone).date();
}

QJsonObject DemoCashDrawer::breakdown(const QString &storeId, QDate day) const
{
    const auto sums = flowsOf(*_state, storeId, day);
    QJsonObject answer;
    for (std::size_t flow = 0; flow < kFlowKeys.size(); ++flow)
        answer.insert(QLatin1String(kFlowKeys.at(flow)), double(sums.at(flow)) / 100);
    return answer;
}

double DemoCashDrawer::expectedCash(const QString &storeId, QDate day, double openingFloat) const
{
    const auto sums = flowsOf(*_state, storeId, day);
    const auto sum = [&sums](CashFlow flow) { return sums.at(std::size_t(flow)); };
    const qint64 expected = wholeCents(openingFloat) + sum(CashFlow::sales) +
                            sum(CashFlow::onCredit) + sum(CashFlow::collections) -
                            sum(CashFlow::expenses) - sum(CashFlow::purchases);
    return double(expected) / 100;
}

} // namespace corvanta::fake
