/*
 * Walks the widgets drawn inside a window and gathers one readable line per layout fault.
 * layoutFaults drives the walk: it passes over what drawnWithin rejects, hands each remaining
 * widget to the text and place checks, and adds the direction check when the window itself runs
 * right to left. The checks share only the list they append to, so one widget can yield several
 * lines.
 */
#include "support/layout_check.h"

#include "core/widgets/elided_label.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

namespace corvanta::test {

namespace {

// Gives, for example, "QLabel title at 10,20 80x16", or the type alone when there is no object
// name. The arg calls bind to the literal only, so a percent sign in an object name stays as it
// is.
QString nameOf(const QWidget &widget)
{
    const QString name = widget.objectName();
    const QString type = QString::fromLatin1(widget.metaObject()->className());
    const QRect place = widget.geometry();
    return (name.isEmpty() ? type : type + u' ' + name) + QStringLiteral(" at %1,%2 %3x%4")
                                                              .arg(place.x())
                                                              .arg(place.y())
                                                              .arg(place.width())
                                                              .arg(place.height());
}

bool isScrolledContent(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    // Scrolled content sits two levels below its scroll area, with the viewport between them.
    // Comparing with viewport() keeps out widgets below the area's other children.
    const auto *area =
        parent ? qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

// Whether a label shows all of its text: wrapped text in its height, other text in its width.
bool labelTextFits(const QLabel &label)
{
    // contentsRect leaves out the frame but not the label's own margin: 100 pixels without a frame
    // and with a margin of 4 leave 92 for text.
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(),
                                                     -label.margin(), -label.margin());
    // heightForWidth takes and gives whole label sizes, margins included, so it is compared with
    // the full height and not with the room.
    if (label.wordWrap())
        return label.heightForWidth(label.width()) <= label.height();
    if (label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()))) {
        // Markup must be laid out, as font metrics would count its tags as text. The document's
        // default margin would widen the result, hence the zero.
        QTextDocument document;
        document.setDefaultFont(label.font());
        document.setDocumentMargin(0);
        document.setHtml(label.text());
        // One pixel of slack absorbs fractional widths: 100.6 still passes in a room of 100.
        return document.idealWidth() <= room.width() + 1;
    }
    // The huge rectangle keeps the bounds from limiting the text, so a text with line breaks is
    // measured by its widest line.
    const QRect needed = label.fontMetrics().boundingRect(QRect(0, 0, 1 << 20, 1 << 20),
                                                          int(label.alignment()), label.text());
    return needed.width() <= room.width() + 1;
}

void checkText(const QWidget &widget, QStringList &faults)
{
    // Text that is cut with an ellipsis by design says so.
    if (qobject_cast<const ElidedLabel *>(&widget))
        return;
    if (const auto *label = qobject_cast<const QLabel *>(&widget)) {
        if (!label->text().isEmpty() && !labelTextFits(*label))
            faults.append(QStringLiteral("text cut off: ") + nameOf(widget) + QStringLiteral(": ") +
                          label->text());
        return;
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget)) {
        const QString text = button->text();
        if (!text.isEmpty() && button->fontMetrics().horizontalAdvance(text) > button->width())
            faults.append(QStringLiteral("text cut off: ") + nameOf(widget) + QStringLiteral(": ") +
                          text);
    }
}

void checkPlace(const QWidget &widget, QStringList &faults)
{
    const QWidget *parent = widget.parentWidget();
    if (!parent || isScrolledContent(widget) || widget.size().isEmpty())
        return;
    // The geometry is in the parent's coordinates, as is rect(): a child at x 150 and 60 wide
    // reaches 210 and is reported in a parent 200 wide.
    if (!parent->rect().contains(widget.geometry()))
        faults.append(QStringLiteral("outside its parent (") + nameOf(*parent) +
                      QStringLiteral("): ") + nameOf(widget));
}

// Whether the widget lays out more than one shown part: what its direction turns around.
bool arrangesParts(const QWidget &widget)
{
    if (!widget.layout())
        return false;
    int shown = 0;
    for (const QWidget *child : widget.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isVisibleTo(&widget))
            ++shown;
    }
    return shown > 1;
}

// A single control may keep its own direction (an arrow on the far side of its label); a row or
// a column of parts must turn with the window.
void checkDirection(const QWidget &widget, QStringList &faults)
{
    if (widget.layoutDirection() != Qt::RightToLeft) {
        if (arrangesParts(widget))
            faults.append(QStringLiteral("not mirrored: ") + nameOf(widget));
        return;
    }
    // Qt swaps left and right alignment in a right-to-left widget unless AlignAbsolute is set, so
    // only both flags together hold the text on the left.
    if (const auto *label = qobject_cast<const QLabel *>(&widget);
        label && (label->alignment() & Qt::AlignAbsolute) && (label->alignment() & Qt::AlignLeft))
        faults.append(QStringLiteral("text pinned to the left: ") + nameOf(widget));
}

} // namespace

bool drawnWithin(const QWidget &widget, const QWidget &root)
{
    // The climb includes the widget itself but stops before the root, which may be a window.
    for (const QWidget *part = &widget; part && part != &root; part = part->parentWidget()) {
        if (part->isWindow())
            return false;
    }
    return widget.isVisibleTo(&root);
}

QStringList layoutFaults(const QWidget &window)
{
    QStringList faults;
    const bool rightToLeft = window.layoutDirection() == Qt::RightToLeft;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!drawnWithin(*widget, window))
            continue;
        checkText(*widget, faults);
        checkPlace(*widget, faults);
        if (rightToLeft)
            checkDirection(*widget, faults);
    }
    return faults;
}

} // namespace corvanta::test
