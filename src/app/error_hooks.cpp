#include "app/error_hooks.h"

#include "core/observability/error_description.h"
#include "core/observability/error_reporter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QThread>

namespace corvanta {

namespace {

Q_LOGGING_CATEGORY(lcErrors, "corvanta.errors")

void reportEscaped(const std::exception_ptr &error, const char *receiverClass, int eventType)
{
    const QString context =
        QStringLiteral("event %1 of %2").arg(eventType).arg(QString::fromLatin1(receiverClass));
    qCWarning(lcErrors, "An error escaped the handler of %s: %s", qUtf8Printable(context),
              qUtf8Printable(describeError(error).type));
    ErrorReporter::report(error, context);
}

// The toolkit asks this before delivering any event. On the UI thread it delivers the event
// itself, inside a handler for whatever escapes; elsewhere it leaves the delivery to the toolkit.
bool deliverCatchingErrors(void **data)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return false;
    auto *receiver = static_cast<QObject *>(data[0]);
    auto *event = static_cast<QEvent *>(data[1]);
    auto *result = static_cast<bool *>(data[2]);
    // Taken now: the handler may delete the receiver, and the event, before it throws.
    const char *receiverClass = receiver->metaObject()->className();
    const int eventType = int(event->type());
    try {
        *result = application->notify(receiver, event);
    } catch (...) {
        reportEscaped(std::current_exception(), receiverClass, eventType);
        *result = true;
    }
    return true;
}

} // namespace

void installErrorHooks()
{
    static const bool installed =
        QInternal::registerCallback(QInternal::EventNotifyCallback, deliverCatchingErrors);
    Q_UNUSED(installed);
}

} // namespace corvanta
