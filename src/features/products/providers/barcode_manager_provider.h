#pragma once

#include "core/services/products_api_service.h"
#include "domain/barcode_records.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class Translator;

// The barcodes of one saved product and the changes made to them. Every change goes to the
// backend at once and the list is then read again: which barcode is primary is always what the
// backend says. At most one add, edit or primary change runs at a time (`isBusy`); deletes are
// confirmed by the user and run on their own.
class BarcodeManagerProvider : public QObject
{
    Q_OBJECT
public:
    struct Config
    {
        QString productId;
        // Such a product only ever receives generated barcodes, and all of them print.
        bool isCustomBarcode = false;
    };

    BarcodeManagerProvider(ApiClient &client, const Translator &translator, Config config,
                           QObject *parent = nullptr);

    const Config &config() const { return _config; }
    const QList<ProductBarcode> &barcodes() const { return _barcodes; }
    bool isLoading() const { return _loading; }
    bool isBusy() const { return _busy; }
    bool isAdding() const { return _adding; }
    // The add panel asks the backend to make the code.
    bool generateMode() const { return _config.isCustomBarcode || _generate; }
    bool draftPrimary() const { return _draftPrimary; }
    const std::optional<QString> &editingId() const { return _editingId; }
    // Only a product's generated barcodes keep their value; a custom-barcode product's all do.
    bool isImmutable(const ProductBarcode &barcode) const;
    bool canPrint(const ProductBarcode &barcode) const { return isImmutable(barcode); }
    // The primary barcode goes only when it is the product's last one.
    bool canDelete(const ProductBarcode &barcode) const;

    // The texts of the add panel and of the edit row, as typed.
    QString draftBarcode;
    QString draftLabel;
    QString editBarcode;
    QString editLabel;

    QCoro::Task<> fetch();
    void beginAdd();
    void beginGenerate();
    void setDraftPrimary(bool on);
    // Empties the add panel and closes it.
    void resetDraft();
    void beginEdit(const ProductBarcode &barcode);
    void cancelEdit();
    // A code read by the scanner goes into the add panel, which opens, or into the edit row. It
    // is only placed: the user still sends it.
    void placeScannedCode(const QString &code, bool forEditRow);

    QCoro::Task<> add();
    QCoro::Task<> saveEdit(ProductBarcode barcode);
    QCoro::Task<> setPrimary(ProductBarcode barcode);
    QCoro::Task<> remove(ProductBarcode barcode);

Q_SIGNALS:
    void changed();
    // The list as the backend last gave it; the product's own barcode is its primary one.
    void listLoaded(const std::optional<QString> &primaryBarcode);
    // A translated outcome for the user.
    void succeeded(const QString &message);
    void failed(const QString &message);

private:
    struct WriteTexts
    {
        const char *context;
        const char *successKey;
        const char *failureKey;
        // Run once the write succeeded, before the list is read again.
        void (BarcodeManagerProvider::*afterSuccess)() = nullptr;
    };
    // One add, edit or primary change: busy meanwhile, the outcome told, the list read again.
    QCoro::Task<> write(QCoro::Task<> sending, WriteTexts texts);
    void fail(const std::exception_ptr &failure, const char *context, const char *fallbackKey);
    QString text(const char *key) const;

    ProductsApiService _api;
    const Translator &_translator;
    Config _config;
    QList<ProductBarcode> _barcodes;
    bool _loading = true;
    bool _busy = false;
    bool _adding = false;
    bool _generate = false;
    bool _draftPrimary = false;
    std::optional<QString> _editingId;
};

} // namespace corvanta
