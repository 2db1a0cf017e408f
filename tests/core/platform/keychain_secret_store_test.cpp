#include "core/platform/keychain_secret_store.h"

#include "support/message_log.h"
#include "support/qt_printers.h"

#include <QCoroTask>
#include <QUuid>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// On a machine with a credential store the secret goes there; on one without (as in CI) it is kept
// in memory with one warning. Either way callers see the same values.
TEST(KeychainSecretStore, KeepsTheSecretWhereverItCanAndNeverLogsIt)
{
    const QString secret = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.secret-payload.signature");
    test::MessageLog log;
    KeychainSecretStore store(QStringLiteral("corvanta-test-") + QUuid::createUuid().toString(),
                              QStringLiteral("auth_token"));
    EXPECT_EQ(store.cached(), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(store.read()), std::nullopt);

    QCoro::waitFor(store.write(secret));
    EXPECT_EQ(store.cached(), secret);
    EXPECT_EQ(QCoro::waitFor(store.read()), secret);
    EXPECT_EQ(store.cached(), secret); // reading keeps it for the requests

    QCoro::waitFor(store.write(QStringLiteral("second")));
    EXPECT_EQ(QCoro::waitFor(store.read()), QString("second"));

    QCoro::waitFor(store.remove());
    EXPECT_EQ(store.cached(), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(store.read()), std::nullopt);

    EXPECT_EQ(log.messages().size(), store.isMemoryOnly() ? 1 : 0)
        << log.messages().join('\n').toStdString();
    EXPECT_FALSE(log.mentions(secret));
    EXPECT_FALSE(log.mentions(QStringLiteral("second")));
}

TEST(KeychainSecretStore, AReadThatOverlapsAWriteDoesNotUndoIt)
{
    test::MessageLog quiet;
    KeychainSecretStore store(QStringLiteral("corvanta-test-") + QUuid::createUuid().toString(),
                              QStringLiteral("auth_token"));
    QCoro::Task<std::optional<QString>> reading = store.read();
    QCoro::waitFor(store.write(QStringLiteral("fresh")));
    QCoro::waitFor(std::move(reading));
    EXPECT_EQ(store.cached(), QString("fresh"));
    QCoro::waitFor(store.remove());
}

} // namespace
