#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <memory>

class QTextLayout;

namespace corvanta {

enum class ReceiptTextStyle { normal, bold, struck };

// A piece of a row's label with its own style (a struck-through old price beside the new one).
struct ReceiptSpan
{
    QString text;
    ReceiptTextStyle style = ReceiptTextStyle::normal;
};

// A laid-out text of the receipt; `box` is where it stands, in drawing units.
struct ReceiptText
{
    QString text;
    QRectF box;
    std::shared_ptr<const QTextLayout> layout;
};

// Lays a receipt out once, top to bottom, in a 32-column monospace frame and keeps the drawing
// steps, so that the same layout can be painted at any scale (printer dots, PDF pictures)
// without measuring the texts again. One drawing unit is one pixel at scale 1.
class ReceiptPainter
{
public:
    static constexpr int kColumns = 32;

    explicit ReceiptPainter(Qt::LayoutDirection direction);

    qreal width() const { return _width; }
    qreal height() const { return _y; }

    // Wrapped over as many lines as the text needs.
    void centered(const QString &text, ReceiptTextStyle style);
    void left(const QString &text, ReceiptTextStyle style); // the reading start edge

    // A label at the start edge and a value at the end edge on one line; a label that does not
    // fit beside the value is cut with "…".
    void row(const QString &label, const QString &value, ReceiptTextStyle style);
    void rowSpans(const QList<ReceiptSpan> &label, const QString &value, ReceiptTextStyle style);

    void gap(qreal height);

    // A Code 128 barcode of the trimmed text across the full width with the text below it;
    // nothing for an empty text or one that Code 128 cannot carry.
    void barcode(const QString &text, ReceiptTextStyle style);

    // The texts in the order they were laid out, as shown (cut labels end with "…").
    const QList<ReceiptText> &texts() const { return _texts; }
    const QList<QRectF> &bars() const { return _bars; }

    // Paints the receipt into `image` (any pixel size) with `scale` pixels per drawing unit.
    void draw(QImage &image, qreal scale) const;

private:
    void paintWrapped(const QString &text, ReceiptTextStyle style, Qt::Alignment alignment);

    Qt::LayoutDirection _direction;
    qreal _width = 0;
    qreal _y = 0;
    QList<ReceiptText> _texts;
    QList<QRectF> _bars;
};

} // namespace corvanta
