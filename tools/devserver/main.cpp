/*
 * Runs the demo backend as a process until SIGINT or SIGTERM arrives. The options are checked
 * first; then the backend starts listening, the shop and the accounts install their routes on it,
 * and only after that are the port file and the summary written. The main thread then sleeps in
 * sigwait while the backend's threads answer. Leaving the try block destroys the backend last, as
 * it was made first. The exit code is 2 for an unusable port or time and 1 for a failure after
 * that.
 */
#include "demo_auth.h"
#include "demo_shop.h"
#include "demo_staff.h"

#include "fake_backend/fake_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSaveFile>

#include <csignal>
#include <cstdio>
#include <memory>
#include <pthread.h>

using namespace corvanta::fake;

namespace {

// Writes the whole port number at once: a script that waits for the file never reads half of it.
bool writePortFile(const QString &path, int port)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a failed step leaves the
    // old file as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(port) + '\n') > 0 &&
           file.commit();
}

// A clock that starts at `start` and runs on with the machine's.
DemoClock clockFrom(const QDateTime &start)
{
    // Elapsed time is added to `start`, so with a start of 14:00:00 a call 90 seconds later gives
    // 14:01:30. Copies of the clock share the one timer and agree.
    auto running = std::make_shared<QElapsedTimer>();
    running->start();
    return DemoClock([start, running] { return start.addMSecs(running->elapsed()); });
}

} // namespace

int main(int argc, char **argv)
{
    // Blocked before any thread starts, so that every thread leaves them to sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask. A stop signal that arrives during start-up stays pending
    // until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("corvanta-devserver");
    QCommandLineParser parser;
    parser.setApplicationDescription("A loopback Corvanta backend with a demo shop.");
    parser.addHelpOption();
    const QCommandLineOption portOption("port", "Listen on this port (default: a free one).", "N",
                                        "0");
    const QCommandLineOption portFileOption("port-file", "Write the chosen port to this file.",
                                            "PATH");
    const QCommandLineOption clockOption(
        "clock",
        "Run as if the time were TIME (ISO 8601, such as 2025-03-05T14:00:00Z), and on from there, "
        "instead of the machine's clock.",
        "TIME");
    parser.addOption(portOption);
    parser.addOption(portFileOption);
    parser.addOption(clockOption);
    parser.process(app);

    bool validPort = false;
    // Text that is no number also yields 0, which would mean a free port, so the flag has to be
    // checked as well.
    const int port = parser.value(portOption).toInt(&validPort);
    if (!validPort || port < 0 || port > 65535) {
        std::fprintf(stderr, "Not a port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    DemoClock clock;
    if (parser.isSet(clockOption)) {
        // A time without a zone is read as local time, which toUTC below converts.
        const QDateTime start = QDateTime::fromString(parser.value(clockOption), Qt::ISODateWithMs);
        if (!start.isValid()) {
            std::fprintf(stderr, "Not a time: %s\n", qPrintable(parser.value(clockOption)));
            return 2;
        }
        clock = clockFrom(start.toUTC());
    }

    try {
        // Throws when the port cannot be bound, for example because it is taken; the catch below
        // then reports it and returns 1.
        FakeBackend backend(port);
        const DemoShop shop(clock);
        shop.install(backend);
        const QString demoPassword = qEnvironmentVariable("CORVANTA_DEMO_PASSWORD", "demo1234");
        const QList<DemoAccount> accounts = demoAccounts(shop.owner(), shop.stores());
        const DemoAuth auth(accounts, demoPassword);
        auth.install(backend);
        // Written after the routes are installed, so whoever waits for the file can send requests
        // at once. The backend is asked for its port because the option may have been 0.
        if (parser.isSet(portFileOption) &&
            !writePortFile(parser.value(portFileOption), backend.port())) {
            std::fprintf(stderr, "Cannot write the port file %s\n",
                         qPrintable(parser.value(portFileOption)));
            return 1;
        }
        const QJsonObject owner = shop.owner();
        std::printf("Corvanta dev server at %s\n", qPrintable(backend.baseUrl().toString()));
        std::printf("Demo shop: %s (%lld stores, %lld products). Accounts, each with the "
                    "password %s:\n",
                    qPrintable(owner.value("organizationName").toString()),
                    static_cast<long long>(shop.stores().size()),
                    static_cast<long long>(shop.products().size()), qPrintable(demoPassword));
        for (const DemoAccount &account : accounts)
            std::printf("  %-13s %s\n", qPrintable(account.user.value("role").toString()),
                        qPrintable(account.user.value("email").toString()));
        std::printf("One-time codes (registration, password reset) are printed here.\n");
        // Output to a pipe or file is buffered, and without this it would stay unseen while the
        // process waits below.
        std::fflush(stdout);

        int received = 0;
        sigwait(&stopSignals, &received);
        std::printf("Stopping\n");
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
