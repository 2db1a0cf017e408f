#pragma once

#include <QLayout>

#include <array>

namespace corvanta {

// Lays a square refresh control beside the page's action controls: the square is as tall as the
// actions (never below 40 unless the height limit is lower), 8 apart, and comes first in reading
// order. Holds exactly two items: the refresh control, then the actions.
class RefreshBesideActionsLayout : public QLayout
{
    Q_OBJECT
public:
    static constexpr int kMinSide = 40;
    static constexpr int kGap = 8;

    RefreshBesideActionsLayout(QWidget *refresh, QWidget *actions, QWidget *parent = nullptr);
    ~RefreshBesideActionsLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect &rect) override;

private:
    QLayoutItem *refreshItem() const { return _items[0]; }
    QLayoutItem *actionsItem() const { return _items[1]; }
    static QSize outerSize(QSize actions);

    std::array<QLayoutItem *, 2> _items{};
};

} // namespace corvanta
