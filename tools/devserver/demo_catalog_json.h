/*
 * Turns JSON values into reply bytes, reads the body and store id out of a request, and makes the
 * refusal for a product that is not found.
 */
#pragma once

#include "fake_backend/fake_http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvanta::fake {

inline QByteArray jsonBytesOf(const QJsonValue &value)
{
    // Takes an array or an object; any other value comes out as {}.
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

inline QJsonObject bodyObjectOf(const RecordedRequest &request)
{
    // A body that does not parse, or is not an object, gives an empty object, so its fields read
    // as missing.
    return QJsonDocument::fromJson(request.body).object();
}

inline QString storeIdOf(const RecordedRequest &request)
{
    return QString::fromUtf8(request.header("x-store-id").value_or(QByteArray()));
}

inline FakeResponse productNotFound()
{
    return FakeResponse::error(404, QStringLiteral("PRODUCT_NOT_FOUND"),
                               QStringLiteral("No such product."));
}

} // namespace corvanta::fake
