#pragma once

#include "domain/product.h"

#include <QList>

namespace corvanta::bench {

// A shop's catalogue of `count` products with made-up but realistic names, SKUs and barcodes ("890"
// and ten digits), always the same for the same count.
QList<Product> generatedProducts(int count);

} // namespace corvanta::bench
