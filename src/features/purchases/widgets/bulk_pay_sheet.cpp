#include "features/purchases/widgets/bulk_pay_sheet.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/utils/money_format.h"
#include "core/utils/tenders.h"
#include "features/purchases/widgets/payment_method_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

BulkPaySheet::BulkPaySheet(QWidget *context, AppContext &app, int count, double total)
    : SheetDialog(context, 440)
{
    setObjectName(QStringLiteral("bulkPaySheet"));
    const Translator &translator = *app.translator;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    auto *title = new QLabel(translator.tr(QStringLiteral("purchases.bulkPayTitle")));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    layout->addWidget(title);
    auto *summary = new QLabel(
        translator.trParams(QStringLiteral("purchases.bulkPayBody"),
                            {{QStringLiteral("count"), formatNumber(count, *app.format)},
                             {QStringLiteral("amount"), formatMoney(total, *app.format)}}));
    summary->setObjectName(QStringLiteral("bulkPaySummary"));
    summary->setWordWrap(true);
    layout->addWidget(summary);
    auto *grid = new PaymentMethodGrid(translator, methodsFor(app));
    grid->setSelected(_method);
    connect(grid, &PaymentMethodGrid::chosen, this,
            [this](const QString &code) { _method = code; });
    layout->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(translator.tr(QStringLiteral("common.cancel")));
    cancel->setObjectName(QStringLiteral("bulkPayCancel"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    auto *confirm = new QPushButton(translator.tr(QStringLiteral("purchases.payNow")));
    confirm->setObjectName(QStringLiteral("bulkPayConfirm"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith({}); });
    connect(confirm, &QPushButton::clicked, this, [this] { closeWith(_method); });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(confirm, 1);
    layout->addLayout(buttons);
}

QStringList BulkPaySheet::methodsFor(const AppContext &app)
{
    const std::optional<UserInfo> &user = app.auth->user();
    QStringList codes =
        tendersFor(user ? user->organizationCountry : std::nullopt, TenderContext::purchase);
    // One payment per purchase: a split has nothing to split here.
    codes.removeAll(QStringLiteral("SPLIT"));
    return codes;
}

QCoro::Task<std::optional<QString>> BulkPaySheet::chooseMethod()
{
    const QVariant value = co_await ask();
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

QCoro::Task<std::optional<QString>> showBulkPaySheet(QWidget *context, AppContext &app, int count,
                                                     double total)
{
    auto *sheet = new BulkPaySheet(context, app, count, total);
    const std::optional<QString> method = co_await sheet->chooseMethod();
    co_return method;
}

} // namespace corvanta
