#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace corvanta {

// One row of a scan session, built by the opener for each update.
struct ScanSessionItem
{
    // Made once for the row and kept while the row stays; it stands in place of the whole
    // quantity stepper.
    std::function<QWidget *()> trailing{};
    // Stable across updates: the row whose quantity rises is found by it.
    QString id;
    QString title;
    QString subtitle;
    // Shown in bold after the subtitle.
    std::optional<QString> amountText;
    double quantity = 0;
    QString quantityText;
    // A missing callback leaves its control disabled.
    std::function<void()> onIncrease{};
    std::function<void()> onDecrease{};
    // The opener's text holder of an inline quantity field: the field shows quantityText and
    // hands it every edit.
    std::function<void(const QString &text)> quantityController{};
    // A typed quantity, above 0 and rounded to 3 places; without it the quantity is text only.
    std::function<void(double quantity)> onSetQuantity{};
};

} // namespace corvanta
