/*
 * Collects a receipt as laid-out texts and barcode bars, then draws them into an image. Each
 * adding method places its content at the current height `_y` and moves it down by the height
 * used, so content must be added in reading order. Wrapped texts may take several lines, while a
 * row keeps its value whole and shortens its label. Positions are in unscaled units, and draw()
 * applies the scale, so one layout serves images of different sizes.
 */
#include "core/printing/receipt_painter.h"

#include "core/printing/code128.h"
#include "core/printing/receipt_fonts.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace corvanta {

namespace {

// Covers the bars, the gap and the caption together: with the 12-unit caption, 46 - 12 - 2 leaves
// 32 for the bars.
constexpr qreal kBarcodeHeight = 46;
constexpr qreal kBarcodeTextGap = 2;
constexpr qreal kRowSpacing = 4; // the least room between a row's label and its value
// Wide enough that a single line never breaks.
constexpr qreal kUnboundedWidth = 1e6;
const QString kEllipsis = QStringLiteral("…");

// A laid-out text: its top-left corner is the origin of its lines.
struct TextBlock
{
    // Shared, so that copying a block, or turning it into a ReceiptText, reuses the finished
    // layout.
    std::shared_ptr<QTextLayout> layout;
    qreal width = 0;
    qreal height = 0;

    ReceiptText at(QPointF origin) const
    {
        return {layout->text(), QRectF(origin, QSizeF(width, height)), layout};
    }
};

// Places each line in a box of the style's line height, the glyphs centred within the box.
qreal placeLines(QTextLayout &layout, qreal lineWidth, qreal lineHeight)
{
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width is what lays the line out, so it must come before height() is read.
        line.setLineWidth(lineWidth);
        // A 15-unit line in a 17.4 box moves down by 1.2. A line taller than its box gets a
        // negative offset and sticks out evenly, without pushing the next line down.
        line.setPosition(QPointF(0, top + (lineHeight - line.height()) / 2));
        top += lineHeight;
    }
    layout.endLayout();
    return top;
}

// The spans as one text with a format for each run of one style and one script.
std::shared_ptr<QTextLayout> formattedLayout(const QList<ReceiptSpan> &spans)
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const ReceiptSpan &span : spans) {
        for (qsizetype start = 0; start < span.text.size();) {
            const bool arabic = isArabicLetter(span.text.at(start));
            qsizetype end = start + 1;
            while (end < span.text.size() && isArabicLetter(span.text.at(end)) == arabic)
                ++end;
            QTextCharFormat format;
            format.setFont(arabic ? receiptArabicFont(span.style) : receiptFont(span.style));
            // The text still holds only the earlier spans here, because this span is appended
            // after its runs. Its size is therefore the offset of the span: after "ab", a run at
            // the start of "cd" begins at 2.
            formats.append({int(text.size() + start), int(end - start), format});
            start = end;
        }
        text += span.text;
    }
    auto layout = std::make_shared<QTextLayout>(
        text, receiptFont(spans.isEmpty() ? ReceiptTextStyle::normal : spans.first().style));
    layout->setFormats(formats);
    return layout;
}

TextBlock wrapped(const QString &text, ReceiptTextStyle style, Qt::LayoutDirection direction,
                  Qt::Alignment alignment, qreal width)
{
    const auto layout = formattedLayout({{text, style}});
    // Without AlignAbsolute Qt swaps left and right in right-to-left text, and left() has already
    // picked the side.
    QTextOption option(alignment | Qt::AlignAbsolute);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    const qreal height = placeLines(*layout, width, receiptLineHeight(style));
    return {layout, width, height};
}

TextBlock singleLineBlock(const QList<ReceiptSpan> &spans, Qt::LayoutDirection direction)
{
    // The tallest style sets the height of the whole line: 20.3 as soon as one span is bold.
    qreal lineHeight = 0;
    for (const ReceiptSpan &span : spans)
        lineHeight = std::max(lineHeight, receiptLineHeight(span.style));
    const auto layout = formattedLayout(spans);
    // Absolute left alignment keeps the text at x = 0 in either direction, so the caller can
    // place it by its width alone.
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    // Trailing spaces count towards the natural width, on which the placing of the block depends.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    const qreal height = placeLines(*layout, kUnboundedWidth, lineHeight);
    const qreal width = layout->lineCount() > 0 ? layout->lineAt(0).naturalTextWidth() : 0;
    return {layout, width, height};
}

// The first `length` characters of the spans, with "…" after them.
QList<ReceiptSpan> cutSpans(const QList<ReceiptSpan> &spans, qsizetype length)
{
    QList<ReceiptSpan> cut;
    for (const ReceiptSpan &span : spans) {
        if (length <= 0)
            break;
        cut.append({span.text.left(length), span.style});
        // Subtracts the full size of the span, so the length drops to 0 or below once a span was
        // cut. With "abc", "def" and length 4, the result is "abc", "d" and the ellipsis in the
        // second span's style.
        length -= span.text.size();
    }
    // With length 0 nothing was taken, so the ellipsis uses the first span's style; the spans must
    // therefore not be empty.
    const ReceiptTextStyle style = cut.isEmpty() ? spans.first().style : cut.last().style;
    cut.append({kEllipsis, style});
    return cut;
}

