/*
 * Builds a static, centred column of logo, title and progress ring once in the constructor. After
 * that only the title changes, when the language does; the widget holds no timer and emits no
 * signal of its own.
 */
#include "core/screens/splash_screen.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/widgets/progress_ring.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace corvanta {

namespace {
constexpr int kLogoHeight = 96;
constexpr int kLogoToTitle = 24;
constexpr int kTitleToRing = 20;
constexpr int kRingDiameter = 22;
constexpr qreal kRingStroke = 2.5;
constexpr qreal kTitleLetterSpacing = -0.3;
} // namespace

SplashScreen::SplashScreen(const Translator &translator, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _title(new QLabel(this))
{
    setObjectName(QStringLiteral("splashScreen"));
    setProperty("surface", QStringLiteral("white"));
    // Needed for a plain QWidget subclass to paint the background that the style sheet gives it.
    setAttribute(Qt::WA_StyledBackground);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("splashLogo"));
    const qreal ratio = devicePixelRatioF();
    // Scaled to physical pixels, so the logo stays sharp on dense screens: at a ratio of 1.5 the
    // image becomes 144 pixels high.
    QPixmap image = QPixmap(QStringLiteral(":/images/logo.png"))
                        .scaledToHeight(qRound(kLogoHeight * ratio), Qt::SmoothTransformation);
    // Tells Qt that the pixels are already dense, so 144 pixels at 1.5 take up 96 logical ones;
    // without it the logo would be laid out too large.
    image.setDevicePixelRatio(ratio);
    logo->setPixmap(image);
    logo->setAlignment(Qt::AlignCenter);

    _title->setObjectName(QStringLiteral("splashTitle"));
    _title->setAlignment(Qt::AlignCenter);
    QFont titleFont = _title->font();
    // Absolute spacing is in pixels, so the negative value draws the letters slightly closer
    // together.
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, kTitleLetterSpacing);
    _title->setFont(titleFont);

    auto *ring = new ProgressRing(kRingDiameter, kRingStroke, QColor(AppColors::primary), this);
    ring->setObjectName(QStringLiteral("splashProgress"));

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(kLogoToTitle);
    layout->addWidget(_title, 0, Qt::AlignHCenter);
    layout->addSpacing(kTitleToRing);
    layout->addWidget(ring, 0, Qt::AlignHCenter);
    layout->addStretch();

    retranslate();
}

void SplashScreen::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SplashScreen::retranslate()
{
    _title->setText(_translator.tr(QStringLiteral("app.name")));
}

} // namespace corvanta
