/*
 * Shows an editor's products as table lines or cards, asking the editor for everything about them
 * through PriceRows. A refresh compares the shape key with the one last built, and either updates
 * the rows in place or goes through remake, which empties the layout and fills it again. Typed
 * texts live in a map by input key, outside the input widgets, which is how they outlast the rows.
 */
#include "features/promotions/widgets/price_table.h"

#include "features/promotions/widgets/edit_list_parts.h"
#include "features/promotions/widgets/price_entry.h"

#include <QVBoxLayout>

namespace corvanta {

PriceTable::PriceTable(PriceRows &rows, const Translator &translator, QString currencySymbol,
                       QWidget *parent)
    : QWidget(parent)
    , _rows(rows)
    , _translator(translator)
    , _currencySymbol(std::move(currencySymbol))
    , _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(12);
}

void PriceTable::setTable(bool table)
{
    _table = table;
    _layout->setSpacing(table ? 0 : 12);
    remake();
}

void PriceTable::refresh()
{
    // The shape is all that is compared here, so it has to change too when a load ends or a
    // placeholder comes or goes; otherwise the old content stays.
    if (!_built || _rows.rowsShape() != _builtShape) {
        remake();
        return;
    }
    for (const Product &product : _rows.listedRows())
        _rows.updateRow(product);
}

void PriceTable::remake()
{
    const KeptFocus focus(this, _layout);
    // Comes before any makeRow call, so that the editor drops its pointers to the old rows and not
    // those to the new ones.
    _rows.forgetRows();
    _builtShape = _rows.rowsShape();
    _built = true;
    if (QWidget *standIn = makeLoadStateWidget(_translator, _rows.rowsLoadState())) {
        standIn->setObjectName(QStringLiteral("priceTableStandIn"));
        _layout->addWidget(standIn);
        return;
    }
    if (QWidget *placeholder = _rows.rowsPlaceholder()) {
        _layout->addWidget(placeholder);
        return;
    }
    if (_table)
        _layout->addWidget(_rows.tableHeader());
    for (const Product &product : _rows.listedRows()) {
        _layout->addWidget(_rows.makeRow(product, _table));
        _rows.updateRow(product);
    }
    focus.restore();
}

PriceEntry *PriceTable::priceInput(const QString &key, const QString &initial)
{
    const auto typed = _texts.constFind(key);
    auto *input = new PriceEntry(_currencySymbol, typed == _texts.cend() ? initial : *typed);
    // From here on the kept text wins: an input made later under this key ignores a different
    // initial until the texts are forgotten.
    if (typed == _texts.cend())
        _texts.insert(key, initial);
    // Kept before the editor hears of the edit, which may make the rows again.
    connect(input, &PriceEntry::amountEdited, this,
            [this, key, input] { _texts.insert(key, input->text()); });
    return input;
}

std::optional<QString> PriceTable::typedText(const QString &key) const
{
    // A cleared field gives an empty string, not nullopt, and an untouched input gives its initial
    // text.
    const auto typed = _texts.constFind(key);
    return typed == _texts.cend() ? std::nullopt : std::optional<QString>(*typed);
}

void PriceTable::keepText(const QString &key, const QString &text)
{
    _texts.insert(key, text);
}

} // namespace corvanta
