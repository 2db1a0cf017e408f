/*
 * Builds the labels, frames, table header and scrolling page that edit lists are put together
 * from, and keeps the keyboard in place while a list is made again. The label, header and frame
 * builders return new widgets without a parent, so the caller has to place them in a layout or
 * otherwise own them. The row, card, panel and page builders also hand back the inner layout
 * through their reference argument. KeptFocus brackets a rebuild: constructing it notes the
 * focused input and empties the layout, and restore looks for that input's name among the new
 * rows.
 */
#include "features/promotions/widgets/edit_list_parts.h"

#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/window_size.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace corvanta {

QLabel *plainLabel(const QString &text, const char *textStyle)
{
    auto *label = new QLabel(text);
    // With the default format, a product name holding angle brackets could be read as rich text
    // instead of shown as it is.
    label->setTextFormat(Qt::PlainText);
    if (textStyle)
        label->setProperty("textStyle", QString::fromLatin1(textStyle));
    return label;
}

void setChip(QLabel *label, const QString &text, QRgb colour)
{
    label->setProperty("chip", true);
    // A label not yet placed in its row would open as a window of its own, and take the keyboard
    // from the page: it shows with its row unless it was hidden.
    if (label->parentWidget() || text.isEmpty())
        label->setVisible(!text.isEmpty());
    label->setText(text);
    const QColor ink(colour);
    // The text is opaque and the background is the same colour at alpha 28 of 255, about 11
    // percent: 0x2563EB gives #2563eb on rgba(37, 99, 235, 28).
    label->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2, %3, %4, 28);")
                             .arg(ink.name())
                             .arg(ink.red())
                             .arg(ink.green())
                             .arg(ink.blue()));
}

QWidget *editTableHeader(const Translator &translator, std::initializer_list<EditColumn> columns)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    for (const EditColumn &column : columns) {
        // An untitled column still gets an empty label, so its stretch keeps the later titles in
        // their places.
        auto *label = plainLabel(
            column.key ? translator.tr(QString::fromLatin1(column.key)).toUpper() : QString(),
            "bodySmall");
        label->setProperty("muted", true);
        label->setAlignment(column.alignment | Qt::AlignVCenter);
        row->addWidget(label, column.stretch);
    }
    return header;
}

QFrame *editTableRow(QHBoxLayout *&cells)
{
    auto *frame = new QFrame;
    frame->setProperty("editRow", true);
    cells = new QHBoxLayout(frame);
    cells->setContentsMargins(12, 8, 12, 8);
    cells->setSpacing(12);
    return frame;
}

QFrame *editCard(QVBoxLayout *&parts)
{
    auto *frame = new QFrame;
    frame->setProperty("editRow", true);
    parts = new QVBoxLayout(frame);
    parts->setContentsMargins(14, 12, 14, 12);
    parts->setSpacing(10);
    return frame;
}

QScrollArea *editPage(int windowWidth, QVBoxLayout *&column)
{
    const int margin = windowWidth >= Breakpoints::wide ? 24 : 16;
    const CentredPage page = makeCentredPage(
        {.margins = QMargins(margin, margin, margin, margin), .fitsViewport = true});
    column = page.column;
    return page.scroll;
}

QFrame *editPanel(QVBoxLayout *&parts)
{
    auto *panel = new QFrame;
    panel->setProperty("card", true);
    parts = new QVBoxLayout(panel);
    parts->setContentsMargins(16, 16, 16, 16);
    parts->setSpacing(12);
    return panel;
}

void showSaveState(QPushButton *button, bool canSave, bool saving)
{
    // A running save wins over canSave, so a second press cannot start another one.
    button->setEnabled(canSave && !saving);
    button->setIcon(saving ? busyIcon(Qt::white, 18) : glyphIcon(AppIcons::check, Qt::white, 18));
}

KeptFocus::KeptFocus(QWidget *list, QVBoxLayout *layout)
    : _list(list)
{
    // Read before the loop below, because hiding a focused row takes the keyboard away from its
    // input.
    const auto *focused = qobject_cast<const QLineEdit *>(QApplication::focusWidget());
    if (focused && list->isAncestorOf(focused)) {
        _name = focused->objectName();
        _cursor = focused->cursorPosition();
    }
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // The old row may be telling of an edit right now: it goes once that is done, and
            // its names no longer answer lookups.
            widget->hide();
            widget->setObjectName(QString());
            for (QWidget *child : widget->findChildren<QWidget *>())
                child->setObjectName(QString());
            widget->deleteLater();
        }
        // This frees only the layout's entry; the widget itself lives on until its deferred
        // deletion runs.
        delete item;
    }
}

void KeptFocus::restore() const
{
    // The name is empty when no line edit in the list had the keyboard, or when the one that did
    // was unnamed; the focus then stays where it is.
    if (_name.isEmpty())
        return;
    if (auto *again = _list->findChild<QLineEdit *>(_name)) {
        again->setFocus();
        again->setCursorPosition(_cursor);
    }
}

} // namespace corvanta
