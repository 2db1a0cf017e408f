/*
 * Holds the till's highlight, pending multiplier, selected line and quantity draft, and announces
 * changes through one signal that does not say what changed, so listeners read the getters again.
 * A draft belongs to one line: entering the cart or selecting a line drops it. The static helpers
 * judge text without touching this state.
 */
#include "features/pos/widgets/pos_keyboard.h"

#include <QRegularExpression>

namespace corvanta {

void PosKeyboard::setHighlightProductId(const std::optional<QString> &productId)
{
    if (productId == _highlightProductId)
        return;
    _highlightProductId = productId;
    Q_EMIT changed();
}

void PosKeyboard::setPendingQty(const std::optional<double> &quantity)
{
    if (quantity == _pendingQty)
        return;
    _pendingQty = quantity;
    Q_EMIT changed();
}

void PosKeyboard::setDraft(const std::optional<QString> &draft)
{
    if (draft == _draft)
        return;
    _draft = draft;
    Q_EMIT changed();
}

// The highlight and the pending multiplier survive, since they belong to the search side.
void PosKeyboard::leaveCart()
{
    if (!_inCart && !_lineId && !_draft)
        return;
    _inCart = false;
    _lineId.reset();
    _draft.reset();
    Q_EMIT changed();
}

void PosKeyboard::enterCart(const QString &lineId)
{
    _inCart = true;
    _lineId = lineId;
    _draft.reset();
    Q_EMIT changed();
}

void PosKeyboard::selectLine(const QString &lineId)
{
    _lineId = lineId;
    _draft.reset();
    Q_EMIT changed();
}

// The multiplier is cleared before the signal, so a listener that reads pendingQty() already finds
// none.
std::optional<double> PosKeyboard::takePendingQty()
{
    const std::optional<double> taken = std::exchange(_pendingQty, std::nullopt);
    if (taken)
        Q_EMIT changed();
    return taken;
}

std::optional<QString> PosKeyboard::draftFor(const QString &lineId) const
{
    if (_inCart && _lineId == lineId)
        return _draft;
    return std::nullopt;
}

QString PosKeyboard::nextDraft(const std::optional<QString> &draft, const QString &key)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d*(\\.\\d{0,3})?$"));
    QString old = draft.value_or(QString());
    QString candidate = old + key;
    if (!pattern.match(candidate).hasMatch())
        return old;
    // A lone "." is no number yet, but keeping it lets ".5" be typed.
    if (candidate == QLatin1String("."))
        return candidate;
    bool readable = false;
    const double value = candidate.toDouble(&readable);
    // From "1000", the key "1" would give 10001 and is refused, while "0" gives exactly 10000 and
    // is kept.
    return (readable ? value : 0) > kMaxQuantity ? old : candidate;
}

std::optional<double> PosKeyboard::multiplierOf(const QString &text)
{
    static const QRegularExpression plainNumber(QStringLiteral("^\\d+(\\.\\d+)?$"));
    if (!plainNumber.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

} // namespace corvanta
