#pragma once

#include <QString>

namespace corvanta {

// The line under a pair of prices that tells the profit per unit, as rich text: the translated
// "product.profitPerUnit" with the amount in bold green where its placeholder stands (after the
// whole text when the translation has none).
QString profitLineHtml(const QString &text, const QString &amount);

// The line under a pair of prices that sell at a loss, as rich text: a red dot and the text.
QString lossLineHtml(const QString &text);

} // namespace corvanta
