#pragma once

#include <QLabel>

namespace corvanta {

// One line of plain text, cut with an ellipsis at the end when it does not fit.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace corvanta
