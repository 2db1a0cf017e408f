#pragma once

#include <QString>

namespace corvanta {

class Translator;

// The wording of a tender code: the translation of "payment." and the code in lower case, or the
// code itself (as sent) when no language has that key. An empty code reads as neither.
QString paymentMethodLabel(const Translator &translator, const QString &method);

} // namespace corvanta