// The label as wide as it may be: whole when it fits, else cut at a character boundary with
// "…", else nothing.
TextBlock fittedLabel(const QList<ReceiptSpan> &spans, qreal maxWidth,
                      Qt::LayoutDirection direction)
{
    TextBlock whole = singleLineBlock(spans, direction);
    if (whole.width <= maxWidth || spans.isEmpty())
        return whole;
    QString text;
    for (const ReceiptSpan &span : spans)
        text += span.text;
    // Cutting only at grapheme boundaries keeps a letter together with its combining marks.
    // Position 0 is included, leaving the ellipsis alone; the full length is not, since the whole
    // label was already too wide.
    QList<qsizetype> cuts;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = graphemes.toNextBoundary())
        cuts.append(at);
    // Binary search for the longest cut that still fits.
    TextBlock best = singleLineBlock({}, direction);
    qsizetype low = 0;
    qsizetype high = cuts.size() - 1;
    // With cuts 0 to 5, the cut at 2 is tried first; if it fits, 4 follows, and if that is too
    // wide, 3. When not even the ellipsis fits, the empty block stays.
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        TextBlock candidate = singleLineBlock(cutSpans(spans, cuts.at(middle)), direction);
        if (candidate.width <= maxWidth) {
            best = candidate;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // The row keeps the height of the uncut label, even when a taller span was cut away or nothing
    // is left.
    best.height = whole.height;
    return best;
}

} // namespace

ReceiptPainter::ReceiptPainter(Qt::LayoutDirection direction)
    : _direction(direction)
{
    _width = kColumns * receiptDigitWidth();
}

void ReceiptPainter::paintWrapped(const QString &text, ReceiptTextStyle style,
                                  Qt::Alignment alignment)
{
    const TextBlock block = wrapped(text, style, _direction, alignment, _width);
    _texts.append(block.at(QPointF(0, _y)));
    _y += block.height;
}

void ReceiptPainter::centered(const QString &text, ReceiptTextStyle style)
{
    paintWrapped(text, style, Qt::AlignHCenter);
}

void ReceiptPainter::left(const QString &text, ReceiptTextStyle style)
{
    // "Left" means the side where reading starts, which is the right edge for right-to-left
    // receipts.
    paintWrapped(text, style, _direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

void ReceiptPainter::row(const QString &label, const QString &value, ReceiptTextStyle style)
{
    rowSpans({{label, style}}, value, style);
}

void ReceiptPainter::rowSpans(const QList<ReceiptSpan> &label, const QString &value,
                              ReceiptTextStyle style)
{
    // The value is measured first because the label gets what remains: on a width of 300 a value
    // of 60 leaves 236 for the label. The value itself is not shortened.
    const TextBlock valueBlock = singleLineBlock({{value, style}}, _direction);
    const TextBlock labelBlock =
        fittedLabel(label, _width - valueBlock.width - kRowSpacing, _direction);
    const bool leftToRight = _direction == Qt::LeftToRight;
    _texts.append(labelBlock.at(QPointF(leftToRight ? 0 : _width - labelBlock.width, _y)));
    _texts.append(valueBlock.at(QPointF(leftToRight ? _width - valueBlock.width : 0, _y)));
    _y += std::max(labelBlock.height, valueBlock.height);
}

void ReceiptPainter::gap(qreal height)
{
    _y += height;
}

void ReceiptPainter::barcode(const QString &text, ReceiptTextStyle style)
{
    // Bars and caption use the same trimmed text, so what can be read matches what is scanned.
    const QString content = text.trimmed();
    const std::optional<QList<bool>> modules = code128Modules(content);
    // Text that has no Code 128 form adds nothing and leaves the height as it was.
    if (!modules)
        return;
    const qreal textHeight = receiptFontSize(style);
    const qreal barHeight = kBarcodeHeight - textHeight - kBarcodeTextGap;
    // The modules are stretched over the full width: 100 modules on a width of 300 are 3 wide
    // each.
    const qreal moduleWidth = _width / qreal(modules->size());
    for (qsizetype start = 0; start < modules->size();) {
        if (!modules->at(start)) {
            ++start;
            continue;
        }
        qsizetype end = start;
        // Neighbouring dark modules become one rectangle, since separate ones could show faint
        // seams with antialiasing. Dark, dark, light, dark gives a bar of two modules at 0 and one
        // of a single module at 3.
        while (end < modules->size() && modules->at(end))
            ++end;
        _bars.append(QRectF(start * moduleWidth, _y, (end - start) * moduleWidth, barHeight));
        start = end;
    }
    // The human-readable line is centred under the bars, its glyphs centred in a box of the
    // style's size.
    const TextBlock caption = singleLineBlock({{content, style}}, Qt::LeftToRight);
    const qreal captionLine = caption.layout->lineAt(0).height();
    // placeLines has already moved the line down inside its taller box, so that offset is taken
    // off again. For a 15-unit line in the 12-unit caption box, the line starts 1.5 above the box
    // and ends 1.5 below it.
    const QPointF captionAt((_width - caption.width) / 2, _y + barHeight + kBarcodeTextGap +
                                                              (textHeight - captionLine) / 2 -
                                                              caption.layout->lineAt(0).y());
    _texts.append(caption.at(captionAt));
    _y += kBarcodeHeight;
}

void ReceiptPainter::draw(QImage &image, qreal scale) const
{
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    // Painted first, as it covers whatever the image held. Only the receipt's own area is filled;
    // at scale 2 a receipt of 300 by 400 fills 600 by 800 pixels.
    painter.fillRect(QRectF(0, 0, _width, _y), Qt::white);
    // The text formats carry only a font, so the glyphs take their colour from this pen.
    painter.setPen(Qt::black);
    for (const QRectF &bar : _bars)
        painter.fillRect(bar, Qt::black);
    for (const ReceiptText &text : _texts)
        text.layout->draw(&painter, text.box.topLeft());
}

} // namespace corvanta
