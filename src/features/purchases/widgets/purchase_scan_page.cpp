/*
 * Shows the form's product lines as rows of a scan session, with the grand total in a footer. The
 * form is the only store of quantities: a row's buttons and field write to it through their
 * callbacks, its change signal leads to follow(), and follow() builds the rows and the total anew.
 * Scanned codes and closing go straight to the caller's actions. The footer and the session must
 * both exist before follow() runs, as it writes to both.
 */
#include "features/purchases/widgets/purchase_scan_page.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/scanner/scan_session_page.h"
#include "features/purchases/providers/purchase_new_provider.h"
#include "features/purchases/utils/purchase_amounts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

// The actions parameter is moved into the member, so the body has to read _actions and never the
// emptied parameter. The app and the form are held by reference and must outlive the page.
PurchaseScanPage::PurchaseScanPage(AppContext &app, PurchaseNewProvider &form, Actions actions,
                                   bool paused, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _form(form)
    , _actions(std::move(actions))
{
    setObjectName(QStringLiteral("purchaseScanPage"));
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    // Building the footer also sets _total, and the session takes the finished footer in its
    // constructor, so this comes first.
    QWidget *footer = buildFooter();
    _session =
        new ScanSessionPage(app,
                            {.title = app.translator->tr(QStringLiteral("scan.sessionTitle")),
                             .onDetect = _actions.onDetect,
                             .onClose = _actions.onClose,
                             .paused = paused},
                            items(), footer);
    fill->addWidget(_session);
    connect(&_form, &PurchaseNewProvider::changed, this, &PurchaseScanPage::follow);
    // The signal only tells of later changes, so the total is filled in by hand once.
    follow();
}

void PurchaseScanPage::setPaused(bool paused)
{
    _session->setPaused(paused);
}

QList<ScanSessionItem> PurchaseScanPage::items() const
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const QString costCaption = translator.tr(QStringLiteral("purchases.unitCost"));
    PurchaseNewProvider *form = &_form;
    QList<ScanSessionItem> rows;
    for (const PurchaseFormLine &line : _form.lines()) {
        // A line without a product has nothing to show yet and gets no row, so a row's position
        // can differ from its line's position in the form.
        if (line.productId.isEmpty())
            continue;
        // The callbacks run long after this loop, when the lines may have changed, so they keep
        // the serial and look the line up through the form instead of holding on to the line.
        const int serial = line.serial;
        const double quantity = toQuantity(parseDecimal(line.quantityText));
        ScanSessionItem row{
            .id = QString::number(serial),
            .title = line.productName,
            .subtitle = costCaption + u' ' + formatMoney(parseDecimal(line.unitCostText), format),
            .amountText =
                quantity > 0 ? std::optional(formatMoney(line.lineTotal(), format)) : std::nullopt,
            .quantity = quantity,
            .quantityText = line.quantityText,
            .onIncrease =
                [form, serial, quantity] {
                    // The step starts from the quantity captured when the row was built. That
                    // stays right because follow() replaces the rows, and their captures with
                    // them, whenever the form changes.
                    form->setQuantityText(serial, formatJsNumber(toQuantity(quantity + 1)));
                },
            .quantityController =
                [form, serial](const QString &text) { form->setQuantityText(serial, text); }};
        // Below one the line's quantity is cleared rather than made 0 or less.
        if (quantity > 0)
            row.onDecrease = [form, serial, quantity] {
                // From 2 the step gives 1, and from 1 it gives an empty text. A row whose quantity
                // is not above 0 gets no decrease callback at all.
                form->setQuantityText(
                    serial, quantity > 1 ? formatJsNumber(toQuantity(quantity - 1)) : QString());
            };
        rows.append(std::move(row));
    }
    return rows;
}

QWidget *PurchaseScanPage::buildFooter()
{
    const Translator &translator = *_app.translator;
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *totals = new QVBoxLayout;
    totals->setSpacing(0);
    totals->addWidget(plainLabel(translator.tr(QStringLiteral("purchases.grandTotal")).toUpper(),
                                 QStringLiteral("purchaseScanTotalCaption")));
    _total = new ElidedLabel;
    _total->setObjectName(QStringLiteral("purchaseScanTotal"));
    totals->addWidget(_total);
    row->addLayout(totals, 1);
    row->addWidget(
        scanDoneButton(translator, QStringLiteral("purchaseScanDone"), _actions.onClose));
    return footer;
}

// Runs on each change of the form, including one that a row's own callback has made, so it must
// not write to the form itself.
void PurchaseScanPage::follow()
{
    _total->setText(formatTotal(_form.grandTotal(), *_app.format));
    _session->setItems(items());
}

} // namespace corvanta
