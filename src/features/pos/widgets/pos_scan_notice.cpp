/*
 * Floats a one-line label over its parent without a layout: showText() shows and places it, and an
 * event filter on the parent places it again when the parent is resized while the label is
 * visible.
 */
#include "features/pos/widgets/pos_scan_notice.h"

#include <QEvent>

namespace corvanta {

PosScanNotice::PosScanNotice(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("posScanNotice"));
    setProperty("posNotice", true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    parent->installEventFilter(this);
    hide();
}

void PosScanNotice::showText(const QString &text)
{
    setText(text);
    setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        place();
        raise();
    }
}

bool PosScanNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void PosScanNotice::place()
{
    adjustSize();
    // In a parent 360 wide, a hint of 200 gives a width of 240 at x 60; a hint of 400 is cut to
    // 328 and keeps 16 on each side.
    const int width = std::min(parentWidget()->width() - 32, sizeHint().width() + 40);
    setGeometry((parentWidget()->width() - width) / 2, 24, width, 44);
}

} // namespace corvanta
