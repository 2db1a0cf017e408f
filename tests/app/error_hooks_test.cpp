/*
 * Checks that exceptions leaving Qt event handlers are reported in the log without their text and
 * do not stop the event loop.
 */
#include "app/error_hooks.h"

#include "support/message_log.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvanta {
namespace {

// Throws from event() on a User event; the exception's text is what the log must not contain.
class ThrowingObject : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("token=secret");
        return QObject::event(event);
    }
};

TEST(ErrorHooks, AnErrorEscapingAHandlerIsReportedWithoutItsTextAndTheProgramGoesOn)
{
    installErrorHooks();
    test::MessageLog log;
    ThrowingObject object;

    QEvent event(QEvent::User);
    // The hooks catch the exception inside the delivery, and the event still counts as handled.
    EXPECT_TRUE(QCoreApplication::sendEvent(&object, &event));

    // Timers and queued calls are events too.
    bool after = false;
    // The first timer throws; the later one can set its flag only if the loop survived that.
    QTimer::singleShot(0, &object, [] { throw std::logic_error("timer"); });
    QTimer::singleShot(5, &object, [&after] { after = true; });
    EXPECT_TRUE(QTest::qWaitFor([&after] { return after; }, 2000));

    int reports = 0;
    for (const QString &message : log.messages())
        reports += message.contains(QStringLiteral("escaped")) ? 1 : 0;
    // One report for the sent event and one for the throwing timer.
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(log.mentions(QStringLiteral("secret")));
}

} // namespace
} // namespace corvanta
