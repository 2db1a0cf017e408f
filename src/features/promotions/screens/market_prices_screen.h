#pragma once

#include "domain/product.h"
#include "features/promotions/widgets/price_table.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class QLabel;
class QPushButton;

namespace corvanta {

class MarketPricesProvider;
class WindowSize;
struct AppContext;

// The bulk editor of the prices of loose goods: current cost and selling price, a new one of
// each per product, the resulting profit and margin as the user types, one save for all. A
// price typed for a product stays typed while a search hides it and is saved with the rest.
class MarketPricesScreen : public QWidget, private PriceRows
{
    Q_OBJECT
public:
    explicit MarketPricesScreen(AppContext &app, QWidget *parent = nullptr);

    MarketPricesProvider &provider() const { return *_provider; }
    QCoro::Task<> save();

protected:
    void changeEvent(QEvent *event) override;

private:
    struct RowView
    {
        QPointer<QWidget> frame;
        QPointer<QLabel> profit;
        QPointer<QLabel> margin;
    };

    void build();
    void onProviderChanged();
    LoadState rowsLoadState() override;
    QList<Product> listedRows() const override;
    QString rowsShape() const override;
    QWidget *tableHeader() override;
    QWidget *makeRow(const Product &product, bool table) override;
    void updateRow(const Product &product) override;
    void forgetRows() override { _rows.clear(); }
    QWidget *tableRow(const Product &product);
    QWidget *card(const Product &product);
    QWidget *identity(const Product &product);
    QWidget *priceInput(const Product &product, bool isCost, const QString &hint, int width);
    void clearInputs();

    AppContext &_app;
    MarketPricesProvider *_provider;
    WindowSize *_window;
    QWidget *_content = nullptr;
    // Its typed texts are kept by product id and ":cost" or ":sell".
    PriceTable *_table;
    int _builtWide = -1;
    QPointer<QPushButton> _save;
    QHash<QString, RowView> _rows;
};

} // namespace corvanta
