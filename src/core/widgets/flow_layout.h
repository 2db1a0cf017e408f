#pragma once

#include <QLayout>
#include <QList>

namespace corvanta {

// Lays items out in rows that wrap at the available width, in reading order.
class FlowLayout : public QLayout
{
    Q_OBJECT
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 8);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(_items.size()); }
    // The last item stands at the end of its row rather than after the others (a card's link
    // after its chips), on a row of its own when it does not fit beside them.
    void setLastAtEnd(bool atEnd) { _lastAtEnd = atEnd; }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items (only when `apply`) and gives the height they take.
    int place(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> _items;
    int _spacing;
    bool _lastAtEnd = false;
};

} // namespace corvanta
