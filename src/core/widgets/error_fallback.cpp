/*
 * Shows a warning icon above one message, centred in the height by a stretch on either side. The
 * text comes from message(), which prefers the translation and falls back to a fixed phrase. It is
 * read again on construction, on a language change and on each show, so the label follows the
 * translator in reach at that moment.
 */
#include "core/widgets/error_fallback.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {
constexpr int kFallbackIconSize = 32;
constexpr int kFallbackBadgeSize = 64;
const QString kFixedMessage = QStringLiteral("Something went wrong");
} // namespace

ErrorFallback::ErrorFallback(QWidget *parent)
    : QWidget(parent)
    , _label(new QLabel(this))
{
    setObjectName(QStringLiteral("errorFallback"));
    // An explicit direction is not replaced by the one of a right-to-left parent.
    setLayoutDirection(Qt::LeftToRight);
    // A plain QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);

    auto *icon =
        new IconView(AppIcons::warningAmber, kFallbackIconSize, QColor(AppColors::error), this);
    QColor tint(AppColors::error);
    tint.setAlphaF(0.1f);
    icon->setBadge({tint, kFallbackBadgeSize, kFallbackBadgeSize / 2});

    _label->setObjectName(QStringLiteral("errorFallbackMessage"));
    _label->setAlignment(Qt::AlignCenter);
    _label->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(_label);
    layout->addStretch();
    _label->setText(message());
}

QString ErrorFallback::message() const
{
    const QString key = QStringLiteral("common.error");
    const QString text = Translator::trOf(this, key);
    // A lookup that returns the key itself counts as untranslated, so the user sees the fixed
    // phrase and not "common.error".
    return text == key ? kFixedMessage : text;
}

void ErrorFallback::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _label->setText(message());
    QWidget::changeEvent(event);
}

void ErrorFallback::showEvent(QShowEvent *event)
{
    // It may have been placed inside a window with a translator after it was made.
    _label->setText(message());
    QWidget::showEvent(event);
}

} // namespace corvanta
