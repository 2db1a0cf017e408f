/*
 * Keeps a product's barcode list together with the state of its add panel and edit row, and sends
 * changes to the API. Adding, editing and choosing the primary check their input and then share
 * write(), which holds the busy flag, tells the outcome and reads the list again; deleting follows
 * a similar path without the flag. State changes are announced through changed. Code that resumes
 * after a request first checks that the provider still exists.
 */
#include "features/products/providers/barcode_manager_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"

#include <QPointer>

namespace corvanta {

namespace {

// The backend's answer is not needed: the list is read again after every write.
template <typename Answer>
QCoro::Task<> answerIgnored(QCoro::Task<Answer> sending)
{
    // Only the answer is dropped: an exception from the request still passes through to whoever
    // awaits this task.
    co_await std::move(sending);
}

} // namespace

BarcodeManagerProvider::BarcodeManagerProvider(ApiClient &client, const Translator &translator,
                                               Config config, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _config(std::move(config))
{
    // The returned task is dropped; the coroutine runs on by itself and handles its own failures.
    // Until it finishes, isLoading() is true.
    fetch();
}

bool BarcodeManagerProvider::isImmutable(const ProductBarcode &barcode) const
{
    return _config.isCustomBarcode || barcode.isGenerated;
}

bool BarcodeManagerProvider::canDelete(const ProductBarcode &barcode) const
{
    // With three barcodes the two others can be deleted but not the primary; once it is the only
    // one left, it can go too.
    return !barcode.isPrimary || _barcodes.size() == 1;
}

QString BarcodeManagerProvider::text(const char *key) const
{
    return _translator.tr(QString::fromLatin1(key));
}

void BarcodeManagerProvider::fail(const std::exception_ptr &failure, const char *context,
                                  const char *fallbackKey)
{
    ErrorReporter::report(failure, QString::fromLatin1(context));
    Q_EMIT failed(writeErrorMessage(_translator, failure, text(fallbackKey)));
}

QCoro::Task<> BarcodeManagerProvider::fetch()
{
    // The provider may be destroyed while the request runs. The QPointer then turns null, and no
    // member may be touched after the co_await.
    QPointer self(this);
    const QString productId = _config.productId;
    try {
        QList<ProductBarcode> answer = co_await _api.getBarcodes(productId);
        if (!self)
            co_return;
        _barcodes = std::move(answer);
        // Stays empty when the list is empty or no barcode is marked primary, and listeners are
        // told so.
        std::optional<QString> primary;
        for (const ProductBarcode &barcode : std::as_const(_barcodes)) {
            if (barcode.isPrimary)
                primary = barcode.barcode;
        }
        _loading = false;
        Q_EMIT changed();
        Q_EMIT listLoaded(primary);
    } catch (...) {
        // A list that cannot be read again keeps what it showed; the user sees no message.
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("BarcodeManagerProvider.fetch"));
        if (!self)
            co_return;
        _loading = false;
        Q_EMIT changed();
    }
}

void BarcodeManagerProvider::beginAdd()
{
    // Only the mode and the primary choice are reset; texts already in the draft stay.
    _adding = true;
    _generate = false;
    _draftPrimary = false;
    Q_EMIT changed();
}

void BarcodeManagerProvider::beginGenerate()
{
    _adding = true;
    _generate = true;
    _draftPrimary = false;
    Q_EMIT changed();
}

void BarcodeManagerProvider::setDraftPrimary(bool on)
{
    _draftPrimary = on;
    Q_EMIT changed();
}

void BarcodeManagerProvider::resetDraft()
{
    draftBarcode.clear();
    draftLabel.clear();
    _draftPrimary = false;
    _adding = false;
    _generate = false;
    Q_EMIT changed();
}

void BarcodeManagerProvider::beginEdit(const ProductBarcode &barcode)
{
    // There is one id and one pair of texts, so starting on another barcode replaces an edit in
    // progress.
    _editingId = barcode.id;
    editBarcode = barcode.barcode;
    editLabel = barcode.label.value_or(QString());
    Q_EMIT changed();
}

void BarcodeManagerProvider::cancelEdit()
{
    _editingId.reset();
    editBarcode.clear();
    editLabel.clear();
    Q_EMIT changed();
}

void BarcodeManagerProvider::placeScannedCode(const QString &code, bool forEditRow)
{
    if (forEditRow) {
        editBarcode = code;
    } else {
        draftBarcode = code;
        _adding = true;
    }
    Q_EMIT changed();
}

QCoro::Task<> BarcodeManagerProvider::add()
{
    // In generate mode the typed code is neither checked nor sent.
    const bool generate = generateMode();
    NewBarcode barcode;
    barcode.autoGenerate = generate;
    if (!generate) {
        barcode.barcode = draftBarcode.trimmed();
        if (barcode.barcode.isEmpty()) {
            Q_EMIT failed(text("barcode.errorEmpty"));
            co_return;
        }
    }
    // From this check to the point where write() sets the flag nothing is awaited, so two calls on
    // the same thread cannot both get through.
    if (_busy)
        co_return;
    const QString label = draftLabel.trimmed();
    if (!label.isEmpty())
        barcode.label = label;
    // A product without barcodes shows no primary choice; the backend decides for its first one.
    barcode.isPrimary = _draftPrimary && !_barcodes.isEmpty();
    const QString productId = _config.productId;
    QCoro::Task<> sending = answerIgnored(_api.addBarcode(productId, barcode));
    const WriteTexts texts{"BarcodeManagerProvider.add",
                           generate ? "barcode.generated" : "barcode.added", "barcode.addFailed",
                           &BarcodeManagerProvider::resetDraft};
    co_await write(std::move(sending), texts);
}

QCoro::Task<> BarcodeManagerProvider::saveEdit(ProductBarcode barcode)
{
    const QString code = editBarcode.trimmed();
    if (code.isEmpty()) {
        Q_EMIT failed(text("barcode.errorEmpty"));
        co_return;
    }
    if (_busy)
        co_return;
    JsonObject changes;
    if (code != barcode.barcode)
        changes.insert(QStringLiteral("barcode"), code);
    // A label emptied here is sent as an empty text, which clears it.
    const QString label = editLabel.trimmed();
    // A missing label counts as empty, so leaving it blank is no change. With code "123" stored
    // and no label, typing " 123 " gives no changes, and the edit closes without a request.
    if (label != barcode.label.value_or(QString()))
        changes.insert(QStringLiteral("label"), label);
    if (changes.isEmpty()) {
        cancelEdit();
        co_return;
    }
    const QString productId = _config.productId;
    const QString barcodeId = barcode.id;
    QCoro::Task<> sending = answerIgnored(_api.updateBarcode(productId, barcodeId, changes));
    const WriteTexts texts{"BarcodeManagerProvider.saveEdit", "barcode.updated",
                           "barcode.updateFailed", &BarcodeManagerProvider::cancelEdit};
    co_await write(std::move(sending), texts);
}

QCoro::Task<> BarcodeManagerProvider::setPrimary(ProductBarcode barcode)
{
    if (barcode.isPrimary || _busy)
        co_return;
    const QString productId = _config.productId;
    const QString barcodeId = barcode.id;
    const JsonObject changes{{QStringLiteral("isPrimary"), true}};
    QCoro::Task<> sending = answerIgnored(_api.updateBarcode(productId, barcodeId, changes));
    const WriteTexts texts{"BarcodeManagerProvider.setPrimary", "barcode.primarySet",
                           "barcode.updateFailed"};
    co_await write(std::move(sending), texts);
}

// The request has already been started by the caller, since QCoro tasks begin running when they
// are called; here it is awaited.
QCoro::Task<> BarcodeManagerProvider::write(QCoro::Task<> sending, WriteTexts texts)
{
    QPointer self(this);
    _busy = true;
    Q_EMIT changed();
    try {
        co_await std::move(sending);
        if (!self)
            co_return;
        // Success is told and the panel or row closed before the list is read again, so neither
        // waits for the second request.
        Q_EMIT succeeded(text(texts.successKey));
        if (texts.afterSuccess)
            (this->*texts.afterSuccess)();
        // fetch() catches its own request failures, so a list that cannot be read is not reported
        // as a failed write. The busy flag stays set until it is done.
        co_await fetch();
        if (!self)
            co_return;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Without the provider there is no translator to use and nobody to tell, so the failure is
        // only reported.
        if (!self) {
            ErrorReporter::report(failure, QString::fromLatin1(texts.context));
            co_return;
        }
        fail(failure, texts.context, texts.failureKey);
    }
    // Reached after success and failure alike. After a failed request the panel or row is still
    // open with its texts, ready for another try.
    _busy = false;
    Q_EMIT changed();
}

QCoro::Task<> BarcodeManagerProvider::remove(ProductBarcode barcode)
{
    QPointer self(this);
    const QString productId = _config.productId;
    const QString barcodeId = barcode.id;
    try {
        co_await _api.removeBarcode(productId, barcodeId);
        if (!self)
            co_return;
        Q_EMIT succeeded(text("barcode.removed"));
        // An edit row open on the deleted barcode is closed; one open on another barcode keeps its
        // texts.
        if (_editingId == barcodeId)
            cancelEdit();
        co_await fetch();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self) {
            ErrorReporter::report(failure, QStringLiteral("BarcodeManagerProvider.remove"));
            co_return;
        }
        fail(failure, "BarcodeManagerProvider.remove", "barcode.removeFailed");
    }
}

} // namespace corvanta
