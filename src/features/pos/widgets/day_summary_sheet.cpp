/*
 * Builds the end-of-day summary and starts what the user picks on it. The widget is filled once,
 * in its constructor, from figures it takes over, and it does not close itself: its buttons emit
 * finished with a Next value, which showDaySummarySheet hands to the modal as its result. That
 * function waits for the result and only then starts the cash count or goes to the report, so
 * neither begins while the summary is still open. Sharing runs beside this path: the message text
 * is emitted first, then the sheet asks to close.
 */
#include "features/pos/widgets/day_summary_sheet.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/platform/whatsapp.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/shop/day_summary.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/window_size.h"
#include "features/pos/widgets/day_close_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Plain text is set because QLabel otherwise guesses the format and would draw a text that looks
// like rich text as markup. The label has no parent here; the layout it is added to gives it one.
QLabel *summaryLabel(const QString &text, int pixelSize, QFont::Weight weight)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// The name is the object name, the style selector and, with "Value" added, the name of the figure.
// The selector needs it: QLabel derives from QFrame, so a rule for QFrame alone would also give
// both labels a background and rounded corners.
QWidget *tile(const QString &name, const QString &caption, const QString &value, QRgb colour)
{
    auto *box = new QFrame;
    box->setObjectName(name);
    QColor fill(colour);
    // The tint lives in the alpha channel alone, so the name below must be HexArgb; the default
    // form drops alpha and would fill the tile with the solid colour.
    fill.setAlphaF(0.08);
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 12px; }")
                           .arg(name, fill.name(QColor::HexArgb)));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    QLabel *label = summaryLabel(caption.toUpper(), 11, QFont::DemiBold);
    label->setProperty("muted", true);
    QLabel *figure = summaryLabel(value, 18, QFont::Bold);
    figure->setObjectName(name + QStringLiteral("Value"));
    figure->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(colour).name()));
    column->addWidget(label);
    column->addWidget(figure);
    return box;
}

// The caller does not await this task, so an exception has to be caught and reported here or it
// would be lost. The context is a QPointer because its window can go before the count starts; app
// is a plain reference and must outlive the count.
QCoro::Task<> countCashAfter(QPointer<QWidget> context, AppContext &app)
{
    try {
        if (context)
            co_await showDayCloseSheet(context, app);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("day summary: count"));
    }
}

} // namespace

// The format is kept by reference and read again by message(), so it must outlive the sheet; the
// translator is used only while building. The figures are moved into _data, so the body has to
// read _data and not the emptied parameter.
DaySummarySheet::DaySummarySheet(const Translator &translator, const FormatContext &format,
                                 DaySummaryData figures, QWidget *parent)
    : QWidget(parent)
    , _format(format)
    , _data(std::move(figures))
{
    setObjectName(QStringLiteral("daySummarySheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(14);

    auto *band = new QFrame;
    band->setObjectName(QStringLiteral("daySummaryBand"));
    // The second rule reaches the labels at any depth in the band, so a label added here turns
    // white without a style of its own.
    band->setStyleSheet(QStringLiteral("QFrame#daySummaryBand { background: %1; border-radius: "
                                       "16px; } QFrame#daySummaryBand QLabel { color: white; }")
                            .arg(QColor(AppColors::indigo600).name()));
    auto *bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(18, 16, 12, 18);
    bandColumn->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new IconView(AppIcons::insights, 24, QColor(AppColors::surface)));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(
        summaryLabel(translator.tr(QStringLiteral("daySummary.title")), 18, QFont::Bold));
    QLabel *date = summaryLabel(formatShopDateOnly(_data.date, format.language), 13, QFont::Normal);
    date->setObjectName(QStringLiteral("daySummaryDate"));
    titles->addWidget(date);
    top->addLayout(titles, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("daySummaryClose"));
    close->setAccessibleName(translator.tr(QStringLiteral("common.close")));
    close->setToolTip(translator.tr(QStringLiteral("common.close")));
    close->setIcon(IconView::toIcon(AppIcons::close, 18, QColor(AppColors::surface)));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] { Q_EMIT finished(Next::none); });
    top->addWidget(close, 0, Qt::AlignTop);
    bandColumn->addLayout(top);
    QLabel *sales =
        summaryLabel(translator.tr(QStringLiteral("daySummary.sales")).toUpper() + u' ' +
                         translator.trParams(QStringLiteral("pos.todaySaleCount"),
                                             {{QStringLiteral("count"),
                                               formatNumber(double(_data.saleCount), format)}}),
                     12, QFont::DemiBold);
    sales->setObjectName(QStringLiteral("daySummarySales"));
    bandColumn->addWidget(sales);
    QLabel *revenue = summaryLabel(formatTotal(_data.revenue, format), 32, QFont::ExtraBold);
    revenue->setObjectName(QStringLiteral("daySummaryRevenue"));
    bandColumn->addWidget(revenue);
    column->addWidget(band);

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    // A profit of exactly 0 still takes the emerald colour; only a loss, such as -1, turns the
    // tile rose.
    tiles->addWidget(tile(QStringLiteral("daySummaryProfit"),
                          translator.tr(QStringLiteral("reports.netProfit")),
                          formatTotal(_data.profit, format),
                          _data.profit >= 0 ? AppColors::emerald600 : AppColors::rose500),
                     1);
    tiles->addWidget(tile(QStringLiteral("daySummaryDue"),
                          translator.tr(QStringLiteral("pos.todayBaki")),
                          formatTotal(_data.due, format), AppColors::amber),
                     1);
    column->addLayout(tiles);
    // The profit tile cannot cover takings whose profit is unknown, so their amount is stated
    // below it. At 0 the note is not created at all, and a lookup by its object name finds
    // nothing.
    if (_data.untrackedRevenue > 0) {
        QLabel *note =
            summaryLabel(translator.trParams(QStringLiteral("reports.profitUnknownOn"),
                                             {{QStringLiteral("amount"),
                                               formatTotal(_data.untrackedRevenue, format)}}),
                         12, QFont::Normal);
        note->setObjectName(QStringLiteral("daySummaryUntracked"));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(AppColors::warning).name()));
        column->addWidget(note);
    }

    auto *share = new QPushButton(translator.tr(QStringLiteral("payment.sendWhatsApp")));
    share->setObjectName(QStringLiteral("daySummaryShare"));
    share->setIcon(IconView::toIcon(AppIcons::send, 18, QColor(AppColors::surface)));
    // The order matters: finished closes the modal, and that modal is also the context of the
    // shareRequested connection, so the message has to go out first.
    connect(share, &QPushButton::clicked, this, [this] {
        Q_EMIT shareRequested(message());
        Q_EMIT finished(Next::none);
    });
    column->addWidget(share);
    auto *pair = new QHBoxLayout;
    pair->setSpacing(10);
    auto *count = new QPushButton(translator.tr(QStringLiteral("dayClose.title")));
    count->setObjectName(QStringLiteral("daySummaryCountCash"));
    count->setProperty("variant", QStringLiteral("outlined"));
    connect(count, &QPushButton::clicked, this, [this] { Q_EMIT finished(Next::countCash); });
    auto *report = new QPushButton(translator.tr(QStringLiteral("daySummary.viewReport")));
    report->setObjectName(QStringLiteral("daySummaryReport"));
    report->setProperty("variant", QStringLiteral("outlined"));
    connect(report, &QPushButton::clicked, this, [this] { Q_EMIT finished(Next::viewReport); });
    pair->addWidget(count, 1);
    pair->addWidget(report, 1);
    column->addLayout(pair);
    auto *done = new QPushButton(translator.tr(QStringLiteral("daySummary.done")));
    done->setObjectName(QStringLiteral("daySummaryDone"));
    done->setProperty("variant", QStringLiteral("text"));
    connect(done, &QPushButton::clicked, this, [this] { Q_EMIT finished(Next::none); });
    column->addWidget(done);
}

