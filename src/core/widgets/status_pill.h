#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;
class QRectF;

namespace corvanta {

// A coloured word that marks a record's state, such as a promotion's.
class StatusPill : public QWidget
{
    Q_OBJECT
public:
    StatusPill(const QString &label, QColor colour, QWidget *parent = nullptr);
    // A badge: the word in `colour` on a solid `fill`.
    StatusPill(const QString &label, QColor colour, QColor fill, QWidget *parent = nullptr);

    QString text() const { return _text; }
    QColor colour() const { return _colour; }
    // The solid ground; invalid for a tinted pill.
    QColor fill() const { return _fill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The pill drawn by a delegate: the size `text` takes, and the pill in `box`. The text is
    // drawn as given.
    static QSize sizeFor(const QString &text);
    static void paintPill(QPainter &painter, const QRectF &box, const QString &text, QColor colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _text;
    QColor _colour;
    QColor _fill;
};

} // namespace corvanta
