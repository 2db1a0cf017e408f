#pragma once

#include "domain/product.h"

#include <QByteArrayView>

namespace corvanta {

// Reads one product from its JSON text without building the JSON model first. It gives the very
// product that Product::fromJson gives for the decoded text, and fails the same way:
// JsonSyntaxError for a text that is not JSON, MalformedResponseException for one that is not an
// object or holds a field Product::fromJson refuses.
Product productFromJsonText(QByteArrayView text);

} // namespace corvanta
