/*
 * Reads and writes one secret through asynchronous keychain jobs, with a copy in memory. write()
 * and remove() both go through store(), which changes the copy and then awaits a job; read()
 * refreshes the copy from the credential store. run() drives each job and, when one fails,
 * switches the object to memory for good, after which no new job is made. The object may be
 * destroyed during an await, so code that needs its members afterwards checks a QPointer first.
 */
#include "core/platform/keychain_secret_store.h"

#include "core/platform/delete_later.h"

#include <QPointer>

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

namespace corvanta {

namespace {

// A job may only be deleted once control has left its signal emission.
template <typename JobType>
std::unique_ptr<JobType, DeleteLater> makeJob(const QString &service, const QString &key)
{
    std::unique_ptr<JobType, DeleteLater> job(new JobType(service));
    // The unique_ptr owns the job, so it must not also delete itself on finishing.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, QString key, QObject *parent)
    : QObject(parent)
    , _service(std::move(service))
    , _key(std::move(key))
{}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read()
{
    // Copies: QCoro moves from a member named in co_return, which would empty the cache.
    if (_memoryOnly) {
        std::optional<QString> value = _value;
        co_return value;
    }
    QPointer self(this);
    // If a write raises the count from 3 to 4 while this read waits, the job's answer is stale and
    // the cached value is returned instead.
    const quint64 generation = _generation;
    const auto job = makeJob<QKeychain::ReadPasswordJob>(_service, _key);
    const bool answered = co_await run(*job);
    if (!self || !answered || generation != _generation)
        co_return self ? _value : std::nullopt;
    if (job->error() == QKeychain::EntryNotFound)
        _value.reset();
    else
        _value = job->textData();
    std::optional<QString> value = _value;
    co_return value;
}

QCoro::Task<> KeychainSecretStore::write(QString value)
{
    return store(std::move(value));
}

QCoro::Task<> KeychainSecretStore::remove()
{
    return store(std::nullopt);
}

QCoro::Task<> KeychainSecretStore::store(std::optional<QString> value)
{
    // Memory first: requests sent while the credential store works already see the new value.
    _value = value;
    ++_generation;
    if (_memoryOnly)
        co_return;
    if (value) {
        const auto job = makeJob<QKeychain::WritePasswordJob>(_service, _key);
        job->setTextData(*value);
        co_await run(*job);
    } else {
        const auto job = makeJob<QKeychain::DeletePasswordJob>(_service, _key);
        co_await run(*job);
    }
}

QCoro::Task<bool> KeychainSecretStore::run(QKeychain::Job &job)
{
    QPointer self(this);
    // Made before start(), so the wait is already listening when the job finishes.
    auto finished = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await std::move(finished);
    const QKeychain::Error error = job.error();
    // A missing entry is a normal answer: an empty read, or a removal with nothing to remove.
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
        co_return true;
    if (self)
        fallBackToMemory(job.errorString());
    co_return false;
}

void KeychainSecretStore::fallBackToMemory(const QString &reason)
{
    // Jobs that overlap can fail one after another; only the first logs.
    if (_memoryOnly)
        return;
    _memoryOnly = true;
    qWarning("Your sign-in will not be remembered after Corvanta closes: no system credential "
             "store answered (%s). To stay signed in between runs, start and unlock a Secret "
             "Service keyring (such as GNOME Keyring or KWallet) before starting Corvanta.",
             qUtf8Printable(reason));
}

} // namespace corvanta
