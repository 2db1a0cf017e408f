/*
 * Works out a store's cash for one day by handing a fresh tally to each registered source in turn.
 * Only the list of sources is kept between requests, behind a mutex. Sums stay in whole cents and
 * become decimal amounts only in the answer.
 */
#include "demo_cash_drawer.h"

#include <QList>
#include <QMutex>

#include <cmath>

namespace corvanta::fake {

struct CashDrawerState
{
    QMutex mutex;
    QList<CashSource> sources;
};

namespace {

// In the order of the CashFlow values, because breakdown() uses the position as the flow: index 2
// is both "cashCollections" and CashFlow::collections.
constexpr std::array kFlowKeys{"cashSales", "cashOnCredit", "cashCollections", "cashExpenses",
                               "cashPurchases"};

} // namespace

void CashTally::add(CashFlow flow, double amount)
{
    _cents.at(std::size_t(flow)) += std::llround(amount * 100);
}

DemoCashDrawer::DemoCashDrawer()
    : _state(std::make_shared<CashDrawerState>())
{}

void DemoCashDrawer::addSource(CashSource source) const
{
    QMutexLocker lock(&_state->mutex);
    _state->sources.append(std::move(source));
}

CashTally DemoCashDrawer::tally(const QString &storeId, QDate day) const
{
    QList<CashSource> sources;
    {
        // The list is copied so that the sources run unlocked.
        QMutexLocker lock(&_state->mutex);
        sources = _state->sources;
    }
    CashTally tally;
    for (const CashSource &source : std::as_const(sources))
        source(storeId, day, tally);
    return tally;
}

QJsonObject DemoCashDrawer::breakdown(const QString &storeId, QDate day) const
{
    const CashTally sums = tally(storeId, day);
    QJsonObject answer;
    for (std::size_t flow = 0; flow < kFlowKeys.size(); ++flow)
        answer.insert(QLatin1String(kFlowKeys.at(flow)), double(sums.cents(CashFlow(flow))) / 100);
    return answer;
}

double DemoCashDrawer::expectedCash(const QString &storeId, QDate day, double openingFloat) const
{
    const CashTally sums = tally(storeId, day);
    // For example, float 100, sales 50, collections 20, expenses 15.50 and purchases 30 give 10000
    // + 5000 + 2000 - 1550 - 3000 = 12450 cents, so 124.5.
    const qint64 expected = std::llround(openingFloat * 100) + sums.cents(CashFlow::sales) +
                            sums.cents(CashFlow::onCredit) + sums.cents(CashFlow::collections) -
                            sums.cents(CashFlow::expenses) - sums.cents(CashFlow::purchases);
    return double(expected) / 100;
}

} // namespace corvanta::fake
