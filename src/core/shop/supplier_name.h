#pragma once

#include <QString>

namespace corvanta {

// The name without white space around it and with every run of white space inside (spaces, tabs,
// line breaks) made one space; the case is kept.
QString cleanSupplierName(const QString &name);

// The key under which two supplier names count as the same supplier: cleaned and in lower case.
QString supplierKey(const QString &name);

} // namespace corvanta
