/*
 * Builds the widgets that show and edit a product's barcodes: a display row, an edit row, and the
 * buttons, inputs and font they share. Each function that makes a widget returns a new one without
 * a parent, so the caller has to place it in a layout or own it. The rows read the provider once
 * while they are built and do not listen to it, so a changed state shows only when the caller
 * builds the row again. Clicks leave through the callbacks in the action structs, while typing in
 * the edit row is written straight into the provider's edit fields.
 */
#include "features/products/widgets/barcode_rows.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/glyph_icon.h"
#include "features/products/providers/barcode_manager_provider.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kActionIcon = 18;
constexpr int kInputHeight = 40;

// The property is set before the frame is first styled, so a style sheet rule that selects on it
// applies without a repolish. `tinted` only picks its value; no colour is set here.
QFrame *rowFrame(const QString &objectName, bool tinted)
{
    auto *frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setProperty("barcodeRow", tinted ? QStringLiteral("primary") : QStringLiteral("plain"));
    frame->setAttribute(Qt::WA_StyledBackground);
    return frame;
}

// Only the code has a stretch factor, so it takes the spare width and the primary tag keeps its
// own size beside it.
QWidget *identity(const Translator &translator, const ProductBarcode &barcode)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    auto *code = new ElidedLabel(barcode.barcode);
    code->setObjectName(QStringLiteral("barcodeCode_") + barcode.id);
    code->setFont(barcodeFont(15));
    line->addWidget(code, 1);
    if (barcode.isPrimary) {
        auto *tag = new QLabel(translator.tr(QStringLiteral("barcode.primary")).toUpper());
        tag->setProperty("barcodeTag", QStringLiteral("primary"));
        line->addWidget(tag, 0, Qt::AlignVCenter);
    }
    column->addLayout(line);
    // A missing label and an empty one are treated alike: no second line is added, and the code
    // stands alone in the column.
    if (barcode.label && !barcode.label->isEmpty()) {
        auto *label = new ElidedLabel(*barcode.label);
        label->setObjectName(QStringLiteral("barcodeLabel_") + barcode.id);
        label->setProperty("muted", true);
        column->addWidget(label);
    }
    return box;
}

} // namespace

QFont barcodeFont(int pixelSize)
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A pixel size replaces the point size of the system font, so the result does not vary with
    // the screen's dots per inch.
    mono.setPixelSize(pixelSize);
    return mono;
}

QToolButton *barcodeAction(const QString &objectName, char16_t glyph, const QString &tooltip,
                           const QString &kind)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setProperty("barcodeAction", kind);
    button->setToolTip(tooltip);
    // The button has no text, so the tooltip is also the name a screen reader gets.
    button->setAccessibleName(tooltip);
    // This is the resting icon in the muted colour; barcodeRow replaces it for the star of a
    // primary barcode.
    button->setIcon(glyphIcon(glyph, QColor(AppColors::muted), kActionIcon));
    button->setIconSize({kActionIcon, kActionIcon});
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLineEdit *barcodeInput(const QString &objectName, const QString &text, const QString &hint,
                        bool forBarcode)
{
    auto *input = new QLineEdit(text);
    input->setObjectName(objectName);
    input->setPlaceholderText(hint);
    input->setProperty("barcodeInput", true);
    input->setFixedHeight(kInputHeight);
    if (forBarcode) {
        input->setFont(barcodeFont(15));
        // This is a hint for on-screen keyboards and no validator: letters can still be typed or
        // pasted.
        input->setInputMethodHints(Qt::ImhPreferNumbers);
    }
    return input;
}

// `busy` is read once, when the button is made. The button does not leave the waiting state by
// itself; it has to be built again.
QPushButton *barcodePrimaryAction(const QString &objectName, const QString &label, char16_t glyph,
                                  bool busy)
{
    auto *button = new QPushButton(label);
    button->setObjectName(objectName);
    const QColor ink(AppColors::onPrimary);
    button->setIcon(busy ? busyIcon(ink, kActionIcon) : glyphIcon(glyph, ink, kActionIcon));
    // Waiting shows on the button and takes no second tap.
    button->setEnabled(!busy);
    return button;
}

