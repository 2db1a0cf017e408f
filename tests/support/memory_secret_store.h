#pragma once

#include "core/platform/secret_store.h"

namespace corvanta::test {

// A secret store that keeps its value in memory and answers at once.
class MemorySecretStore final : public SecretStore
{
public:
    explicit MemorySecretStore(std::optional<QString> value = std::nullopt)
        : _value(std::move(value))
    {}

    QCoro::Task<std::optional<QString>> read() override
    {
        // A copy: QCoro moves from a member named in co_return.
        std::optional<QString> value = _value;
        co_return value;
    }
    QCoro::Task<> write(QString value) override
    {
        _value = std::move(value);
        co_return;
    }
    QCoro::Task<> remove() override
    {
        _value.reset();
        co_return;
    }
    std::optional<QString> cached() const override { return _value; }

private:
    std::optional<QString> _value;
};

} // namespace corvanta::test
