/*
 * Shows a product's barcodes with the controls to add, edit, delete and print them, and redraws
 * from a provider that holds the list, the draft and the edit state. Clicks and typing go to the
 * provider; its changed signal comes back to render, which rebuilds the list rows and the submit
 * button but keeps the draft inputs alive. Scanning, deleting and printing are coroutines that
 * wait on a sheet or dialog, during which the rows, or this whole widget, may go away. For that
 * reason their arguments are copies and the callbacks hold guarded pointers.
 */
#include "features/products/widgets/barcode_manager.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/barcode_scanner_sheet.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/progress_ring.h"
#include "features/products/providers/barcode_manager_provider.h"
#include "features/products/widgets/barcode_rows.h"
#include "features/products/widgets/print_sticker_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kButtonIcon = 18;
constexpr int kSpinnerSize = 24;

// Both arguments are taken by value so that the coroutine's own frame keeps them alive while
// remove is awaited. If the provider was destroyed before the user confirmed, this finishes at
// once and removes nothing.
QCoro::Task<> removeIfOpen(QPointer<BarcodeManagerProvider> provider, ProductBarcode barcode)
{
    if (provider)
        co_await provider->remove(std::move(barcode));
}

// The button is returned without a parent; the layout the caller adds it to gives it one.
QPushButton *outlineButton(const QString &objectName, const QString &label, char16_t glyph)
{
    auto *button = new QPushButton(label);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setIcon(glyphIcon(glyph, QColor(AppColors::text), kButtonIcon));
    return button;
}

} // namespace

