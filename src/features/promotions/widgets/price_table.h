#pragma once

#include "core/widgets/load_state_view.h"
#include "domain/product.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace corvanta {

class PriceEntry;
class Translator;

// What a price table lists, answered by the editor that shows it.
class PriceRows
{
public:
    virtual ~PriceRows() = default;

    // Where the rows' load stands: its stand-in shows instead of the rows.
    virtual LoadState rowsLoadState() = 0;
    // What shows instead of the rows once they are loaded (an empty list, no match for the
    // search); none lists the rows.
    virtual QWidget *rowsPlaceholder() { return nullptr; }
    // The listed products, in order.
    virtual QList<Product> listedRows() const = 0;
    // A key of everything a row is made from; the rows are made again when it changes.
    virtual QString rowsShape() const = 0;
    virtual QWidget *tableHeader() = 0;
    // A product's row: a line of the table, or a card.
    virtual QWidget *makeRow(const Product &product, bool table) = 0;
    // Brings a made row up to date, in place.
    virtual void updateRow(const Product &product) = 0;
    // The rows made so far are going: whatever points into them is dropped.
    virtual void forgetRows() = 0;
};

// The editable price list of the promotion and market-price editors: a table on wide windows,
// cards on narrow ones, or the stand-in of the load. Rows are made again only when their shape
// changes and are otherwise updated in place; across a remake, the price input that had the
// keyboard gets it back. The text typed into each price input is kept across remakes.
class PriceTable : public QWidget
{
    Q_OBJECT
public:
    PriceTable(PriceRows &rows, const Translator &translator, QString currencySymbol,
               QWidget *parent = nullptr);

    bool isTable() const { return _table; }
    // Makes the rows again, as table lines or as cards.
    void setTable(bool table);
    // Makes the rows again when their shape changed, and updates them in place otherwise.
    void refresh();
    void remake();

    // A price input under `key` that starts with the text typed under that key, or with
    // `initial` when none was; what is typed into it is kept under the key.
    PriceEntry *priceInput(const QString &key, const QString &initial);
    std::optional<QString> typedText(const QString &key) const;
    void keepText(const QString &key, const QString &text);
    void forgetTexts() { _texts.clear(); }

private:
    PriceRows &_rows;
    const Translator &_translator;
    QString _currencySymbol;
    QVBoxLayout *_layout;
    bool _table = false;
    QString _builtShape;
    bool _built = false;
    // By input key.
    QHash<QString, QString> _texts;
};

} // namespace corvanta
