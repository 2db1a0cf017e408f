/*
 * Shows three stat cards in a row and rebuilds them whenever the figures are set. Texts are
 * translated during the rebuild, so a change of language needs another setFigures call to show.
 */
#include "features/inventory/widgets/inventory_kpi_strip.h"

#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/widgets/stat_card.h"

#include <QHBoxLayout>

#include <cmath>

namespace corvanta {

qint64 shareOf(qint64 part, qint64 total)
{
    // Dividing as double keeps the fraction for the rounding: 1 of 8 is 12.5 and gives 13.
    return total < 1 ? 0 : std::llround(double(part) / double(total) * 100.0);
}

InventoryKpiStrip::InventoryKpiStrip(const Translator &translator, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("inventoryKpiStrip"));
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(24);
    // Fills the strip with zero cards, so it has its content before the first real figures; the
    // row must exist by then.
    setFigures(0, 0, 0);
}

void InventoryKpiStrip::setFigures(qint64 total, qint64 low, qint64 out)
{
    // The old cards may still be in the middle of an event (a redraw for a new language).
    while (QLayoutItem *item = _row->takeAt(0)) {
        if (QWidget *card = item->widget()) {
            // Hidden at once but deleted later, so a card still handling an event stays valid. The
            // layout item is separate from its widget and is freed here.
            card->hide();
            card->deleteLater();
        }
        delete item;
    }
    // A product counted in both figures would count twice, so `low` must leave out those out of
    // stock.
    const qint64 attention = low + out;
    const auto text = [this](const char *key) { return _translator.tr(QString::fromLatin1(key)); };
    const auto card = [&](const char *name, char16_t icon, StatTone tone, const char *label,
                          qint64 value, const char *sub, std::optional<qint64> percent) {
        StatCard::Options options;
        options.icon = icon;
        options.tone = tone;
        options.label = text(label).toUpper();
        options.value = QString::number(value);
        options.hint = text(sub);
        if (percent)
            options.tag = QString::number(*percent) + QLatin1Char('%');
        // The percentage decides both the tag and the tinted value; a card without one stays
        // plain.
        options.tintValue = percent.has_value();
        auto *view = new StatCard(std::move(options));
        view->setObjectName(QString::fromLatin1(name));
        _row->addWidget(view, 1);
    };
    card("inventoryKpiTotal", AppIcons::inventory2, StatTone::blue, "inventory.kpiTotal", total,
         "inventory.kpiTotalSub", std::nullopt);
    // With 40 products, 3 low and 2 out, attention is 5 and its share 12.5, shown as 13%. At zero
    // there is no tag, but a small share can still round to 0%, as 1 of 300 does.
    card("inventoryKpiAttention", AppIcons::warningAmber, StatTone::orange, "inventory.kpiAttn",
         attention, "inventory.kpiAttnSub",
         attention >= 1 ? std::optional(shareOf(attention, total)) : std::nullopt);
    card("inventoryKpiOut", AppIcons::shoppingBasket, StatTone::rose, "inventory.kpiOut", out,
         "inventory.kpiOutSub", out >= 1 ? std::optional(shareOf(out, total)) : std::nullopt);
}

} // namespace corvanta