// The provider is built from the _config member because the config parameter has already been
// moved from by then. This relies on _config being declared before _provider in the class, since
// members are initialised in declaration order.
BarcodeManager::BarcodeManager(AppContext &app, Router *router, Config config, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _config(std::move(config))
    , _provider(new BarcodeManagerProvider(*app.api, *app.translator,
                                           {_config.productId, _config.isCustomBarcode}, this))
{
    setObjectName(QStringLiteral("barcodeManager"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    _listSlot = new QWidget;
    _list = new QVBoxLayout(_listSlot);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(8);
    column->addWidget(_listSlot);
    column->addWidget(buildAddButtons());
    column->addWidget(buildAddPanel());
    connect(_provider, &BarcodeManagerProvider::changed, this, &BarcodeManager::render);
    // This joins signal to signal: the provider's listLoaded is passed on under this widget's own
    // name, so the owning form needs no knowledge of the provider to follow the primary barcode.
    connect(_provider, &BarcodeManagerProvider::listLoaded, this,
            &BarcodeManager::primaryBarcodeChanged);
    connect(_provider, &BarcodeManagerProvider::succeeded, this,
            [this](const QString &message) { AppToast::success(this, message); });
    connect(_provider, &BarcodeManagerProvider::failed, this,
            [this](const QString &message) { AppToast::error(this, message); });
    // The first drawing has to come after the three build calls, because render uses the widgets
    // they create without checking for null. It also gives the section a proper state before the
    // provider's first changed signal.
    render();
}

QString BarcodeManager::text(const char *key) const
{
    return _app.translator->tr(QString::fromLatin1(key));
}

// The badge is decided once here, as _config doesn't change after construction. The count label is
// left empty and gets its number from render.
QWidget *BarcodeManager::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *title = new QLabel(text("barcode.linkedBarcodes").toUpper());
    title->setProperty("textStyle", QStringLiteral("bodySmall"));
    title->setProperty("muted", true);
    row->addWidget(title);
    if (_config.isCustomBarcode) {
        auto *badge = new QLabel(text("barcode.customBadge").toUpper());
        badge->setObjectName(QStringLiteral("barcodeCustomBadge"));
        badge->setProperty("barcodeTag", QStringLiteral("custom"));
        row->addWidget(badge);
    }
    row->addStretch(1);
    _count = new QLabel;
    _count->setObjectName(QStringLiteral("barcodeCount"));
    _count->setProperty("barcodeTag", QStringLiteral("count"));
    row->addWidget(_count);
    return header;
}

// A custom-barcode product gets one wide button that starts the draft through beginAdd. Other
// products get three ways in: typing and scanning both start with beginAdd, while generating goes
// through beginGenerate. The whole group is hidden by render while a draft is open.
QWidget *BarcodeManager::buildAddButtons()
{
    _addButtons = new QWidget;
    if (_config.isCustomBarcode) {
        auto *row = new QHBoxLayout(_addButtons);
        row->setContentsMargins(0, 0, 0, 0);
        QPushButton *generate =
            outlineButton(QStringLiteral("barcodeGenerate"), text("barcode.generateBarcode"),
                          AppIcons::autoAwesome);
        connect(generate, &QPushButton::clicked, _provider, &BarcodeManagerProvider::beginAdd);
        row->addWidget(generate, 1);
        return _addButtons;
    }
    // Narrow forms take the buttons on two lines rather than cut their labels.
    auto *row = new FlowLayout(_addButtons, 8);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton *add =
        outlineButton(QStringLiteral("barcodeAdd"), text("barcode.addBarcode"), AppIcons::add);
    connect(add, &QPushButton::clicked, _provider, &BarcodeManagerProvider::beginAdd);
    QPushButton *scan =
        outlineButton(QStringLiteral("barcodeScan"), text("barcode.scan"), AppIcons::qrCodeScanner);
    // The draft is opened first, so the panel is already there to receive the code when the
    // scanner sheet closes. Dismissing the sheet leaves the draft open for typing.
    connect(scan, &QPushButton::clicked, this, [this] {
        _provider->beginAdd();
        openScanner(false);
    });
    QToolButton *generate = barcodeAction(QStringLiteral("barcodeGenerate"), AppIcons::autoAwesome,
                                          text("barcode.generateBarcode"), QStringLiteral("plain"));
    generate->setMinimumSize(44, 44);
    connect(generate, &QToolButton::clicked, _provider, &BarcodeManagerProvider::beginGenerate);
    row->addWidget(add);
    row->addWidget(scan);
    row->addWidget(generate);
    return _addButtons;
}

// The panel is built once and then only shown, hidden and refreshed, so the inputs keep their
// focus and cursor between renders. Its submit button is the exception: _submitSlot starts empty
// and renderAddPanel fills it.
QWidget *BarcodeManager::buildAddPanel()
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("barcodeAddPanel"));
    panel->setProperty("barcodeRow", QStringLiteral("panel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    _addPanel = panel;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    _generateNote = new QLabel(
        text(_config.isCustomBarcode ? "barcode.autoGenerateNote" : "barcode.generateNote"));
    _generateNote->setObjectName(QStringLiteral("barcodeGenerateNote"));
    _generateNote->setWordWrap(true);
    _generateNote->setProperty("muted", true);
    column->addWidget(_generateNote);
    _draftCodeRow = new QWidget;
    auto *codeRow = new QHBoxLayout(_draftCodeRow);
    codeRow->setContentsMargins(0, 0, 0, 0);
    codeRow->setSpacing(8);
    _draftBarcode = barcodeInput(QStringLiteral("barcodeDraftInput"), {},
                                 text("product.barcodePlaceholder"), true);
    // textEdited reports the user's typing but not setText, so when renderAddPanel writes the
    // draft into the input, the value isn't sent back to the provider.
    connect(_draftBarcode, &QLineEdit::textEdited, this,
            [this](const QString &text) { _provider->draftBarcode = text; });
    QToolButton *scan = barcodeAction(QStringLiteral("barcodeDraftScan"), AppIcons::qrCodeScanner,
                                      text("common.scanBarcode"), QStringLiteral("plain"));
    connect(scan, &QToolButton::clicked, this, [this] { openScanner(false); });
    codeRow->addWidget(_draftBarcode, 1);
    codeRow->addWidget(scan);
    column->addWidget(_draftCodeRow);
    _draftLabel = barcodeInput(QStringLiteral("barcodeDraftLabel"), {},
                               text("barcode.labelPlaceholder"), false);
    connect(_draftLabel, &QLineEdit::textEdited, this,
            [this](const QString &text) { _provider->draftLabel = text; });
    column->addWidget(_draftLabel);
    _makePrimary = new QCheckBox(text("barcode.makePrimary"));
    _makePrimary->setObjectName(QStringLiteral("barcodeMakePrimary"));
    // clicked is used rather than toggled because setChecked in renderAddPanel would emit toggled
    // and feed the provider its own value again.
    connect(_makePrimary, &QCheckBox::clicked, _provider, &BarcodeManagerProvider::setDraftPrimary);
    column->addWidget(_makePrimary);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(text("common.cancel"));
    cancel->setObjectName(QStringLiteral("barcodeDraftCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, _provider, &BarcodeManagerProvider::resetDraft);
    buttons->addWidget(cancel);
    _submitSlot = new QVBoxLayout;
    _submitSlot->setContentsMargins(0, 0, 0, 0);
    buttons->addLayout(_submitSlot);
    column->addLayout(buttons);
    return panel;
}

// Runs on each changed signal and may be called at any time after construction. The add buttons
// and the panel exclude each other through isAdding. A closed panel isn't refreshed; the render
// that opens it brings it up to date.
void BarcodeManager::render()
{
    _count->setText(QString::number(_provider->barcodes().size()));
    renderList();
    _addButtons->setVisible(!_provider->isAdding());
    _addPanel->setVisible(_provider->isAdding());
    if (_provider->isAdding())
        renderAddPanel();
}

// Throws the old rows away and ends in one of three states: a spinner while loading, a note when
// there are no barcodes, or one row per barcode. With barcodes b1, b2 and b3 and editingId b2, the
// result is a plain row, an edit row and a plain row.
void BarcodeManager::renderList()
{
    clearLayout(_list);
    if (_provider->isLoading()) {
        auto *spinner = new ProgressRing(kSpinnerSize, 2.5, QColor(AppColors::primary));
        spinner->setObjectName(QStringLiteral("barcodesLoading"));
        _list->addWidget(spinner, 0, Qt::AlignHCenter);
        // Leaving here keeps _shownEditId as it was, so a reload in the middle of an edit doesn't
        // count as opening the edit again and the focus isn't moved.
        return;
    }
    const QList<ProductBarcode> &barcodes = _provider->barcodes();
    if (barcodes.isEmpty()) {
        auto *empty = new QLabel(text("barcode.emptyState"));
        empty->setObjectName(QStringLiteral("barcodesEmpty"));
        empty->setProperty("muted", true);
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        _list->addWidget(empty);
        return;
    }
    // The rows keep these callbacks, so they capture guarded pointers: a call that arrives after
    // the provider or this widget is destroyed does nothing.
    QPointer<BarcodeManagerProvider> provider(_provider);
    QPointer self(this);
    const BarcodeRowActions rowActions{[provider](const ProductBarcode &barcode) {
                                           if (provider)
                                               provider->setPrimary(barcode);
                                       },
                                       [self](const ProductBarcode &barcode) {
                                           if (self)
                                               self->printSticker(barcode);
                                       },
                                       [provider](const ProductBarcode &barcode) {
                                           if (provider)
                                               provider->beginEdit(barcode);
                                       },
                                       [self](const ProductBarcode &barcode) {
                                           if (self)
                                               self->confirmDelete(barcode);
                                       }};
    // Passing true sends the scanned code to the row being edited; the add panel's scan buttons
    // pass false for the draft.
    const BarcodeEditActions editActions{[self] {
                                             if (self)
                                                 self->openScanner(true);
                                         },
                                         [provider] {
                                             if (provider)
                                                 provider->cancelEdit();
                                         },
                                         [provider](const ProductBarcode &barcode) {
                                             if (provider)
                                                 provider->saveEdit(barcode);
                                         }};
    const std::optional<QString> &editingId = _provider->editingId();
    for (const ProductBarcode &barcode : barcodes) {
        // With no edit open, editingId is empty and matches no barcode's id, so each one gets the
        // plain row.
        if (editingId != barcode.id) {
            _list->addWidget(barcodeRow(*_app.translator, *_provider, barcode, rowActions));
            continue;
        }
        QWidget *row = barcodeEditRow(*_app.translator, *_provider, barcode, editActions);
        _list->addWidget(row);
        // A row that opens with a fixed code hands the keys to its label.
        if (_shownEditId != editingId && _provider->isImmutable(barcode)) {
            // After the layout has shown the row, or the focus is refused.
            QPointer label(row->findChild<QLineEdit *>(QStringLiteral("barcodeEditLabel")));
            // Another render may discard this row before the queued call runs, which is why the
            // label is held by a guarded pointer and tested again inside.
            QMetaObject::invokeMethod(
                this,
                [label] {
                    if (label)
                        label->setFocus();
                },
                Qt::QueuedConnection);
        }
    }
    // Remembered so that the focus moves once per edit. While b2 is being edited, the next render
    // finds both ids equal and leaves the focus alone; after the edit closes, an empty value is
    // stored here, so opening b2 again counts as new.
    _shownEditId = editingId;
}

void BarcodeManager::renderAddPanel()
{
    const bool generate = _provider->generateMode();
    _generateNote->setVisible(generate);
    _draftCodeRow->setVisible(!generate);
    // setText moves the cursor to the end and clears the undo history, so it is called only when
    // the texts differ. Someone correcting the middle of 1234 has already put that text in the
    // draft, and their cursor stays in place. A scanned or reset draft does differ and is written.
    if (_draftBarcode->text() != _provider->draftBarcode)
        _draftBarcode->setText(_provider->draftBarcode);
    if (_draftLabel->text() != _provider->draftLabel)
        _draftLabel->setText(_provider->draftLabel);
    // A first barcode has nothing to take the primary place from.
    _makePrimary->setVisible(!_provider->barcodes().isEmpty());
    _makePrimary->setChecked(_provider->draftPrimary());
    // The button is made anew on each render so that its label, icon and busy look follow
    // generateMode and isBusy.
    clearLayout(_submitSlot);
    QPushButton *submit = barcodePrimaryAction(
        QStringLiteral("barcodeDraftSubmit"),
        text(generate ? "barcode.generateBarcode" : "barcode.addBarcode"),
        generate ? AppIcons::autoAwesome : AppIcons::check, _provider->isBusy());
    QPointer<BarcodeManagerProvider> provider(_provider);
    connect(submit, &QPushButton::clicked, _provider, [provider] {
        if (provider)
            provider->add();
    });
    _submitSlot->addWidget(submit);
}

// Callers drop the returned task; a QCoro coroutine starts at once and runs on without it. This
// widget may be destroyed while the sheet is open, so no member is touched after the wait until
// self has been checked. A sheet closed without a code changes nothing.
QCoro::Task<> BarcodeManager::openScanner(bool forEditRow)
{
    QPointer self(this);
    const std::optional<QString> code = co_await BarcodeScannerSheet::show(this);
    if (!self || !code)
        co_return;
    _provider->placeScannedCode(*code, forEditRow);
}

// The barcode is a copy because the row that passed it may be rebuilt while the dialog waits for
// an answer.
QCoro::Task<> BarcodeManager::confirmDelete(ProductBarcode barcode)
{
    ConfirmationOptions options;
    options.title = text("barcode.deleteTitle");
    options.message = _app.translator->trParams(QStringLiteral("barcode.deleteDesc"),
                                                {{QStringLiteral("barcode"), barcode.barcode}});
    options.confirmText = text("common.delete");
    options.cancelText = text("common.cancel");
    QPointer<BarcodeManagerProvider> provider(_provider);
    // The lambda isn't a coroutine itself. If it were, its captures would live in the lambda
    // object and could be gone when it resumed; calling removeIfOpen copies them into that
    // coroutine's frame instead.
    options.onConfirm = [provider, barcode]() { return removeIfOpen(provider, barcode); };
    co_await showConfirmationDialog(this, std::move(options));
}

// The row callback drops the task, so an exception leaving this coroutine would go unseen;
// catching everything here gets it reported. Nothing of this widget is used after the wait, so no
// guarded pointer is needed.
QCoro::Task<> BarcodeManager::printSticker(ProductBarcode barcode)
{
    try {
        const QString code = barcode.barcode;
        const QString name = _config.productName;
        const double price = _config.sellingPrice;
        co_await showPrintStickerDialog(this, _app, _router, code, name, price);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("BarcodeManager sticker"));
    }
}

} // namespace corvanta
