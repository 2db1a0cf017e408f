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
#include <QPainter>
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

void SalesFilterContent::rebuild()
{
    while (QLayoutItem *item = layout()->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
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

SalesFilterButton::SalesFilterButton(const Translator &translator, SalesProvider &provider,
                                     QWidget *parent)
    : QPushButton(parent)
    , _translator(translator)
    , _provider(provider)
{
    setObjectName(QStringLiteral("salesFilterButton"));
    setIcon(IconView::toIcon(AppIcons::list, 20, QColor(AppColors::text)));
    setAccessibleName(translator.tr(QStringLiteral("sales.filterHistory")));
    setFixedSize(44, 44);
    connect(&provider, &SalesProvider::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QPushButton::clicked, this, [this] {
        const Translator &words = _translator;
        SalesProvider &state = _provider;
        openFilterSheet(words, this, words.tr(QStringLiteral("sales.filterHistory")),
                        [&words, &state](ModalSheet &) -> QWidget * {
                            return new SalesFilterContent(words, state, true);
                        });
    });
}

void SalesFilterButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!_provider.hasActiveFilters())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(AppColors::rose500));
    const int x = layoutDirection() == Qt::LeftToRight ? width() - 12 : 4;
    painter.drawEllipse(QRect(x, 4, 8, 8));
}

} // namespace corvanta
