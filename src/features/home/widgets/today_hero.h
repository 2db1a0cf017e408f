#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace corvanta {

class HomeProvider;
class Router;
class Translator;
struct FormatContext;

// Today's figures of a manager, with the outbox's queued sales added: takings, sales, profit,
// expenses, the seven-day trend and, once the day is past its closing time with sales and not
// closed, the button that counts the drawer.
class TodayHero : public QWidget
{
    Q_OBJECT
public:
    TodayHero(const Translator &translator, const FormatContext &format, Router &router,
              HomeProvider &home, std::function<void()> onCountDrawer, bool compact,
              QWidget *parent = nullptr);

    // Takings as the card shows them: the backend's plus the queued sales; none without a
    // summary.
    static std::optional<double> takings(const HomeProvider &home);
    static qint64 saleCount(const HomeProvider &home);
};

// The light figures of everybody else: today's sale count with the till for a seller, the stock
// alerts with the inventory and a new purchase otherwise.
class TodayHeroLite : public QWidget
{
    Q_OBJECT
public:
    TodayHeroLite(const Translator &translator, const FormatContext &format, Router &router,
                  HomeProvider &home, bool compact, QWidget *parent = nullptr);
};

// Below this window width the today cards take their compact form.
inline constexpr int kTodayWideFrom = 768;

} // namespace corvanta
