#pragma once

#include "core/widgets/scanner/scan_session_item.h"

#include <QFrame>

#include <functional>

namespace corvanta {

class Translator;

// One item of a scan session: its name, price and amount, and a stepper with the quantity. The
// controls report through `byHand`, which runs the item's own callback after noting that the
// change came from this page.
class ScanSessionRow : public QFrame
{
    Q_OBJECT

public:
    using ByHand = std::function<void(const QString &id, const std::function<void()> &change)>;

    ScanSessionRow(const Translator &translator, const ScanSessionItem &item, const ByHand &byHand,
                   QWidget *parent = nullptr);

    const QString &id() const { return _rowId; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

private:
    QWidget *buildStepper(const Translator &translator, const ScanSessionItem &item,
                          const ByHand &byHand);

    QString _rowId;
    bool _highlighted = false;
};

} // namespace corvanta
