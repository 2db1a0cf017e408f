/*
 * Fills the camera's place with a centred column of icon, title, detail and reset button on a
 * plain ground. showError has textsFor turn the error into a glyph and two translation keys, then
 * translates the keys on each call. A click on the button runs the callback given at construction
 * and changes nothing in the panel itself.
 */
#include "core/widgets/scanner/camera_error_panel.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Holds translation keys, not the texts shown. The pointers refer to string literals, so a copy
// stays valid for as long as the program runs.
struct ErrorTexts
{
    char16_t icon;
    const char *title;
    const char *detail;
};

ErrorTexts textsFor(CameraError error)
{
    switch (error) {
    case CameraError::permissionDenied:
        return {AppIcons::noPhotography, "scan.deniedTitle", "scan.deniedDetail"};
    case CameraError::unsupported:
        return {AppIcons::videocamOff, "scan.unsupportedTitle", "scan.noCameraDetail"};
    // Listed with other so that every call gets an answer: showing none gives the general error
    // texts.
    case CameraError::none:
    case CameraError::other:
        break;
    }
    return {AppIcons::errorOutline, "scan.errorTitle", "scan.errorDetail"};
}

} // namespace

// The translator is kept by reference and must outlive the panel. onReset is called unchecked on a
// click, so it must hold a function. Title and detail stay empty until the first showError.
CameraErrorPanel::CameraErrorPanel(const Translator &translator, std::function<void()> onReset,
                                   QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _icon(new IconView(AppIcons::errorOutline, 32, QColor(AppColors::Scanner::mark)))
    , _title(new QLabel)
    , _detail(new ElidedLabel(QString(), 3))
    , _reset(new QPushButton)
{
    setObjectName(QStringLiteral("cameraErrorPanel"));
    _title->setObjectName(QStringLiteral("cameraErrorTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setAlignment(Qt::AlignCenter);
    _detail->setObjectName(QStringLiteral("cameraErrorDetail"));
    _detail->setAlignment(Qt::AlignCenter);
    _reset->setObjectName(QStringLiteral("cameraErrorReset"));
    _reset->setText(translator.tr(QStringLiteral("scan.reset")).toUpper());
    connect(_reset, &QPushButton::clicked, this, [onReset = std::move(onReset)] { onReset(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(6);
    column->addStretch(1);
    column->addWidget(_icon, 0, Qt::AlignHCenter);
    column->addWidget(_title);
    column->addWidget(_detail);
    column->addSpacing(4);
    column->addWidget(_reset, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void CameraErrorPanel::showError(CameraError error)
{
    const ErrorTexts texts = textsFor(error);
    _icon->setGlyph(texts.icon);
    _title->setText(_translator.tr(QString::fromLatin1(texts.title)).toUpper());
    _detail->setText(_translator.tr(QString::fromLatin1(texts.detail)));
}

void CameraErrorPanel::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(AppColors::Scanner::panel));
}

} // namespace corvanta
