#pragma once

#include <QWidget>

#include <QCoroTask>

#include <functional>

namespace corvanta {

class HomeProvider;
class Router;
class Translator;

// What the quick action tiles open besides routes: the sheets of other areas, present when the
// application provides them. The sheets that record something complete with true when they did.
struct HomeSheets
{
    std::function<QCoro::Task<>(QWidget *context)> dayClose{};
    std::function<QCoro::Task<bool>(QWidget *context)> receivePayment{};
    std::function<QCoro::Task<bool>(QWidget *context)> quickExpense{};
};

// The grid of the day's most frequent jobs, three to a row, the tiles chosen by the user's role.
// `onCountDrawer` opens the day close and reloads the dashboard after it.
class QuickActions : public QWidget
{
    Q_OBJECT
public:
    QuickActions(const Translator &translator, Router &router, HomeProvider &home,
                 const HomeSheets &sheets, std::function<void()> onCountDrawer,
                 QWidget *parent = nullptr);
};

} // namespace corvanta
