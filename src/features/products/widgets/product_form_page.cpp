/*
 * Builds a scrolling page around one column widget that lives as long as the page. The constructor
 * lays out the frame once, and setContent then empties and refills only that column, so scroll
 * area and margins survive each change of content.
 */
#include "features/products/widgets/product_form_page.h"

#include "core/widgets/window_size.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kFormMaxWidth = 896;

} // namespace

ProductFormPage::ProductFormPage(QWidget *parent)
    : QWidget(parent)
    , _column(new QWidget)
{
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *centre = new QWidget;
    centre->setProperty("surface", QStringLiteral("page"));
    auto *row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    _column->setMaximumWidth(kFormMaxWidth);
    _column->setProperty("surface", QStringLiteral("page"));
    auto *column = new QVBoxLayout(_column);
    column->setSpacing(16);
    // The margins lie inside the column's maximum width: at 24 a side, 896 leaves 848 for the
    // content.
    const auto fitMargins = [column](QSize window) {
        const int margin = window.width() >= Breakpoints::wide ? 24 : 16;
        column->setContentsMargins(margin, margin, margin, margin);
    };
    fitMargins((new WindowSize(this, fitMargins))->size());
    row->addWidget(_column);
    scroll->setWidget(centre);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

void ProductFormPage::setContent(QWidget *header, QWidget *body)
{
    QLayout *column = _column->layout();
    // takeAt gives up the layout item, so it is deleted here, while its widget stays a child of
    // the column until the event loop runs deleteLater. Hiding it keeps the old content from
    // showing over the new until then.
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (header)
        column->addWidget(header);
    column->addWidget(body);
    // Takes up spare height so that short content stays at the top; the loop above removes it on
    // the next call.
    static_cast<QVBoxLayout *>(column)->addStretch(1);
}

} // namespace corvanta