// Every lambda below holds its own copy of the barcode and of the one callback it needs, so the
// row does not depend on `barcode` or `actions` after this call returns. A callback whose button
// can be pressed must be set, because calling an empty std::function throws.
QWidget *barcodeRow(const Translator &translator, const BarcodeManagerProvider &state,
                    const ProductBarcode &barcode, const BarcodeRowActions &actions)
{
    QFrame *frame = rowFrame(QStringLiteral("barcodeRow_") + barcode.id, barcode.isPrimary);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    QToolButton *star =
        barcodeAction(QStringLiteral("barcodeStar_") + barcode.id,
                      barcode.isPrimary ? AppIcons::star : AppIcons::starBorder,
                      translator.tr(barcode.isPrimary ? QStringLiteral("barcode.primary")
                                                      : QStringLiteral("barcode.setPrimary")),
                      QStringLiteral("star"));
    star->setProperty("active", barcode.isPrimary);
    if (barcode.isPrimary) {
        // Never pressable, yet drawn at full strength: it marks the primary barcode.
        QIcon filled = glyphIcon(AppIcons::star, QColor(AppColors::onPrimary), kActionIcon);
        // Qt derives a greyed picture for a disabled button when an icon has none of its own.
        // Registering the normal picture for the disabled mode prevents that.
        filled.addPixmap(filled.pixmap(kActionIcon, QIcon::Normal), QIcon::Disabled);
        star->setIcon(filled);
    }
    // The star is off in two cases: the barcode is already the primary one, or the provider is
    // busy. Only the first also changes the icon.
    star->setEnabled(!barcode.isPrimary && !state.isBusy());
    QObject::connect(star, &QToolButton::clicked, frame,
                     [barcode, act = actions.setPrimary] { act(barcode); });
    row->addWidget(star);
    row->addWidget(identity(translator, barcode), 1);
    // Print and delete are left out altogether when the provider does not allow them, whereas edit
    // is present in every row.
    if (state.canPrint(barcode)) {
        QToolButton *print = barcodeAction(
            QStringLiteral("barcodePrint_") + barcode.id, AppIcons::print,
            translator.tr(QStringLiteral("barcode.printSticker")), QStringLiteral("plain"));
        QObject::connect(print, &QToolButton::clicked, frame,
                         [barcode, act = actions.print] { act(barcode); });
        row->addWidget(print);
    }
    QToolButton *edit =
        barcodeAction(QStringLiteral("barcodeEdit_") + barcode.id, AppIcons::edit,
                      translator.tr(QStringLiteral("common.edit")), QStringLiteral("plain"));
    QObject::connect(edit, &QToolButton::clicked, frame,
                     [barcode, act = actions.beginEdit] { act(barcode); });
    row->addWidget(edit);
    if (state.canDelete(barcode)) {
        QToolButton *remove =
            barcodeAction(QStringLiteral("barcodeDelete_") + barcode.id, AppIcons::deleteOutline,
                          translator.tr(QStringLiteral("common.delete")), QStringLiteral("delete"));
        QObject::connect(remove, &QToolButton::clicked, frame,
                         [barcode, act = actions.remove] { act(barcode); });
        row->addWidget(remove);
    }
    return frame;
}

// The object names here carry no barcode id, unlike those of barcodeRow, so they are unique only
// while a single edit row exists.
QWidget *barcodeEditRow(const Translator &translator, BarcodeManagerProvider &state,
                        const ProductBarcode &barcode, const BarcodeEditActions &actions)
{
    QFrame *frame = rowFrame(QStringLiteral("barcodeEditRow"), true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    // The typing handlers hold this guarded pointer instead of a reference. It turns null when the
    // provider is destroyed, and late edits are then dropped.
    QPointer<BarcodeManagerProvider> provider(&state);
    // The label input is made first but joins the column below the code, after the branch that
    // follows.
    auto *label = barcodeInput(QStringLiteral("barcodeEditLabel"), state.editLabel,
                               translator.tr(QStringLiteral("barcode.labelPlaceholder")), false);
    // textEdited reports the user's changes only, so text set by code does not write back into the
    // provider.
    QObject::connect(label, &QLineEdit::textEdited, frame, [provider](const QString &text) {
        if (provider)
            provider->editLabel = text;
    });
    // A fixed code is shown from the barcode itself, as no edit of it can exist; otherwise the
    // input starts from the provider's edit text, which keeps what was typed before a rebuild. The
    // label can be edited in both cases.
    if (state.isImmutable(barcode)) {
        auto *code = new ElidedLabel(barcode.barcode);
        code->setObjectName(QStringLiteral("barcodeEditFixed"));
        code->setFont(barcodeFont(15));
        column->addWidget(code);
    } else {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *input =
            barcodeInput(QStringLiteral("barcodeEditInput"), state.editBarcode,
                         translator.tr(QStringLiteral("product.barcodePlaceholder")), true);
        QObject::connect(input, &QLineEdit::textEdited, frame, [provider](const QString &text) {
            if (provider)
                provider->editBarcode = text;
        });
        line->addWidget(input, 1);
        QToolButton *scan = barcodeAction(
            QStringLiteral("barcodeEditScan"), AppIcons::qrCodeScanner,
            translator.tr(QStringLiteral("common.scanBarcode")), QStringLiteral("plain"));
        QObject::connect(scan, &QToolButton::clicked, frame, actions.scan);
        line->addWidget(scan);
        column->addLayout(line);
    }
    column->addWidget(label);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(translator.tr(QStringLiteral("common.cancel")));
    cancel->setObjectName(QStringLiteral("barcodeEditCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    QObject::connect(cancel, &QPushButton::clicked, frame, actions.cancel);
    buttons->addWidget(cancel);
    // Only saving is blocked while the provider is busy; cancel stays enabled.
    QPushButton *save = barcodePrimaryAction(QStringLiteral("barcodeEditSave"),
                                             translator.tr(QStringLiteral("common.save")),
                                             AppIcons::check, state.isBusy());
    // The callback receives the barcode as it was when the row was built. The new values are in
    // the provider's editLabel and editBarcode.
    QObject::connect(save, &QPushButton::clicked, frame,
                     [barcode, act = actions.save] { act(barcode); });
    buttons->addWidget(save);
    column->addLayout(buttons);
    return frame;
}

} // namespace corvanta
