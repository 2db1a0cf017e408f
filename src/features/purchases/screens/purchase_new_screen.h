#pragma once

#include "core/keyboard/wedge_scanner_mixin.h"
#include "core/platform/app_audio.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QGridLayout;
class QToolButton;
class QVBoxLayout;

namespace corvanta {

class PurchaseNewProvider;
class Router;
class ScannerPortal;
class ScanningOverlay;
class WindowSize;
struct FeaturedProducts;
struct PurchaseFormLine;
struct AppContext;

// What the route hands the new-purchase form.
struct PurchasePrefill
{
    std::optional<QString> addBarcode;
    std::optional<QString> productId;
    QStringList productIds;
    std::optional<QString> supplier;
};

// Records a stock purchase: the vendor and invoice, the lines with their quantities and costs,
// how much is paid and how. The page is laid out again only when its shape changes (lines,
// status, notices), so typing keeps its place. A scanned code (a keyboard-wedge scanner, or the
// camera that narrow windows offer) adds its product; a code no product has may be linked to one,
// or the form is parked while the user creates the product.
class PurchaseNewScreen : public QWidget, private WedgeScannerMixin
{
    Q_OBJECT

public:
    PurchaseNewScreen(AppContext &app, Router &router, PurchasePrefill prefill,
                      QWidget *parent = nullptr);
    ~PurchaseNewScreen() override;

    PurchaseNewProvider &provider() const { return *_provider; }
    QCoro::Task<> save();
    // A code from a scanner: its product on the form, else the offer to link it.
    QCoro::Task<> handleBarcode(QString code);
    bool linkSheetOpen() const { return _linkSheetOpen; }
    bool isScannerOpen() const { return _scannerOpen; }
    void setScannerOpen(bool open);

protected:
    void changeEvent(QEvent *event) override;

private:
    void onWedgeScan(const QString &code) override;
    void onWedgeScanningChanged() override;
    bool shouldIgnoreWedgeKey() const override;
    // The scanner's closing Enter never presses a focused button.
    bool consumeWedgeEnter() const override { return true; }
    // The camera is offered below this width only.
    bool isNarrow() const;
    bool isWide() const;
    bool isLarge() const;
    // The cards' inner spacing: tighter on a phone.
    int padding() const;
    void refreshScanner();
    QToolButton *scannerToggle();
    void showScannerToggle();
    QCoro::Task<> openLinkSheet(QString code);
    QCoro::Task<> addLinked(QString productId);
    void createProductFor(const QString &code);
    QString shape() const;
    void refresh();
    void build();
    QWidget *vendorCard();
    QWidget *supplierHint();
    QGridLayout *invoiceAndDate();
    // The amber notice of an invoice number already recorded; none without one.
    QWidget *duplicateWarning();
    QWidget *linesCard();
    // `number` counts from the oldest line, which shows 1.
    QWidget *lineCard(int serial, int number);
    QWidget *lineHeader(const PurchaseFormLine &line, int number);
    QWidget *lineTotalRow(const QString &suffix);
    QWidget *updateStockRow(const PurchaseFormLine &line);
    QWidget *totalsCard();
    void updateFigures();
    void followStore();
    QCoro::Task<> applyPrefill(PurchasePrefill prefill);
    QCoro::Task<> pickFor(int serial);
    QCoro::Task<> addProduct();
    QCoro::Task<std::optional<FeaturedProducts>> supplierFeatured();
    QCoro::Task<> pickDate();
    QCoro::Task<> leave();
    QWidget *statusButtons();
    QWidget *wasChips(const PurchaseFormLine &line);

    AppContext &_app;
    Router &_router;
    PurchaseNewProvider *_provider;
    QWidget *_content = nullptr;
    QString _builtShape;
    AppAudio _audio;
    bool _linkSheetOpen = false;
    // The product picker takes its own keys: Enter there chooses, it ends no scan.
    bool _pickerOpen = false;
    // The form is being left on purpose (saved, given up, parked): nothing is asked any more.
    bool _leaving = false;
    bool _scannerOpen = false;
    WindowSize *_window = nullptr;
    QPointer<QToolButton> _scanToggle;
    ScannerPortal *_scannerPortal = nullptr;
    ScanningOverlay *_scanningOverlay = nullptr;
};

} // namespace corvanta
