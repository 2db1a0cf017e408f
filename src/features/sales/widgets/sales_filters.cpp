/*
 * Supplies the period and state filters of the sales history, as two selects in a row or as a
 * panel opened from a button. A pick goes straight to the SalesProvider, whose changed signal
 * makes SalesFilterContent rebuild its controls and the button update its mark. The values in
 * force are therefore held by the provider alone, and both forms show the same ones.
 */
#include "features/sales/widgets/sales_filters.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/filter_sheet.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "features/sales/providers/sales_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kInlineSelectWidth = 180;

QLabel *panelCaption(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setTextFormat(Qt::PlainText);
    label->setProperty("muted", true);
    return label;
}

} // namespace

// The order counts twice: it is the order of the options and the path that SalesScreen::stepPeriod
// walks, with "all" as its first stop.
const QStringList &salesDateValues()
{
    static const QStringList values{QStringLiteral("all"), QStringLiteral("today"),
                                    QStringLiteral("yesterday"), QStringLiteral("thisWeek"),
                                    QStringLiteral("thisMonth")};
    return values;
}

const QStringList &salesStatusValues()
{
    static const QStringList values{QStringLiteral("all"), QStringLiteral("completed"),
                                    QStringLiteral("voided")};
    return values;
}

// The translation key is the value behind "sales.", so "thisWeek" is looked up as
// "sales.thisWeek", and a new value needs a text under such a key.
QList<FilterOption> salesFilterOptions(const Translator &translator, const QStringList &values)
{
    QList<FilterOption> options;
    for (const QString &value : values)
        options.append({value, translator.tr(QStringLiteral("sales.") + value)});
    return options;
}

SalesFilterContent::SalesFilterContent(const Translator &translator, SalesProvider &provider,
                                       bool inPanel, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _provider(provider)
    , _inPanel(inPanel)
{
    // A layout made with a widget as its parent installs itself there. It must exist before
    // rebuild, which reaches it through layout().
    if (inPanel)
        new QVBoxLayout(this);
    else
        new QHBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->setSpacing(12);
    // The panel stays open after a pick and shows the values now in force.
    connect(&provider, &SalesProvider::changed, this, &SalesFilterContent::rebuild,
            Qt::QueuedConnection);
    rebuild();
}

// Replaces the controls with new ones that show the provider's present values. The change may come
// from a select's own callback, so the queued connection lets that callback finish before its
// widget is taken away.
void SalesFilterContent::rebuild()
{
    // takeAt only detaches the layout item, which must be deleted here. The widget is separate: it
    // is hidden at once, so old and new controls are not seen together, and deleted later.
    while (QLayoutItem *item = layout()->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    // The callbacks capture the provider, not this widget, so they do not depend on it.
    SalesProvider *provider = &_provider;
    auto *date =
        new FilterSelect(AppIcons::schedule, salesFilterOptions(_translator, salesDateValues()),
                         _provider.dateFilter(),
                         [provider](const QString &value) { provider->setDateFilter(value); });
    date->setObjectName(QStringLiteral("salesDateSelect"));
    auto *status =
        new FilterSelect(AppIcons::list, salesFilterOptions(_translator, salesStatusValues()),
                         _provider.statusFilter(),
                         [provider](const QString &value) { provider->setStatusFilter(value); });
    status->setObjectName(QStringLiteral("salesStatusSelect"));
    if (!_inPanel) {
        // Two selects of 180 and the spacing of 12 make 372.
        setFixedWidth(2 * kInlineSelectWidth + layout()->spacing());
        date->setFixedWidth(kInlineSelectWidth);
        status->setFixedWidth(kInlineSelectWidth);
        layout()->addWidget(date);
        layout()->addWidget(status);
        return;
    }
    layout()->addWidget(panelCaption(_translator.tr(QStringLiteral("sales.date"))));
    layout()->addWidget(date);
    layout()->addWidget(panelCaption(_translator.tr(QStringLiteral("sales.status"))));
    layout()->addWidget(status);
    auto *clear = new QPushButton(_translator.tr(QStringLiteral("sales.clearArchives")).toUpper());
    clear->setObjectName(QStringLiteral("salesPanelClear"));
    connect(clear, &QPushButton::clicked, provider, &SalesProvider::clearFilters);
    layout()->addWidget(clear);
}

// The translator and the provider are captured by reference and must outlive the button and its
// sheet. The button is the context of both connections, so they end when it is destroyed.
FilterSheetButton *salesFilterButton(const Translator &translator, SalesProvider &provider)
{
    auto *button = new FilterSheetButton(
        IconView::toIcon(AppIcons::list, 20, QColor(AppColors::text)), QColor(AppColors::rose500));
    button->setObjectName(QStringLiteral("salesFilterButton"));
    button->setAccessibleName(translator.tr(QStringLiteral("sales.filterHistory")));
    const auto mark = [button, &provider] { button->setMarked(provider.hasActiveFilters()); };
    // Run once by hand, because changed only reports later changes and a filter may already be
    // active, for instance after a rebuild of the page.
    mark();
    QObject::connect(&provider, &SalesProvider::changed, button, mark);
    QObject::connect(button, &QPushButton::clicked, button, [button, &translator, &provider] {
        openFilterSheet(translator, button, translator.tr(QStringLiteral("sales.filterHistory")),
                        [&translator, &provider](ModalSheet &) -> QWidget * {
                            return new SalesFilterContent(translator, provider, true);
                        });
    });
    return button;
}

} // namespace corvanta
