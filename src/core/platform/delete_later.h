#pragma once

#include <QObject>

#include <memory>

namespace corvanta {

// Owns a QObject that may still be inside one of its own signal emissions when its owner lets go.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template <typename T>
using DeleteLaterPtr = std::unique_ptr<T, DeleteLater>;

} // namespace corvanta
