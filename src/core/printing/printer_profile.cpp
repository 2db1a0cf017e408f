/*
 * Turns printer profiles into JSON and back, and checks the network addresses typed for printers.
 * Reading first gathers the fields a profile cannot do without and gives up when one is missing or
 * wrong; only then does it fill in the rest. Roles and transports travel as names, and the same
 * functions that write the names decide which ones are accepted. Address parsing splits off the
 * port and leaves the judgement of the host to isValidHost.
 */
#include "core/printing/printer_profile.h"

#include <QRegularExpression>

#include <algorithm>

namespace corvanta {

namespace {

constexpr int kDefaultPrinterPort = 9100;
constexpr int kMaxHostLength = 253;

// Compares with what printerRoleName writes, so both directions share one spelling. A new role
// needs an entry in this list as well as its own name there.
std::optional<PrinterRole> parsePrinterRole(const QString &name)
{
    for (const PrinterRole role : {PrinterRole::receipt, PrinterRole::label}) {
        if (printerRoleName(role) == name)
            return role;
    }
    return std::nullopt;
}

// A text that is present and not empty.
std::optional<QString> requiredText(const JsonObject &object, QLatin1StringView key)
{
    const JsonValue value = object.value(key);
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// Both bounds are allowed: for the paper width 20 and 120 pass, 121 gives nothing. The check runs
// in 64 bits, so callers can narrow the result to int without losing anything.
std::optional<qint64> integerIn(const JsonValue &value, qint64 low, qint64 high)
{
    if (!value.isInteger() || value.toInteger() < low || value.toInteger() > high)
        return std::nullopt;
    return value.toInteger();
}

std::optional<int> portOf(const QString &text)
{
    // toInt alone would also take a sign or surrounding spaces, such as "+80". The pattern needs
    // at least one digit, so "host:" with nothing after the colon is refused too.
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int port = text.toInt(&ok);
    // A run of digits too long for an int clears ok; 0 and 65536 convert but fall outside the
    // range.
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

QString printerRoleName(PrinterRole role)
{
    return role == PrinterRole::label ? QStringLiteral("label") : QStringLiteral("receipt");
}

JsonObject PrinterProfile::toJson() const
{
    JsonObject json;
    json.insert(QLatin1StringView("id"), id);
    json.insert(QLatin1StringView("name"), name);
    json.insert(QLatin1StringView("role"), printerRoleName(role));
    json.insert(QLatin1StringView("transport"), printerTransportName(transport));
    json.insert(QLatin1StringView("address"), address);
    // Left out when absent, so that reading the profile back gives an absent label again and the
    // two compare equal.
    if (deviceLabel)
        json.insert(QLatin1StringView("deviceLabel"), *deviceLabel);
    json.insert(QLatin1StringView("paperWidthMm"), paperWidthMm);
    json.insert(QLatin1StringView("labelHeightMm"), labelHeightMm);
    json.insert(QLatin1StringView("autoCut"), autoCut);
    json.insert(QLatin1StringView("drawerKick"), drawerKick);
    json.insert(QLatin1StringView("feedLines"), feedLines);
    return json;
}

std::optional<PrinterProfile> PrinterProfile::fromJson(const JsonValue &value)
{
    if (!value.isMap())
        return std::nullopt;
    const JsonObject json = value.toMap();
    const auto id = requiredText(json, QLatin1StringView("id"));
    const auto name = requiredText(json, QLatin1StringView("name"));
    const auto address = requiredText(json, QLatin1StringView("address"));
    const auto role = parsePrinterRole(json.value(QLatin1StringView("role")).toString());
    const auto transport =
        parsePrinterTransport(json.value(QLatin1StringView("transport")).toString());
    const auto paperWidth = integerIn(json.value(QLatin1StringView("paperWidthMm")),
                                      kMinPaperWidthMm, kMaxPaperWidthMm);
    if (!id || !name || !address || !role || !transport || !paperWidth)
        return std::nullopt;

    PrinterProfile profile;
    profile.id = *id;
    profile.name = *name;
    profile.role = *role;
    profile.transport = *transport;
    profile.address = *address;
    profile.paperWidthMm = int(*paperWidth);
    if (const JsonValue label = json.value(QLatin1StringView("deviceLabel")); label.isString())
        profile.deviceLabel = label.toString();
    // A height outside 0 to 300 is dropped, not moved to the nearest bound: 301 becomes 0.
    profile.labelHeightMm =
        int(integerIn(json.value(QLatin1StringView("labelHeightMm")), 0, kMaxLabelHeightMm)
                .value_or(0));
    profile.autoCut = json.value(QLatin1StringView("autoCut")).isTrue();
    profile.drawerKick = json.value(QLatin1StringView("drawerKick")).isTrue();
    // Unlike the label height, this is clamped: 40 becomes 12 and -1 becomes 0. Clamping comes
    // before the cast, so a huge number cannot wrap around.
    if (const JsonValue feed = json.value(QLatin1StringView("feedLines")); feed.isInteger())
        profile.feedLines = int(std::clamp<qint64>(feed.toInteger(), 0, kMaxFeedLines));
    return profile;
}

std::optional<NetworkAddress> parseNetworkAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    NetworkAddress address{trimmed, kDefaultPrinterPort};
    if (const qsizetype colon = trimmed.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        const auto port = portOf(trimmed.mid(colon + 1));
        if (!port)
            return std::nullopt;
        address = {trimmed.left(colon), *port};
    }
    if (!isValidHost(address.host))
        return std::nullopt;
    return address;
}

bool isValidHost(const QString &host)
{
    if (host.isEmpty() || host.size() > kMaxHostLength)
        return false;
    static const QRegularExpression ipv4(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})")));
    if (const auto match = ipv4.match(host); match.hasMatch()) {
        for (int part = 1; part <= 4; ++part) {
            if (match.captured(part).toInt() > 255)
                return false;
        }
        return true;
    }
    // Each label starts and ends with a letter or digit: "till-2.shop" passes, while "-till",
    // "till-" and "a..b" do not.
    static const QRegularExpression hostName(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*")));
    return hostName.match(host).hasMatch();
}

} // namespace corvanta
