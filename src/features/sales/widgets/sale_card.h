#pragma once

#include "domain/sale.h"

#include <QFrame>

#include <functional>

namespace corvanta {

class Translator;
struct FormatContext;

// One recorded sale in the history's grid: its total, receipt number, time, tender and state.
// A voided sale is rose, its total struck through, and the whole card greyed out. Tapping it
// runs `onTap`.
class SaleCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kHeight = 208;

    SaleCard(const Sale &sale, const Translator &translator, const FormatContext &format,
             std::function<void()> onTap, QWidget *parent = nullptr);

    // Whether the card draws this sale as it stands: a card whose sale changed is drawn anew.
    bool shows(const Sale &sale) const;
    void setActive(bool active);

private:
    Sale _sale;
};

} // namespace corvanta
