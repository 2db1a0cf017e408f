#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace corvanta {

// The till's keyboard state, shared by the product results, the cart lines, the search bar's
// multiplier chip and the discount block: search mode moves a highlight over the products, cart
// mode selects a cart line and types its quantity. Notifies with `changed` only on a real change.
class PosKeyboard : public QObject
{
    Q_OBJECT

public:
    // The highest line quantity and multiplier the keyboard sets.
    static constexpr double kMaxQuantity = 10000;

    using QObject::QObject;

    bool inCart() const { return _inCart; }
    const std::optional<QString> &lineId() const { return _lineId; }
    // None: no draft; the empty text: an open draft with no digits yet.
    const std::optional<QString> &draft() const { return _draft; }
    const std::optional<QString> &highlightProductId() const { return _highlightProductId; }
    const std::optional<double> &pendingQty() const { return _pendingQty; }

    void setHighlightProductId(const std::optional<QString> &productId);
    void setPendingQty(const std::optional<double> &quantity);
    void setDraft(const std::optional<QString> &draft);

    // Back to search mode: no line, no draft.
    void leaveCart();
    void enterCart(const QString &lineId);
    // Selects a line and drops its draft; the mode stays.
    void selectLine(const QString &lineId);
    // The multiplier for the add that takes it; it is spent.
    std::optional<double> takePendingQty();

    // The draft of `lineId` while the keyboard edits that line in cart mode.
    std::optional<QString> draftFor(const QString &lineId) const;

    // The draft after typing `key` ("0" to "9" or "."): at most three decimals and a value of at
    // most kMaxQuantity, else the old draft stays.
    static QString nextDraft(const std::optional<QString> &draft, const QString &key);

    // The value of a search text that "*" takes as a multiplier: a plain number ("25", "1.5");
    // none for any other text. Only a value above 0 and at most kMaxQuantity is set.
    static std::optional<double> multiplierOf(const QString &text);
    static bool isSettableMultiplier(double value) { return value > 0 && value <= kMaxQuantity; }

    // Filled by the discount block while it is shown.
    std::function<void()> onFocusDiscount;
    std::function<void()> onToggleDiscountMode;

Q_SIGNALS:
    void changed();

private:
    bool _inCart = false;
    std::optional<QString> _lineId;
    std::optional<QString> _draft;
    std::optional<QString> _highlightProductId;
    std::optional<double> _pendingQty;
};

} // namespace corvanta
