#pragma once

#include "core/services/report_records.h"
#include "core/shop/money_format.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace corvanta {

class ElidedLabel;
class ReportCardFrame;
class Translator;

// The period's best sellers, in the order received: units sold and takings of each. Shows its own
// loader during every load, also over products already shown. Its lines stay across loads and
// are made again only when their number changes.
class TopProductsCard : public QWidget
{
    Q_OBJECT
public:
    TopProductsCard(const Translator &translator, const FormatContext &format,
                    QWidget *parent = nullptr);

    void setProducts(const QList<TopProduct> &topProducts, bool loading);

private:
    struct Line
    {
        QWidget *widget;
        ElidedLabel *name;
        ElidedLabel *units;
        QLabel *revenue;
    };

    Line makeLine();
    void showLine(const Line &line, const TopProduct &product);

    const Translator &_translator;
    const FormatContext &_format;
    ReportCardFrame *_frame;
    QWidget *_lineBox;
    QVBoxLayout *_lineColumn;
    QWidget *_standIn = nullptr;
    QList<Line> _lines;
};

} // namespace corvanta
