#pragma once

#include "core/platform/secret_store.h"

#include <QObject>

namespace QKeychain {
class Job;
}

namespace corvanta {

// Keeps the secret in the operating system's credential store. When no credential store answers,
// the secret lives in memory for the rest of the run and one warning is logged; it is never
// written anywhere in the clear.
class KeychainSecretStore final : public QObject, public SecretStore
{
    Q_OBJECT

public:
    KeychainSecretStore(QString service, QString key, QObject *parent = nullptr);

    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(QString value) override;
    QCoro::Task<> remove() override;
    std::optional<QString> cached() const override { return _value; }

    // True once the credential store failed to answer: the secret is then kept in memory only.
    bool isMemoryOnly() const { return _memoryOnly; }

private:
    QCoro::Task<> store(std::optional<QString> value);
    // Starts the job and waits for it; false when the credential store failed.
    QCoro::Task<bool> run(QKeychain::Job &job);
    void fallBackToMemory(const QString &reason);

    QString _service;
    QString _key;
    std::optional<QString> _value;
    // Counts writes and removals, so that a read that overlaps one does not undo it.
    quint64 _generation = 0;
    bool _memoryOnly = false;
};

} // namespace corvanta
