#pragma once

#include <QJsonArray>
#include <QUrl>

namespace corvanta::fake {

class FakeBackend;

// Pictures of some of the demo products, drawn when the server starts and served by the server
// itself, so that the demo shows product pictures without reaching anywhere else.

// The products with the address of their picture under `base` (the backend's own address) for
// those that have one; the others are left as they are.
QJsonArray withDemoPictures(QJsonArray products, const QUrl &base);

// Answers GET "/demo/pictures/<name>.png" with the picture of that name (404 for any other).
void installDemoPictures(FakeBackend &backend);

} // namespace corvanta::fake
