#pragma once

#include <QLayout>

#include <array>

namespace corvanta {

// Two items on one line, the lead at the start and the trail at the far end, while the line has
// room for both at their natural widths; otherwise the trail moves under the lead, at the start.
// The lead takes what width the trail leaves it.
class TrailingOrUnderLayout : public QLayout
{
    Q_OBJECT
public:
    TrailingOrUnderLayout(QWidget *lead, QWidget *trail, int spacing, QWidget *parent = nullptr);
    ~TrailingOrUnderLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect &rect) override;

    // Whether the trail stands beside the lead at `width`.
    bool fitsOneLine(int width) const;

private:
    int place(const QRect &rect, bool apply) const;

    std::array<QLayoutItem *, 2> _items{};
    int _spacing;
};

} // namespace corvanta
