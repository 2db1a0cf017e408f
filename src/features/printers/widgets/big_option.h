#pragma once

#include <QAbstractButton>

namespace corvanta {

// A large choice of the printer wizard: an icon in a square, a bold title on one line and a
// description on at most two, both cut with an ellipsis. The chosen one wears the accent: its
// border, a tint and a check mark at the end. A tap anywhere on it chooses it.
class BigOption : public QAbstractButton
{
    Q_OBJECT

public:
    BigOption(char16_t icon, const QString &title, const QString &description, bool selected,
              QWidget *parent = nullptr);

    bool isSelected() const { return _selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _selected;
};

} // namespace corvanta
