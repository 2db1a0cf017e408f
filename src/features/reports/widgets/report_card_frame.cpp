/*
 * Builds the shell shared by report cards and the block that stands in for absent figures. The
 * heading is settled at construction; the owner then fills the layout behind body(), as the sales
 * trend and the top products do, with either their content or the no-data block.
 */
#include "features/reports/widgets/report_card_frame.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/text_style.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvanta {

ReportCardFrame::ReportCardFrame(char16_t icon, const QString &title, const QString &description,
                                 QWidget *parent)
    : QFrame(parent)
{
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(4);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new IconView(icon, 18, QColor(AppColors::primary)));
    auto *titleLabel = new ElidedLabel(title.toUpper());
    TextStyle{.pixelSize = 13, .weight = QFont::Bold, .color = QColor(AppColors::text)}.applyTo(
        titleLabel);
    heading->addWidget(titleLabel, 1);
    column->addLayout(heading);
    auto *descriptionLabel = new ElidedLabel(description);
    descriptionLabel->setProperty("muted", true);
    column->addWidget(descriptionLabel);
    // The 12 pixels on top add to the column's spacing of 4, so the content starts 16 below the
    // description. The stretch gives spare height to the body, not to the heading.
    _body = new QVBoxLayout;
    _body->setContentsMargins(0, 12, 0, 0);
    _body->setSpacing(8);
    column->addLayout(_body, 1);
}

// The block is made without a parent: the caller must put it in a layout, which then gives it one.
QWidget *reportNoData(const QString &text)
{
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("reportNoData"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 24, 0, 24);
    column->addWidget(new IconView(AppIcons::barChart, 32, QColor(AppColors::faint)), 0,
                      Qt::AlignHCenter);
    auto *label = new ElidedLabel(text.toUpper());
    label->setProperty("muted", true);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return empty;
}

} // namespace corvanta
