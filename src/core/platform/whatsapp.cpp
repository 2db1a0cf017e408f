/*
 * Builds WhatsApp links and the texts sent with them. openWhatsApp() first normalises the phone
 * with the market's dial code, then puts number and message into a link and gives it to the
 * launcher. A phone that cannot be used does not stop this: the link is then built without a
 * number. The two message functions only compose text, with the amount formatted by the given
 * context.
 */
#include "core/platform/whatsapp.h"

#include "core/observability/error_reporter.h"
#include "core/platform/url_launcher.h"
#include "core/shop/markets.h"

#include <QUrl>

namespace corvanta {

namespace {

const QString kWhatsAppLinkBase = QStringLiteral("https://wa.me");

// The shortest international numbers have 8 digits; fewer cannot be dialled from abroad.
constexpr qsizetype kMinInternationalDigits = 8;

std::optional<QString> internationalDigits(const QString &digits)
{
    if (digits.size() < kMinInternationalDigits)
        return std::nullopt;
    return digits;
}

} // namespace

std::optional<QString> toWhatsAppNumber(const std::optional<QString> &phone,
                                        const std::optional<QString> &marketCode)
{
    if (!phone || phone->isEmpty())
        return std::nullopt;
    // Noted before the filter below drops the "+". Only a leading one counts, after any blanks.
    const bool international = phone->trimmed().startsWith(u'+');
    QString digits;
    for (const QChar c : *phone) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    if (digits.isEmpty())
        return std::nullopt;
    // "00" is the international call prefix: what follows already carries its country code.
    if (digits.startsWith(QStringLiteral("00")))
        return internationalDigits(digits.mid(2));
    if (international)
        return internationalDigits(digits);

    // From here on the number has no international mark, so the market decides. Without a known
    // dial code the digits are taken as already international if there are enough of them.
    const Market *market = findMarket(marketCode);
    if (!market || market->dialCode.isEmpty())
        return internationalDigits(digits);
    // The leading 0 is used only inside the country and gives way to the dial code: with 880,
    // "01712-345678" becomes "8801712345678". The "00" case has to be handled earlier, or it would
    // end up here.
    if (digits.startsWith(u'0'))
        return market->dialCode + digits.mid(1);
    // The dial code is already there and must not be added twice: with 880, "8801712345678" stays
    // as it is.
    if (digits.startsWith(market->dialCode))
        return digits;
    // Too short to be a full number without its leading 0, for example a five-digit short code.
    if (digits.size() < kMinInternationalDigits)
        return std::nullopt;
    return market->dialCode + digits;
}

QString whatsappLink(const QString &message, const std::optional<QString> &number)
{
    const QString path = number ? QString::fromLatin1(QUrl::toPercentEncoding(*number)) : QString();
    return kWhatsAppLinkBase + u'/' + path + QStringLiteral("?text=") +
           QString::fromLatin1(QUrl::toPercentEncoding(message));
}

bool openWhatsApp(UrlLauncher *launcher, const std::optional<QString> &marketCode,
                  const QString &message, const std::optional<QString> &phone)
{
    if (!launcher)
        return false;
    // Nothing escapes to the caller: an exception from building or opening the link is reported
    // and becomes false.
    try {
        const QUrl link(whatsappLink(message, toWhatsAppNumber(phone, marketCode)),
                        QUrl::StrictMode);
        return link.isValid() && launcher->openUrl(link);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("openWhatsApp"));
        return false;
    }
}

QString receiptMessage(const FormatContext &format, const QString &receiptNumber,
                       const QString &storeName, double total)
{
    const QString amount = formatTotal(total, format);
    if (format.language == u"bn")
        return storeName + u"\nরসিদ: " + receiptNumber + u"\nমোট: " + amount +
               u"\n\nধন্যবাদ! আবার আসবেন।";
    return storeName + u"\nReceipt: " + receiptNumber + u"\nTotal: " + amount +
           u"\n\nThank you for your purchase!";
}

QString reminderMessage(const QString &customerName, const FormatContext &format,
                        const QString &storeName, double amountDue)
{
    const QString amount = formatTotal(amountDue, format);
    if (format.language == u"bn")
        return u"আসসালামু আলাইকুম " + customerName + u",\n\n" + storeName + u"-এ আপনার বাকি " +
               amount + u"।\n\nসুবিধামতো পরিশোধ করলে ভালো হয়। ধন্যবাদ।";
    return u"Hello " + customerName + u",\n\nYour outstanding balance at " + storeName + u" is " +
           amount + u".\n\nPlease settle it whenever convenient. Thank you.";
}

} // namespace corvanta
