#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace corvanta {

// A coloured word that marks a record's state, such as a promotion's.
class StatusPill : public QWidget
{
    Q_OBJECT
public:
    StatusPill(const QString &label, QColor colour, QWidget *parent = nullptr);

    QString text() const { return _text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _text;
    QColor _colour;
};

} // namespace corvanta
