#include "features/purchases/widgets/purchase_form_parts.h"

#include "core/theme/app_colors.h"
#include "core/widgets/icon_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

QFrame *purchaseFormCard(char16_t icon, QWidget *title, int padding,
                         const QList<QWidget *> &actions)
{
    auto *frame = new QFrame;
    frame->setProperty("purchaseCard", true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new IconView(icon, 20, QColor(AppColors::primary)));
    row->addWidget(title);
    row->addStretch(1);
    for (QWidget *action : actions)
        row->addWidget(action);
    column->addLayout(row);
    return frame;
}

QFrame *purchaseFormCard(char16_t icon, const QString &title, int padding,
                         const QList<QWidget *> &actions)
{
    auto *heading = new QLabel(title);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textStyle", QStringLiteral("titleMedium"));
    return purchaseFormCard(icon, heading, padding, actions);
}

QVBoxLayout *cardColumn(QFrame *card)
{
    return static_cast<QVBoxLayout *>(card->layout());
}

QLabel *purchaseFieldLabel(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setTextFormat(Qt::PlainText);
    label->setProperty("authFieldLabel", true);
    return label;
}

QLabel *itemNumberBadge(const QString &number)
{
    auto *badge = new QLabel(number);
    badge->setProperty("itemNumberBadge", true);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(28, 28);
    return badge;
}

} // namespace corvanta
