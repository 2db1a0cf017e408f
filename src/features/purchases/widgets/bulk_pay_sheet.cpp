/*
 * Asks for the payment method of a bulk payment and hands the answer back to a waiting coroutine.
 * The constructor builds the sheet, the grid keeps _method up to date, and the two buttons close
 * the sheet with a value or without one. chooseMethod waits for that value and turns it into an
 * optional, and showBulkPaySheet joins creating and waiting into one call. No payment is made
 * here.
 */
#include "features/purchases/widgets/bulk_pay_sheet.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "features/purchases/widgets/payment_method_grid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace corvanta {

BulkPaySheet::BulkPaySheet(QWidget *context, AppContext &app, int count, double total)
    // A bottom sheet at every width, its drag handle included.
    : SheetDialog(context, {.dialogFrom = std::numeric_limits<int>::max()})
{
    setObjectName(QStringLiteral("bulkPaySheet"));
    const Translator &translator = *app.translator;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(new IconView(AppIcons::payments, 22, QColor(AppColors::emerald600)));
    auto *title = new QLabel(translator.tr(QStringLiteral("purchases.bulkPayTitle")));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    // The title takes the spare width, which keeps the icon at the leading edge.
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);
    layout->addSpacing(4);

    auto *summary = new QFrame;
    summary->setObjectName(QStringLiteral("bulkPayTotals"));
    summary->setProperty("bulkPaySummary", true);
    auto *summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(16, 12, 16, 12);
    summaryColumn->setSpacing(4);
    // The count goes in as formatted text, so its digits follow the same format settings as the
    // total below.
    auto *counted = new QLabel(
        translator.trParams(QStringLiteral("purchases.bulkPayCount"),
                            {{QStringLiteral("count"), formatNumber(count, *app.format)}}));
    counted->setObjectName(QStringLiteral("bulkPayCount"));
    counted->setProperty("muted", true);
    summaryColumn->addWidget(counted);
    auto *amount = new QLabel(formatTotal(total, *app.format));
    amount->setObjectName(QStringLiteral("bulkPaySummary"));
    amount->setProperty("textStyle", QStringLiteral("headlineSmall"));
    amount->setProperty("tone", QStringLiteral("success"));
    summaryColumn->addWidget(amount);
    layout->addWidget(summary);
    layout->addSpacing(8);

    auto *methodCaption =
        new QLabel(translator.tr(QStringLiteral("purchases.paymentMethod")).toUpper());
    methodCaption->setProperty("authFieldLabel", true);
    layout->addWidget(methodCaption);
    auto *grid = new PaymentMethodGrid(translator, methodsFor(app));
    // Marks the current _method in the grid, so what is highlighted and what confirming would
    // return agree before any tap.
    grid->setSelected(_method);
    // Each choice only updates _method; the sheet stays open until a button closes it.
    connect(grid, &PaymentMethodGrid::chosen, this,
            [this](const QString &code) { _method = code; });
    layout->addWidget(grid);
    layout->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(translator.tr(QStringLiteral("common.cancel")));
    cancel->setObjectName(QStringLiteral("bulkPayCancel"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    auto *confirm = new QPushButton(translator.tr(QStringLiteral("purchases.bulkPayConfirm")));
    confirm->setObjectName(QStringLiteral("bulkPayConfirm"));
    confirm->setProperty("tone", QStringLiteral("success"));
    confirm->setMinimumHeight(48);
    cancel->setMinimumHeight(48);
    // Closes with an empty value, which chooseMethod reads as no choice.
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith({}); });
    // Reads _method at the moment of the click, so the last method chosen counts.
    connect(confirm, &QPushButton::clicked, this, [this] { closeWith(_method); });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(confirm, 1);
    layout->addLayout(buttons);
}

// Starts from the tender codes for purchases and removes the one that does not fit here, leaving
// the others in their order.
QStringList BulkPaySheet::methodsFor(const AppContext &app)
{
    QStringList codes = purchaseTenderCodes(app);
    // One payment per purchase: a split has nothing to split here.
    codes.removeAll(QStringLiteral("SPLIT"));
    return codes;
}

QCoro::Task<std::optional<QString>> BulkPaySheet::chooseMethod()
{
    const QVariant value = co_await ask();
    // An invalid value means the sheet was left without confirming. The caller gets nullopt, which
    // stays distinct from a confirmed code, even an empty one.
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

// Creates the sheet and suspends until it is answered. The count and total are shown as they were
// at the call and do not follow later changes to the selection. Neither context nor app is used by
// this function after the wait.
QCoro::Task<std::optional<QString>> showBulkPaySheet(QWidget *context, AppContext &app, int count,
                                                     double total)
{
    auto *sheet = new BulkPaySheet(context, app, count, total);
    const std::optional<QString> method = co_await sheet->chooseMethod();
    co_return method;
}

} // namespace corvanta
