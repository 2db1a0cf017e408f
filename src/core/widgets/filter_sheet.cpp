/*
 * Puts together a filter panel: a fixed header with the title and a close button, and below it the
 * caller's controls in a scroll area. openFilterSheet creates the sheet first, so the builder can
 * tie its controls to it, then sets the body, opens the sheet and returns it. showAppFilterSheet
 * awaits the result of that sheet.
 */
#include "core/widgets/filter_sheet.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QWidget *header(const Translator &translator, const QString &title, ModalSheet &sheet)
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("filterSheetHeader"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 12, 8);
    auto *label = new ElidedLabel(title);
    label->setObjectName(QStringLiteral("filterSheetTitle"));
    label->setFont(AppFonts::textFont(17, QFont::Bold));
    // The title takes all the width the close button leaves and is elided beyond that.
    row->addWidget(label, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("filterSheetClose"));
    close->setAccessibleName(translator.tr(QStringLiteral("common.close")));
    close->setToolTip(close->accessibleName());
    close->setIcon(glyphIcon(AppIcons::close, QColor(AppColors::text), 18));
    close->setFixedSize(32, 32);
    // Closes without a value, which showAppFilterSheet reports as none. The sheet is the context
    // object, so the connection ends with it.
    QObject::connect(close, &QToolButton::clicked, &sheet, [&sheet] { sheet.closeWith({}); });
    row->addWidget(close);
    return bar;
}

} // namespace

ModalSheet *openFilterSheet(const Translator &translator, QWidget *context, const QString &title,
                            const FilterSheetBuilder &builder)
{
    auto *sheet = new ModalSheet(context, ModalSheet::Options{});
    sheet->setObjectName(QStringLiteral("filterSheet"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    column->addWidget(header(translator, title, *sheet));
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("filterSheetScroll"));
    // The controls follow the width of the viewport; with the horizontal bar off, a wider minimum
    // width would be cut at the edge.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The builder must return a widget, as it is used at once; the scroll area then owns it. The
    // margins set here replace those the builder gave it.
    QWidget *content = builder(*sheet);
    content->setContentsMargins(20, 4, 20, 4);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    sheet->setBody(body);
    sheet->open();
    return sheet;
}

} // namespace corvanta
