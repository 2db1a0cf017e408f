/*
 * Chooses the backend's base address and checks it before it is used. resolveApiBase asks each
 * source in turn and hands the first address it finds to checkedApiBase, so a bad address from one
 * source throws instead of falling through to the next.
 */
#include "core/network/api_base_address.h"

#include "core/platform/preferences.h"

#include <QHostAddress>

#include <stdexcept>

namespace corvanta {

namespace {

const QString kArgument = QStringLiteral("--api-base");

// The first match wins. An empty address in "--api-base=" still counts as given, so it is refused
// later and not replaced by the environment's.
std::optional<QString> fromArguments(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == kArgument) {
            if (i + 1 == arguments.size())
                throw std::invalid_argument("--api-base needs an address");
            return arguments.at(i + 1);
        }
        if (argument.startsWith(kArgument + QLatin1Char('=')))
            return argument.mid(kArgument.size() + 1);
    }
    return std::nullopt;
}

bool isLoopback(const QString &host)
{
    // Names other than localhost are not looked up: QHostAddress parses literal addresses, and a
    // null one is not loopback.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

} // namespace

QUrl resolveApiBase(const QStringList &arguments, const Preferences &preferences)
{
    if (const auto address = fromArguments(arguments))
        return checkedApiBase(*address);
    if (const QString address = qEnvironmentVariable("CORVANTA_API_BASE"); !address.isEmpty())
        return checkedApiBase(address);
    if (const auto address = preferences.getString(kApiBasePreference);
        address && !address->isEmpty())
        return checkedApiBase(*address);
    throw std::invalid_argument("no backend address: give --api-base URL or set CORVANTA_API_BASE");
}

QUrl checkedApiBase(const QString &address)
{
    // StrictMode refuses a malformed address instead of repairing it.
    QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment() ||
        !(secure || (scheme == QLatin1String("http") && isLoopback(url.host())))) {
        throw std::invalid_argument("refused backend address (https only, http on loopback): " +
                                    address.toStdString());
    }
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    return url;
}

} // namespace corvanta
