/*
 * Builds a centred column of icon, title, description and button, and fills in its texts
 * separately so they can change while the screen is open. The button does not navigate by itself:
 * it emits a location for whoever is connected. The constructor and a language change share the
 * same text step.
 */
#include "core/screens/route_error_screen.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {
constexpr int kErrorBadgeSize = 64;
constexpr int kErrorIconSize = 32;
constexpr int kButtonIconSize = 18;
constexpr int kDescriptionWidth = 320;
constexpr int kErrorGap = 16;
constexpr int kGapBeforeButton = 24;
} // namespace

RouteErrorScreen::RouteErrorScreen(const Translator &translator, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _title(new QLabel(this))
    , _description(new QLabel(this))
    , _backToPos(new QPushButton(this))
{
    setObjectName(QStringLiteral("routeErrorScreen"));
    setProperty("surface", QStringLiteral("page"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);

    auto *icon =
        new IconView(AppIcons::warningAmber, kErrorIconSize, QColor(AppColors::error), this);
    QColor tint(AppColors::error);
    tint.setAlphaF(0.1f);
    // The radius is half the size, 64 / 2 = 32, which rounds the square tint into a circle behind
    // the 32 px icon.
    icon->setBadge({tint, kErrorBadgeSize, kErrorBadgeSize / 2});

    _title->setObjectName(QStringLiteral("routeErrorTitle"));
    _title->setAlignment(Qt::AlignCenter);
    _description->setObjectName(QStringLiteral("routeErrorDescription"));
    _description->setAlignment(Qt::AlignCenter);
    _description->setWordWrap(true);
    _description->setMaximumWidth(kDescriptionWidth);

    _backToPos->setObjectName(QStringLiteral("routeErrorBackToPos"));
    _backToPos->setIcon(
        IconView::toIcon(AppIcons::storefront, kButtonIconSize, QColor(AppColors::onPrimary)));
    _backToPos->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    // Only the signal goes out here, so the screen stays as it is until its receiver acts on it.
    connect(_backToPos, &QPushButton::clicked, this,
            [this] { Q_EMIT navigateRequested(QStringLiteral("/pos")); });

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(kErrorGap);
    layout->addWidget(_title, 0, Qt::AlignHCenter);
    layout->addSpacing(kErrorGap / 2);
    // Without an alignment of its own the wrapped text gets the height its width needs; it takes
    // the width first, up to its maximum, and the stretches centre it.
    auto *descriptionRow = new QHBoxLayout;
    descriptionRow->addStretch();
    descriptionRow->addWidget(_description, 1);
    descriptionRow->addStretch();
    layout->addLayout(descriptionRow);
    layout->addSpacing(kGapBeforeButton);
    layout->addWidget(_backToPos, 0, Qt::AlignHCenter);
    layout->addStretch();

    // The labels and the button have no text until this call, which needs all three to exist.
    retranslate();
}

void RouteErrorScreen::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed; the texts are looked up
    // again, since setText stored plain strings that do not follow the language.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void RouteErrorScreen::retranslate()
{
    _title->setText(_translator.tr(QStringLiteral("routeError.title")));
    _description->setText(_translator.tr(QStringLiteral("routeError.desc")));
    _backToPos->setText(_translator.tr(QStringLiteral("routeError.backToPos")));
}

} // namespace corvanta
