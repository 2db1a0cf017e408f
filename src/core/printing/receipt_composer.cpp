/*
 * Lays a sale out as a receipt by calling a ReceiptPainter from top to bottom: heading, items,
 * totals, payment and footer. The painter places each text below the one before, so the order of
 * the calls is the order on paper. Amounts and totals come from the receipt data as they are,
 * apart from the amount of an item, which is multiplied out here. Fixed texts come from the
 * translator, and the language code sets the direction and the number format.
 */
#include "core/printing/receipt_composer.h"

#include "core/i18n/translator.h"
#include "core/printing/pdf_fonts.h"
#include "core/shop/money_format.h"
#include "domain/quantity.h"

namespace corvanta {

namespace {

using enum ReceiptTextStyle;

const QString kDoubleRule = QString(ReceiptPainter::kColumns, u'=');
const QString kSingleRule = QString(ReceiptPainter::kColumns, u'-');

bool hasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// Keeps references to the data and the wording, so both must outlive it. compose() moves the
// painter out, which makes each composer good for a single receipt.
class ReceiptComposer
{
public:
    ReceiptComposer(const ReceiptData &data, const QString &languageCode,
                    const ReceiptWording &wording)
        : _data(data)
        , _wording(wording)
        , _format{languageCode, wording.currency}
        , _painter(isRtlLanguage(languageCode) ? Qt::RightToLeft : Qt::LeftToRight)
    {}

    ReceiptPainter compose()
    {
        header();
        for (const ReceiptItem &item : _data.items)
            itemLines(item);
        totals();
        payment();
        footer();
        return std::move(_painter);
    }

private:
    QString tr(const char *key) const { return _wording.translator.tr(QLatin1String(key)); }
    QString money(double amount) const { return formatMoney(amount, _format); }
    // The rate is formatted with "en" whatever the receipt's language, unlike the amounts.
    QString rateText(double rate) const { return formatNumber(rate, u"en", _format.currency); }

    void header()
    {
        _painter.centered(_data.shopName, bold);
        if (hasText(_data.shopAddress))
            _painter.centered(*_data.shopAddress, normal);
        if (hasText(_data.shopPhone))
            _painter.centered(tr("common.tel") + u": " + *_data.shopPhone, normal);
        if (_data.taxMode != TaxMode::none && hasText(_data.taxId))
            _painter.centered(_data.taxIdLabel.value_or(QString()) + u": " + *_data.taxId, normal);
        _painter.centered(kDoubleRule, normal);
        _painter.gap(6);
        _painter.left(tr("sales.receipt") + u": " + _data.receiptNumber, normal);
        _painter.left(tr("sales.date") + u": " + _data.dateText, normal);
        _painter.left(kSingleRule, normal);
        _painter.gap(4);
    }

    void itemLines(const ReceiptItem &item)
    {
        _painter.left(item.name, normal);
        // Loose goods are sold to the gram: the quantity keeps all three decimals of the cart, so
        // that quantity times price gives the printed amount.
        QList<ReceiptSpan> label = {
            {u"  " + formatJsNumber(roundQuantity(item.quantity)) + u" x ", normal}};
        // The old price is a span of its own so that only it is struck through. For 2 units at 4
        // instead of 5, the label holds "2 x", a struck 5 and a plain 4, and the row's value is 8.
        // The space between the prices belongs to the plain span, which keeps the line off it.
        if (item.originalUnitPrice && *item.originalUnitPrice > item.unitPrice) {
            label.append({money(*item.originalUnitPrice), struck});
            label.append({u' ' + money(item.unitPrice), normal});
        } else {
            label.first().text += money(item.unitPrice);
        }
        _painter.rowSpans(label, money(item.quantity * item.unitPrice), normal);
    }

    // Prints one row for each tax line. The key picks the wording, which is filled with the shop's
    // tax label and the line's rate.
    void taxRows(const char *key)
    {
        for (const TaxBreakdownRow &line : _data.taxLines) {
            const QString label = _wording.translator.trParams(
                QLatin1String(key), {{QStringLiteral("label"), _data.taxLabel.value_or(QString())},
                                     {QStringLiteral("rate"), rateText(line.rate)}});
            _painter.row(label, money(line.tax), normal);
        }
    }

    void totals()
    {
        _painter.gap(4);
        _painter.left(kSingleRule, normal);
        _painter.row(tr("receipt.subtotal"), formatTotal(_data.subtotal, _format), normal);
        if (_data.discount > 0)
            _painter.row(tr("receipt.discount"), u'-' + money(_data.discount), normal);
        // Exclusive tax is listed above the total because it is part of the sum leading there.
        // Inclusive tax already sits inside the prices, so it follows the total as a note. With
        // TaxMode::none neither block prints.
        if (_data.taxMode == TaxMode::exclusive)
            taxRows("receipt.tax");
        _painter.left(kDoubleRule, normal);
        _painter.row(tr("receipt.total"), formatTotal(_data.total, _format), bold);
        _painter.left(kDoubleRule, normal);
        if (_data.taxMode == TaxMode::inclusive)
            taxRows("receipt.taxIncluded");
    }

    void payment()
    {
        _painter.gap(4);
        _painter.row(tr("receipt.payment"), _data.paymentMethod, normal);
        // Cash received decides whether both cash rows appear; change without it is not printed.
        if (_data.cashReceived) {
            _painter.row(tr("receipt.received"), money(*_data.cashReceived), normal);
            _painter.row(tr("receipt.change"), money(_data.change.value_or(0)), normal);
        }
    }

    void footer()
    {
        _painter.gap(10);
        _painter.centered(kSingleRule, normal);
        _painter.centered(tr("receipt.footer"), normal);
        _painter.gap(8);
        // Encodes the same number the heading prints. When it cannot be encoded, the painter
        // leaves out the bars and their caption.
        _painter.barcode(_data.receiptNumber, normal);
    }

    const ReceiptData &_data;
    const ReceiptWording &_wording;
    FormatContext _format;
    ReceiptPainter _painter;
};

} // namespace

ReceiptPainter composeReceipt(const ReceiptData &data, const QString &languageCode,
                              const ReceiptWording &wording)
{
    // The composer lives only for this statement, so data and wording need not outlive the call.
    return ReceiptComposer(data, languageCode, wording).compose();
}

} // namespace corvanta
