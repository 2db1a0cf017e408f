/*
 * Answers three POST routes through one handler that applies a write once per sync id. The setters
 * arm a script or counters, handle uses them up, and the getters report what it noted. One mutex
 * guards all of this, since requests may arrive on other threads than the test's.
 */
#include "support/outbox_backend.h"

#include "domain/json.h"

#include <QThread>

namespace corvanta::test {

OutboxBackend::OutboxBackend(fake::FakeBackend &backend)
{
    for (const char *route : {"/sync", "/stock-purchases", "/expenses"}) {
        // The handler keeps a bare pointer to this object, which must therefore outlive the
        // requests.
        backend.on("POST", QString::fromLatin1(route),
                   [this](const fake::RecordedRequest &request) { return handle(request); });
    }
}

void OutboxBackend::setScript(Script script)
{
    QMutexLocker lock(&_mutex);
    _script = std::move(script);
}

void OutboxBackend::loseAnswers(int count, std::chrono::milliseconds hold)
{
    QMutexLocker lock(&_mutex);
    _lose = count;
    _hold = hold;
}

void OutboxBackend::replaceAnswers(int count, fake::FakeResponse answer)
{
    QMutexLocker lock(&_mutex);
    _replace = count;
    _replacement = std::move(answer);
}

void OutboxBackend::omitReceipts(bool omit)
{
    QMutexLocker lock(&_mutex);
    _omitReceipts = omit;
}

QStringList OutboxBackend::applied() const
{
    QMutexLocker lock(&_mutex);
    return _applied;
}

QStringList OutboxBackend::received() const
{
    QMutexLocker lock(&_mutex);
    return _received;
}

qsizetype OutboxBackend::postsOf(const QString &syncId) const
{
    QMutexLocker lock(&_mutex);
    return _received.count(syncId);
}

QByteArray OutboxBackend::storeOf(const QString &syncId) const
{
    QMutexLocker lock(&_mutex);
    return _stores.value(syncId);
}

QString OutboxBackend::receiptOf(const QString &syncId) const
{
    QMutexLocker lock(&_mutex);
    return _receipts.value(syncId);
}

fake::FakeResponse OutboxBackend::handle(const fake::RecordedRequest &request)
{
    const QString syncId =
        parseJson(request.body).toMap().value(QStringLiteral("offlineSyncId")).toString();
    std::chrono::milliseconds hold{0};
    QByteArray body;
    {
        QMutexLocker lock(&_mutex);
        _received.append(syncId);
        const int n = ++_requests;
        if (_script) {
            // The script runs with the mutex held, and QMutex is not recursive: a script that
            // calls back into this object would deadlock.
            if (auto answer = _script(n, request))
                return *answer;
        }
        if (syncId.isEmpty())
            return fake::FakeResponse::error(422, QStringLiteral("VALIDATION"),
                                             QStringLiteral("offlineSyncId missing"));
        if (!_receipts.contains(syncId)) {
            // The number comes from the count before the append: the first write gets R-1, the
            // second R-2, and a resend of the first gets R-1 again.
            _receipts.insert(syncId, QStringLiteral("R-%1").arg(_applied.size() + 1));
            _stores.insert(syncId, request.header("x-store-id").value_or(QByteArray()));
            _applied.append(syncId);
        }
        // Replacing goes before losing: with both counts at 1, the first request gets the
        // replacement and the second is held. Resends use up the counts too.
        if (_replace > 0) {
            --_replace;
            return _replacement;
        }
        if (_lose > 0) {
            --_lose;
            hold = _hold;
        }
        body = _omitReceipts ? QByteArray("{\"id\":\"x\"}")
                             : "{\"receiptNumber\":\"" + _receipts.value(syncId).toUtf8() + "\"}";
    }
    // The wait comes after the lock is released, so other requests and the getters are not held
    // up.
    if (hold.count() > 0)
        QThread::msleep(static_cast<unsigned long>(hold.count()));
    return fake::FakeResponse::json(body, 201);
}

} // namespace corvanta::test
