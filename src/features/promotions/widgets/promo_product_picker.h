#pragma once

#include "domain/product.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class PickerAddFooter;
class PickerSheetFrame;
class CatalogPickProvider;
struct AppContext;

// Picks products of the offline catalogue for the promotions list. Products already listed are
// shown but cannot be picked; picks survive new searches and come back in the order picked.
class PromoProductPicker : public QWidget
{
    Q_OBJECT
public:
    PromoProductPicker(AppContext &app, QSet<QString> excludedIds, QWidget *parent = nullptr);

    // The picked products; none when closed without adding.
    static QCoro::Task<std::optional<QList<Product>>> pick(QWidget *context, AppContext &app,
                                                           QSet<QString> excludedIds);

    const QList<Product> &selected() const { return _selected; }

Q_SIGNALS:
    void added(const QList<Product> &products);

private:
    void toggle(const Product &product);
    void showProducts();

    AppContext &_app;
    QSet<QString> _excluded;
    PickerSheetFrame *_frame;
    PickerAddFooter *_footer;
    CatalogPickProvider *_provider;
    QList<Product> _selected;
};

} // namespace corvanta
