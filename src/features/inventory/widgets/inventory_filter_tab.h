#pragma once

#include <QAbstractButton>
#include <QColor>

namespace corvanta {

// The colours of a stock filter tab: the fill when chosen; the label and the count pill when not.
struct FilterTabColours
{
    QColor chosenFill;
    QColor label;
    QColor pillText;
    QColor pillFill;
};

// A stock filter tab: an icon, its label and the number of products in a pill of its own. The
// chosen tab is filled in its colour with the icon, label and count in white.
class InventoryFilterTab : public QAbstractButton
{
    Q_OBJECT
public:
    InventoryFilterTab(char16_t icon, FilterTabColours colours, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    void setCount(qint64 count);
    const QString &label() const { return _label; }
    const QString &countText() const { return _count; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int pillWidth() const;

    char16_t _icon;
    FilterTabColours _colours;
    QString _label;
    QString _count;
};

} // namespace corvanta
