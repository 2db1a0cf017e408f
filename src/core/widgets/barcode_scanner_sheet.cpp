/*
 * Asks for one barcode in a modal sheet and returns it as the result of a coroutine. `show` builds
 * the sheet, takes its result task, opens it, focuses the entry and waits. Enter in the entry
 * leads to `read`, which closes the sheet with the trimmed text; the cancel button closes it
 * without a value. `show` turns an invalid `QVariant` into `nullopt`, so callers can tell a
 * cancelled scan from a code.
 */
#include "core/widgets/barcode_scanner_sheet.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace corvanta {

namespace {

constexpr int kSheetPadding = 20;
constexpr int kReaderIconSize = 56;

} // namespace

QCoro::Task<std::optional<QString>> BarcodeScannerSheet::show(QWidget *context)
{
    auto *sheet = new BarcodeScannerSheet(context);
    // The result is asked for before the sheet opens, so the wait is in place before anything can
    // close it.
    QCoro::Task<QVariant> closed = sheet->_sheet->result();
    sheet->_sheet->open();
    // A keyboard-wedge scanner types into whatever has the focus, so without this line its code
    // would not reach the entry.
    sheet->_entry->setFocus();
    // `sheet` is not used after the wait, so nothing here depends on it outliving the close.
    const QVariant code = co_await std::move(closed);
    if (!code.isValid())
        co_return std::nullopt;
    co_return code.toString();
}

BarcodeScannerSheet::BarcodeScannerSheet(QWidget *context)
    // A bottom sheet at every width, as tall as a camera view wants.
    : _sheet(new ModalSheet(context, {.dialogFrom = std::numeric_limits<int>::max(),
                                      .dialogMaxWidth = 0,
                                      .sheetMaxHeight = kHeightShare}))
{
    setObjectName(QStringLiteral("barcodeScannerSheet"));
    const auto text = [context](const char *key) {
        return Translator::trOf(context, QString::fromLatin1(key));
    };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kSheetPadding, 4, kSheetPadding, kSheetPadding);
    column->setSpacing(12);
    auto *title = new QLabel(text("barcode.scanTitle"));
    title->setObjectName(QStringLiteral("barcodeScannerTitle"));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    auto *description = new QLabel(text("barcode.scanDesc"));
    description->setProperty("muted", true);
    description->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(description);
    column->addWidget(codeReader(), 1);
    auto *cancel = new QPushButton(text("common.cancel"));
    cancel->setObjectName(QStringLiteral("barcodeScannerCancel"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    cancel->setMinimumHeight(48);
    // Closing with no value is what makes `show` return none.
    connect(cancel, &QPushButton::clicked, this, [this] { _sheet->closeWith({}); });
    column->addWidget(cancel);
    _sheet->setBody(this);
    // A window 900 high gives 720 - 20 = 700. The height is taken once, from the window as it is
    // at construction, and does not follow a later resize.
    setMinimumHeight(int(context->window()->height() * kHeightShare) - kSheetPadding);
}

QWidget *BarcodeScannerSheet::codeReader()
{
    // Has no parent yet; the constructor's column adopts it.
    auto *reader = new QWidget;
    reader->setObjectName(QStringLiteral("barcodeScannerReader"));
    auto *column = new QVBoxLayout(reader);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // This stretch and the one after the entry share the spare height, which keeps the icon and
    // the entry centred.
    column->addStretch(1);
    column->addWidget(
        new IconView(AppIcons::qrCodeScanner, kReaderIconSize, QColor(AppColors::faint), reader), 0,
        Qt::AlignHCenter);
    _entry = new QLineEdit;
    _entry->setObjectName(QStringLiteral("barcodeScannerEntry"));
    // Reads `_sheet`, so this method may run only once the initializer list has set it.
    _entry->setPlaceholderText(
        Translator::trOf(_sheet, QStringLiteral("product.barcodePlaceholder")));
    _entry->setMinimumHeight(48);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(18);
    _entry->setFont(mono);
    _entry->setAlignment(Qt::AlignCenter);
    // Enter submits the text, whether a scanner or the user sends it.
    connect(_entry, &QLineEdit::returnPressed, this, [this] { read(_entry->text()); });
    column->addWidget(_entry);
    column->addStretch(1);
    return reader;
}

void BarcodeScannerSheet::read(const QString &code)
{
    const QString trimmed = code.trimmed();
    // Blank input leaves the sheet open for another try, while " 12345 " closes it with "12345".
    if (!trimmed.isEmpty())
        _sheet->closeWith(trimmed);
}

} // namespace corvanta
