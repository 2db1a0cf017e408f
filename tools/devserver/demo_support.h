#pragma once

#include <QDateTime>
#include <QJsonObject>

#include <memory>

namespace corvanta::fake {

class FakeBackend;
struct SupportDesk;

// The demo organisation's support tickets with their threads and photos, kept in memory: the
// list, one thread (reading it clears the unread mark), new tickets, replies, closing, and photo
// uploads that a ticket or reply takes over or that are discarded unsent. Photos are served back
// from the backend's own address.
class DemoSupport
{
public:
    // The demo threads are dated relative to `now`.
    explicit DemoSupport(const QDateTime &now = QDateTime::currentDateTimeUtc());
    ~DemoSupport();

    void install(FakeBackend &backend) const;
    // Every ticket and photo the desk holds, and the same put back.
    QJsonObject state() const;
    void restore(const QJsonObject &saved) const;

private:
    std::shared_ptr<SupportDesk> _desk;
};

} // namespace corvanta::fake
