#pragma once

#include "core/services/report_records.h"
#include "core/shop/money_format.h"

#include <QWidget>

namespace corvanta {

class Translator;

// The period's best sellers, in the order received: units sold and takings of each. Shows its own
// loader during every load, also over products already shown.
class TopProductsCard : public QWidget
{
    Q_OBJECT
public:
    TopProductsCard(const Translator &translator, const FormatContext &format,
                    const QList<TopProduct> &topProducts, bool loading, QWidget *parent = nullptr);
};

} // namespace corvanta
