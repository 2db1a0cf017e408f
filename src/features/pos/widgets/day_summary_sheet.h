#pragma once

#include "domain/instant.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class Router;
class Translator;
struct AppContext;
struct FormatContext;

// The figures of one shop day as the summary shows them.
struct DaySummaryData
{
    QString storeName;
    // The shop's wall clock when the summary was worked out.
    Instant date{};
    double revenue = 0;
    qint64 saleCount = 0;
    double profit = 0;
    // Takings of quick sales, whose profit is unknown.
    double untrackedRevenue = 0;
    double due = 0;
    std::optional<QString> country{};
};

// The end-of-day summary: takings, sales, profit and what customers owe, with ways on to sharing
// it through WhatsApp, counting the drawer and today's report.
class DaySummarySheet : public QWidget
{
    Q_OBJECT
public:
    enum class Next { none, countCash, viewReport };

    DaySummarySheet(const Translator &translator, const FormatContext &format,
                    DaySummaryData figures, QWidget *parent = nullptr);

    // The shareable text of the summary.
    QString message() const;

Q_SIGNALS:
    // The sheet asks to be closed, then to go on with `next`.
    void finished(corvanta::DaySummarySheet::Next next);
    void shareRequested(const QString &message);

private:
    const FormatContext &_format;
    DaySummaryData _data;
};

// Opens the summary over the window of `context` (a dialog at most 400 wide from 640 logical
// pixels, a bottom sheet below); completes when it closes, however it is closed. What the user
// chose to do next (count the drawer, open today's report) starts once it has closed.
QCoro::Task<> showDaySummarySheet(QWidget *context, AppContext &app, Router *router,
                                  DaySummaryData data);

} // namespace corvanta
