/*
 * Lays out a sheet's head as one row without outer margins: the leading widget if given, a column
 * of title and caption, and the close button.
 */
#include "core/widgets/numpad_sheet_header.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/numpad_sheet_close_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvanta {

NumpadSheetHeader::NumpadSheetHeader(const Translator &translator, const QString &title,
                                     const QString &caption, int captionLines, QWidget *leading,
                                     QWidget *parent)
    : QWidget(parent)
{
    auto *titleLabel = new ElidedLabel(title, 1, this);
    titleLabel->setObjectName(QStringLiteral("numpadTitle"));
    auto *captionLabel = new ElidedLabel(caption, captionLines, this);
    captionLabel->setObjectName(QStringLiteral("numpadSubtitle"));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(titleLabel);
    titles->addWidget(captionLabel);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (leading)
        row->addWidget(leading, 0, Qt::AlignTop);
    // The stretch of 1 against 0 for the others gives the titles the spare width, which pushes the
    // close button to the far end.
    row->addLayout(titles, 1);
    row->addWidget(new NumpadSheetCloseButton(translator, this), 0, Qt::AlignTop);
}

} // namespace corvanta
