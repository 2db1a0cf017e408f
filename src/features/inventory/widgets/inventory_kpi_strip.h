#pragma once

#include <QWidget>

class QHBoxLayout;

namespace corvanta {

class Translator;

// The inventory's three key figures: products, those needing attention (low or out) and those
// out of stock, the last two with their share of all products.
class InventoryKpiStrip : public QWidget
{
    Q_OBJECT
public:
    explicit InventoryKpiStrip(const Translator &translator, QWidget *parent = nullptr);

    void setFigures(qint64 total, qint64 low, qint64 out);

private:
    const Translator &_translator;
    QHBoxLayout *_row;
};

// `part` of `total` in whole percent, halves away from zero; 0 without products.
qint64 shareOf(qint64 part, qint64 total);

} // namespace corvanta
