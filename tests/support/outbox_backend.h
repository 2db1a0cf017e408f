#pragma once

#include "fake_backend/fake_backend.h"

#include <QMutex>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace corvanta::test {

// The backend's side of the outbox on a fake backend: POST "/sync", "/stock-purchases" and
// "/expenses" apply a write once per "offlineSyncId", as the real backend does, and answer with
// the write's receipt number, the same one for every resend.
class OutboxBackend
{
public:
    // Decides the answer to the n-th outbox request (from 1) before it is applied: an answer
    // replaces applying the write; none applies it.
    using Script =
        std::function<std::optional<fake::FakeResponse>(int n, const fake::RecordedRequest &)>;

    explicit OutboxBackend(fake::FakeBackend &backend);

    void setScript(Script script);
    // Applies the next `count` writes, then holds each answer back for `hold`, longer than the
    // client waits: the write is on the backend, the client never hears of it.
    void loseAnswers(int count, std::chrono::milliseconds hold);
    // Applies the next `count` writes but answers each with `answer`, as a proxy that puts its
    // own page in place of the backend's answer: the write is on the backend, the client hears
    // something else.
    void replaceAnswers(int count, fake::FakeResponse answer);
    // Answers without a receipt number.
    void omitReceipts(bool omit);

    // Sync ids in the order their writes were first applied.
    QStringList applied() const;
    // Sync ids of every outbox request, resends included.
    QStringList received() const;
    // How many outbox requests carried the sync id.
    qsizetype postsOf(const QString &syncId) const;
    // Store header of the request that applied the write.
    QByteArray storeOf(const QString &syncId) const;
    QString receiptOf(const QString &syncId) const;

private:
    fake::FakeResponse handle(const fake::RecordedRequest &request);

    mutable QMutex _mutex;
    Script _script;
    int _requests = 0;
    int _lose = 0;
    std::chrono::milliseconds _hold{0};
    int _replace = 0;
    fake::FakeResponse _replacement;
    bool _omitReceipts = false;
    QStringList _applied;
    QStringList _received;
    QHash<QString, QString> _receipts;
    QHash<QString, QByteArray> _stores;
};

} // namespace corvanta::test
