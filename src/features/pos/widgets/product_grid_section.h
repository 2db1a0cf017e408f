#pragma once

#include "domain/instant.h"
#include "domain/product.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace corvanta {

class ApiCacheManager;
class ThumbnailLoader;
class CartProvider;
class PosKeyboard;
class ProductGridModel;
class ProductGridView;
class ProductProvider;
class Translator;
struct FormatContext;

// The till's products to sell, in the product source's order, drawn in the view of the till
// layout; instead of the grid it shows the loading state, the load error with a retry, a
// no-results box, or a welcome for a shop without products. A click hands the product to the till's
// add action; the grid refuses nothing.
class ProductGridSection : public QWidget
{
    Q_OBJECT

public:
    enum class State { loading, grid, error, noResults, welcome };

    struct Inputs
    {
        QString layout = QStringLiteral("grid");
        bool narrowScreen = false;
        std::optional<QString> viewOverride;
        std::optional<QString> flashId;
        std::function<void(const Product &)> onAdd;
        // Absent while quick sales are off for the store.
        std::function<void()> onQuickSale;
        std::function<void()> onAddProduct;
    };

    ProductGridSection(ProductProvider &products, CartProvider &cart, PosKeyboard &keyboard,
                       const Translator &translator, const FormatContext &format,
                       ThumbnailLoader *thumbnails, ApiCacheManager &cache,
                       std::function<Instant()> shopNow, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    State state() const { return _state; }
    ProductGridView *view() const { return _view; }
    ProductGridModel *model() const { return _model; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshState();
    void refreshShape();
    void followKeyboard();
    void showError(const QString &message);
    QWidget *buildNoResults();
    QWidget *buildWelcome();

    ProductProvider &_products;
    PosKeyboard &_keyboard;
    const Translator &_translator;
    Inputs _inputs;
    State _state = State::loading;
    QStackedLayout *_stack;
    ProductGridModel *_model;
    ProductGridView *_view;
    QWidget *_pull;
    QWidget *_loading;
    QWidget *_error = nullptr;
    std::optional<QString> _errorText;
    QWidget *_noResults = nullptr;
    QWidget *_welcome = nullptr;
};

} // namespace corvanta
