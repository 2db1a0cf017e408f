/*
 * Runs the dialog that previews a barcode sticker and offers to download or print it. The provider
 * does the work: the footer buttons start its tasks, and its changed signal leads to render, which
 * brings the preview, the printer slot and the buttons in line with its state. Its other signals
 * become snack bar messages. The constructor connects these signals before it loads the printer
 * and builds the sticker, so that an early result is not missed.
 */
#include "features/products/widgets/print_sticker_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_snack_bar.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/tap_card.h"
#include "features/products/providers/print_sticker_provider.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kPadding = 20;
constexpr int kIconSize = 20;
constexpr QSize kFrameSize{211, 115};
constexpr qreal kInactiveOpacity = 0.6;

// Fire-and-forget: nothing a dialog action throws may vanish.
QCoro::Task<> reported(QCoro::Task<> task)
{
    // A QCoro task starts at once and runs on when the returned object is dropped, so callers need
    // not await it. An exception would then stay unseen in the dropped task, which is why it is
    // caught here.
    try {
        co_await std::move(task);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("sticker dialog"));
    }
}

QPushButton *footerButton(const QString &objectName, char16_t icon, const QString &text,
                          bool primary)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setIcon(
        IconView::toIcon(icon, 18, QColor(primary ? AppColors::onPrimary : AppColors::text)));
    if (!primary)
        button->setProperty("variant", QStringLiteral("outlined"));
    // The effect is installed from the start because setActive expects to find one; the button
    // owns it.
    button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
    return button;
}

// Use this only with buttons from footerButton: the cast relies on the opacity effect set there.
void setActive(QPushButton *button, bool active)
{
    button->setEnabled(active);
    static_cast<QGraphicsOpacityEffect *>(button->graphicsEffect())
        ->setOpacity(active ? 1.0 : kInactiveOpacity);
}

