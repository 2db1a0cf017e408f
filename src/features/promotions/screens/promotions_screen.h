#pragma once

#include "core/keyboard/wedge_scanner_mixin.h"
#include "core/platform/app_audio.h"
#include "domain/product.h"
#include "features/promotions/widgets/price_table.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

class QLabel;
class QPushButton;

namespace corvanta {

class PriceEntry;
class PromoStatCells;
class PromotionsProvider;
class Router;
class ScannerPortal;
class ScanningOverlay;
class WindowSize;
struct ScanSessionItem;
struct AppContext;

// Sets promotion prices in bulk: the products on promotion and those added in this visit (picked,
// or scanned with a keyboard-wedge scanner or, on phones, the camera), each with a price and
// optional first and last days; every change goes out at once. A table on wide windows, cards on
// narrow ones.
class PromotionsScreen : public QWidget, private WedgeScannerMixin, private PriceRows
{
    Q_OBJECT
public:
    PromotionsScreen(AppContext &app, Router &router, QWidget *parent = nullptr);
    ~PromotionsScreen() override;

    PromotionsProvider &provider() const { return *_provider; }
    QCoro::Task<> handleBarcode(QString code);
    QCoro::Task<> save();
    bool isScannerOpen() const { return _scannerOpen; }
    void setScannerOpen(bool open);

protected:
    void changeEvent(QEvent *event) override;

private:
    // What a row shows beyond its price input, updated in place while the user types.
    struct RowView
    {
        QPointer<QWidget> frame;
        QPointer<QLabel> regular;
        QPointer<QLabel> status;
        QPointer<QLabel> warning;
        QPointer<PromoStatCells> stats;
        QPointer<QLabel> scheduleText;
        QPointer<QPushButton> schedule;
    };

    void onWedgeScan(const QString &code) override;
    void onWedgeScanningChanged() override;
    // The scanner's closing Enter never presses a focused button.
    bool consumeWedgeEnter() const override { return true; }
    void refreshScanner();
    QList<ScanSessionItem> scanItems();
    QPushButton *scanButton(bool outlined);
    // Every price input of the product: its row's and its scan session row's.
    QList<PriceEntry *> priceInputsOf(const QString &productId) const;
    void build();
    void onProviderChanged();
    LoadState rowsLoadState() override;
    QWidget *rowsPlaceholder() override;
    QList<Product> listedRows() const override;
    QString rowsShape() const override;
    QWidget *tableHeader() override;
    QWidget *makeRow(const Product &product, bool table) override;
    void updateRow(const Product &product) override;
    void forgetRows() override { _rows.clear(); }
    void updateSaveControls();
    QWidget *tableRow(const Product &product);
    QWidget *card(const Product &product);
    QWidget *identity(const Product &product, RowView &view);
    PriceEntry *priceInput(const Product &product, const QString &namePrefix);
    QPushButton *removeButton(const Product &product);
    QPushButton *scheduleButton(const Product &product, RowView &view);
    QString scheduleLabel(const Product &product) const;
    Instant shopNow() const;
    QCoro::Task<> addFromPicker();
    QCoro::Task<> editSchedule(QString productId);
    void forgetInputs();

    AppContext &_app;
    Router &_router;
    PromotionsProvider *_provider;
    AppAudio _audio;
    WindowSize *_window;
    QWidget *_content = nullptr;
    // Its typed texts are kept by product id.
    PriceTable *_table;
    int _builtWidthClass = -1;
    QPointer<QPushButton> _headerSave;
    QPointer<QWidget> _saveBar;
    QPointer<QPushButton> _barSave;
    QHash<QString, RowView> _rows;
    bool _scannerOpen = false;
    // The products found by scanning in this visit, the most recent first, and how often each.
    QStringList _scanOrder;
    QHash<QString, int> _scanCounts;
    QPointer<QPushButton> _scanToggle;
    ScannerPortal *_scannerPortal = nullptr;
    ScanningOverlay *_scanningOverlay = nullptr;
};

} // namespace corvanta
