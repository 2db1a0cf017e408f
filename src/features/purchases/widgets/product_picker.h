#pragma once

#include "domain/product.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class CatalogPickProvider;
class PickerAddFooter;
class PickerSheetFrame;
class ProductPickerTile;
struct AppContext;

// The products of the supplier the form has matched, offered before the rest of the catalogue.
struct FeaturedProducts
{
    QString supplierName;
    QList<Product> products;
};

// Chooses products of the offline catalogue for a purchase: one for a line, or several that
// become new lines. The matched supplier's products come first; products already on the form are
// shown but cannot be chosen again. It follows the catalogue while open; only the newest search's
// answer is shown. From the search box, Down goes to the first product that can be chosen and
// the arrows move on from there; Enter chooses the product with the focus, and in the search box
// the one product left that can be chosen.
class ProductPicker : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { single, multi };

    ProductPicker(AppContext &app, Mode mode, std::optional<FeaturedProducts> featured,
                  QStringList takenIds, QString currentId = {}, QWidget *parent = nullptr);
    ~ProductPicker() override;

    // One product, or none when closed without a choice.
    static QCoro::Task<std::optional<Product>> pick(QWidget *context, AppContext &app,
                                                    std::optional<FeaturedProducts> featured,
                                                    QStringList takenIds, QString currentId);
    // The products ticked, in the order ticked; none when closed without adding.
    static QCoro::Task<std::optional<QList<Product>>>
    pickMany(QWidget *context, AppContext &app, std::optional<FeaturedProducts> featured,
             QStringList takenIds);

    const QList<Product> &selected() const { return _selected; }

Q_SIGNALS:
    void picked(const Product &product);
    void added(const QList<Product> &products);
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const Product &product);
    void toggle(const Product &product);
    void focusTile(qsizetype index);
    void chooseLater(const Product &product);
    // Chooses the one product the search left, once the answer to that search is shown.
    void chooseLoneMatch();
    QList<Product> featuredShown() const;
    void showProducts();
    void drawProducts();
    void addSectionLabel(const QString &objectName, const QString &text, bool supplier);
    void addTile(const Product &product);

    AppContext &_app;
    Mode _mode;
    std::optional<FeaturedProducts> _featured;
    QStringList _takenIds;
    QString _currentId;
    PickerSheetFrame *_frame;
    PickerAddFooter *_footer = nullptr;
    CatalogPickProvider *_provider;
    QList<Product> _selected;
    // The products that can be chosen, in the order shown.
    QList<QPointer<ProductPickerTile>> _choosable;
    bool _enterPending = false;
};

} // namespace corvanta