// Deletes the direct widgets of the layout at once, not later. Each entry should therefore be one
// widget that holds its own children, and a signal handler of such a widget must not lead here
// while it is still running.
void clear(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

// The footer buttons call text(), which reads _app, so _app has to be declared before them in the
// class. The frame, the slot and the buttons start without a parent and are adopted when the
// layouts are put together below.
PrintStickerDialog::PrintStickerDialog(QWidget *context, AppContext &app, Router *router,
                                       QString barcode, QString productName, double price)
    : SheetDialog(context, kMaximumWidth)
    , _app(app)
    , _router(router)
    , _state(new PrintStickerProvider(app, std::move(productName), std::move(barcode), price, this))
    , _frame(new QLabel)
    , _printerSlot(new QVBoxLayout)
    , _download(footerButton(QStringLiteral("stickerDownload"), AppIcons::fileDownload,
                             text("barcode.download"), false))
    , _print(footerButton(QStringLiteral("stickerPrint"), AppIcons::print, text("barcode.print"),
                          true))
{
    setObjectName(QStringLiteral("printStickerDialog"));
    auto *title = new QLabel(text("barcode.dialogTitle"));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("stickerClose"));
    close->setIcon(IconView::toIcon(AppIcons::close, kIconSize, QColor(AppColors::muted)));
    close->setAccessibleName(text("common.close"));
    connect(close, &QToolButton::clicked, this, [this] { closeWith(QVariant()); });
    auto *header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(close);

    auto *hint = new QLabel(_app.translator->trParams(
        QStringLiteral("barcode.printerSetup"),
        {{QStringLiteral("size"), QStringLiteral("\u20662\" x 1\"\u2069")}}));
    hint->setObjectName(QStringLiteral("stickerHint"));
    hint->setProperty("muted", true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    _frame->setObjectName(QStringLiteral("stickerFrame"));
    // The fixed size keeps the dialog from jumping when the frame changes between progress ring,
    // error text and sticker.
    _frame->setFixedSize(kFrameSize);
    _frame->setAlignment(Qt::AlignCenter);
    _frame->setWordWrap(true);
    _frame->setProperty("surface", QStringLiteral("white"));
    _frame->setAttribute(Qt::WA_StyledBackground);
    _frame->setStyleSheet(QStringLiteral("border: 1px solid palette(mid);"));

    auto *footer = new QHBoxLayout;
    footer->setSpacing(12);
    footer->addWidget(_download, 1);
    footer->addWidget(_print, 1);
    connect(_download, &QPushButton::clicked, this, [this] { reported(_state->download()); });
    connect(_print, &QPushButton::clicked, this, [this] { reported(_state->print()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(12);
    layout->addLayout(header);
    layout->addWidget(hint);
    layout->addWidget(_frame, 0, Qt::AlignHCenter);
    layout->addLayout(_printerSlot);
    layout->addLayout(footer);

    connect(_state, &PrintStickerProvider::changed, this, &PrintStickerDialog::render);
    connect(_state, &PrintStickerProvider::sent, this, [this](const QString &name) {
        AppSnackBar::showOver(this, _app.translator->trParams(QStringLiteral("printers.sentTo"),
                                                              {{QStringLiteral("name"), name}}));
    });
    connect(_state, &PrintStickerProvider::printFailed, this, &PrintStickerDialog::showFailure);
    connect(_state, &PrintStickerProvider::saveFailed, this, [this] {
        AppSnackBar::showOver(this, text("barcode.downloadFailed"), {SnackBarTone::error});
    });
    // The first drawing is made by hand, since no changed signal has reached the dialog yet.
    render();
    _state->loadPrinter();
    reported(_state->build());
}

// The answer of ask() is dropped: callers learn only that the dialog has finished.
QCoro::Task<> PrintStickerDialog::run()
{
    co_await ask();
}

QString PrintStickerDialog::text(const char *key) const
{
    return _app.translator->tr(QString::fromLatin1(key));
}

// Both footer buttons follow the same condition, so they become active and inactive together.
void PrintStickerDialog::render()
{
    renderPreview();
    renderPrinter();
    setActive(_download, _state->canRun());
    setActive(_print, _state->canRun());
}

void PrintStickerDialog::renderPreview()
{
    // Failure is tested first, because a null preview otherwise means that the sticker is still
    // being built.
    if (_state->previewFailed()) {
        _frame->setProperty("tone", QStringLiteral("error"));
        // Changing a dynamic property does not restyle a widget that is already polished; this
        // pair makes the style sheet look at it again.
        _frame->style()->unpolish(_frame);
        _frame->style()->polish(_frame);
        _frame->setText(text("barcode.addFailed"));
    } else if (_state->preview().isNull()) {
        _frame->setPixmap(ProgressRing::toIcon(24, 3, QColor(AppColors::primary)).pixmap(24, 24));
    } else {
        // The one-pixel border takes two pixels off each dimension, so 211 by 115 leaves 209 by
        // 113.
        const QSize room = kFrameSize - QSize(2, 2);
        _frame->setPixmap(QPixmap::fromImage(_state->preview().scaled(
            room * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

// The slot is emptied and refilled on each render. It stays empty until the printer lookup is
// done, then holds either the chosen printer's status or an invitation to set one up.
void PrintStickerDialog::renderPrinter()
{
    clear(_printerSlot);
    if (!_state->printerLoaded())
        return;
    // The condition tests whether the optional holds a printer; the reference merely gives it a
    // name for this branch.
    if (const std::optional<PrinterProfile> &printer = _state->printer()) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("stickerPrinterStatus"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // The size is filled in before the two strings are joined, so a printer name containing %1
        // is not taken for a placeholder. A width of 50 and a height of 25 read as 50×25 mm.
        auto *status = new ElidedLabel(
            _app.translator->trParams(QStringLiteral("printers.printsTo"),
                                      {{QStringLiteral("name"), printer->name}}) +
            QStringLiteral(" · %1×%2 mm").arg(printer->paperWidthMm).arg(printer->labelHeightMm));
        status->setObjectName(QStringLiteral("stickerPrinterName"));
        status->setProperty("muted", true);
        auto *change = new QPushButton(text("printers.change"));
        change->setObjectName(QStringLiteral("stickerChangePrinter"));
        change->setProperty("variant", QStringLiteral("text"));
        connect(change, &QPushButton::clicked, this, &PrintStickerDialog::openPrinterSettings);
        line->addWidget(status, 1);
        line->addWidget(change);
        _printerSlot->addWidget(row);
        return;
    }
    auto *invite = new TapCard([this] { openPrinterSettings(); });
    invite->setObjectName(QStringLiteral("stickerSetupPrinter"));
    invite->setProperty("card", true);
    invite->setAttribute(Qt::WA_StyledBackground);
    // Style sheets write the namespace separator as two dashes. Naming the class keeps the border
    // on the card, where a bare declaration would also reach the labels inside it.
    invite->setStyleSheet(QStringLiteral("corvanta--TapCard { border: 1px solid palette(mid); "
                                         "border-radius: 10px; }"));
    auto *column = new QVBoxLayout(invite);
    column->setContentsMargins(12, 10, 12, 10);
    auto *title = new QLabel(text("printers.hintTitle"));
    title->setProperty("textStyle", QStringLiteral("titleSmall"));
    title->setWordWrap(true);
    auto *desc = new QLabel(text("printers.hintSetup"));
    desc->setProperty("muted", true);
    desc->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(desc);
    _printerSlot->addWidget(invite);
}

// The failure stays until it is dismissed, with the system print dialog as the way out, also
// once this dialog has closed.
void PrintStickerDialog::showFailure(const QString &key)
{
    // The retry action holds the application context and its own copy of the sticker, not this
    // dialog or its provider, as it may be pressed after both are gone. The context must therefore
    // outlive the message.
    AppSnackBar::showPrintFailure(this, *_app.translator, key,
                                  [app = &_app, sticker = _state->content()] {
                                      reported(printStickerViaDialog(*app, sticker));
                                  });
}

void PrintStickerDialog::openPrinterSettings()
{
    // The router is copied to a local guarded pointer because closing may end this dialog's life;
    // nothing after closeWith touches a member. Without a router the dialog just closes.
    QPointer<Router> router = _router;
    closeWith(QVariant());
    if (router)
        ReturnToNavigation::goWithReturn(*router, u"/settings/printers");
}

// The coroutine holds `app` by reference only, so the context must stay alive until the dialog has
// finished. The strings are taken by value and moved on, so the caller's own need not last.
QCoro::Task<> showPrintStickerDialog(QWidget *context, AppContext &app, Router *router,
                                     QString barcode, QString productName, double price)
{
    auto *dialog = new PrintStickerDialog(context, app, router, std::move(barcode),
                                          std::move(productName), price);
    co_await dialog->run();
}

} // namespace corvanta