// Works from the stored figures and the shop date in _data, so the text matches what the sheet
// shows even if it is asked for after midnight. The designated initialisers must stay in the order
// in which the struct declares its fields.
QString DaySummarySheet::message() const
{
    const DaySummaryFigures figures{.salesCount = _data.saleCount,
                                    .salesTotal = _data.revenue,
                                    .profit = _data.profit,
                                    .due = _data.due,
                                    .quickSalesWithoutProfit = _data.untrackedRevenue};
    return daySummaryMessage(formatShopDateOnly(_data.date, _format.language), _data.storeName,
                             figures, _format);
}

// Completes with the summary, not with what follows it. The app and the router are held across the
// wait and must outlive it, while the context may go in the meantime and is watched through a
// QPointer.
QCoro::Task<> showDaySummarySheet(QWidget *context, AppContext &app, Router *router,
                                  DaySummaryData data)
{
    auto *sheet =
        new ModalSheet(context, {.dialogFrom = Breakpoints::medium, .dialogMaxWidth = 400});
    sheet->setObjectName(QStringLiteral("daySummaryModal"));
    // Copied before data is moved into the widget below; reading data.country after that would
    // read a moved-from value.
    const std::optional<QString> country = data.country;
    auto *summary = new DaySummarySheet(*app.translator, *app.format, std::move(data));
    // With the modal as context the connection ends with it. The country is captured by value, so
    // the handler does not lean on this function's locals.
    QObject::connect(summary, &DaySummarySheet::shareRequested, sheet,
                     [&app, country](const QString &message) {
                         // A chat that cannot be opened is not worth a message at closing time.
                         openWhatsApp(app.urlLauncher, country, message);
                     });
    QObject::connect(summary, &DaySummarySheet::finished, sheet,
                     [sheet](DaySummarySheet::Next next) { sheet->closeWith(int(next)); });
    sheet->setBody(summary);
    QPointer<QWidget> owner(context);
    // Asked for before open(), so the wait is in place before the user can close the sheet.
    QCoro::Task<QVariant> closed = sheet->result();
    sheet->open();
    const QVariant chosen = co_await std::move(closed);
    // Next travels as an int: none is 0, countCash 1 and viewReport 2. A result without a value is
    // read as 0 and so means no further step, which is why none must stay the first enumerator.
    const auto next = DaySummarySheet::Next(chosen.isValid() ? chosen.toInt() : 0);
    // The count is started but not awaited, so whoever awaits this function goes on as soon as the
    // summary has closed, while the count sheet may still be open. The report needs both a router
    // and a context that is still alive; without either, nothing happens.
    if (next == DaySummarySheet::Next::countCash)
        countCashAfter(owner, app);
    else if (next == DaySummarySheet::Next::viewReport && router && owner)
        ReturnToNavigation::goWithReturn(*router, u"/reports?period=today");
}

} // namespace corvanta
