/*
 * Draws an invitation card with one button that opens a web page and one that closes the card for
 * good. The stored dismissal flag links the parts: it is read while the card is built and written
 * on close. Exceptions from the preferences and the launcher are caught and reported where they
 * occur, so a failure there does not take the dashboard down.
 */
#include "features/home/widgets/demo_shop_card.h"

#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/platform/preferences.h"
#include "core/platform/url_launcher.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace corvanta {

bool DemoShopCard::isWanted(const Preferences *preferences)
{
    // No preferences, a flag that was not stored and a failed read all count as not dismissed, so
    // the card leans towards showing.
    if (!preferences)
        return true;
    try {
        return !preferences->getBool(kDismissedPreference).value_or(false);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("home: demo shop card"));
        return true;
    }
}

DemoShopCard::DemoShopCard(const Translator &translator, Preferences *preferences,
                           UrlLauncher *launcher, QWidget *parent)
    : QWidget(parent)
    , _preferences(preferences)
    , _launcher(launcher)
{
    setObjectName(QStringLiteral("homeDemoShop"));
    setAttribute(Qt::WA_StyledBackground);
    // The name in the selector keeps the background and border off the child widgets.
    setStyleSheet(
        QStringLiteral("QWidget#homeDemoShop { background: %1; border: 1px solid %2; "
                       "border-radius: 16px; }")
            .arg(QColor(AppColors::violet50).name(), QColor(AppColors::violet200).name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 12, 14);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    // Plain text format shows a translation literally instead of parsing it as rich text.
    auto label = [](const QString &text) {
        auto *line = new QLabel(text);
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        return line;
    };
    QLabel *eyebrow = label(translator.tr(QStringLiteral("home.demoEyebrow")).toUpper());
    eyebrow->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-weight: 700;")
                               .arg(QColor(AppColors::violet700).name()));
    QLabel *title = label(translator.tr(QStringLiteral("home.demoTitle")));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title->setFont(bold);
    QLabel *text = label(translator.tr(QStringLiteral("home.demoDesc")));
    text->setProperty("muted", true);
    auto *openButton = new QPushButton(translator.tr(QStringLiteral("home.demoOpen")));
    openButton->setObjectName(QStringLiteral("homeDemoOpen"));
    openButton->setIcon(IconView::toIcon(AppIcons::exitToApp, 16, QColor(Qt::white)));
    connect(openButton, &QPushButton::clicked, this, &DemoShopCard::open);
    texts->addWidget(eyebrow);
    texts->addWidget(title);
    texts->addWidget(text);
    // Aligned to the leading side, the button keeps its natural width instead of stretching across
    // the column.
    texts->addWidget(openButton, 0, Qt::AlignLeading);
    row->addLayout(texts, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("homeDemoClose"));
    close->setToolTip(translator.tr(QStringLiteral("common.close")));
    close->setIcon(IconView::toIcon(AppIcons::close, 18, QColor(AppColors::muted)));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &DemoShopCard::dismiss);
    row->addWidget(close, 0, Qt::AlignTop);
    // The whole card is built even when unwanted and then stays hidden.
    setVisible(isWanted(preferences));
}

void DemoShopCard::dismiss()
{
    // Hidden first, so a failed write still closes the card for now; it may return when it is next
    // built.
    hide();
    if (!_preferences)
        return;
    try {
        _preferences->setBool(kDismissedPreference, true);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("home: demo shop close"));
    }
}

void DemoShopCard::open()
{
    bool opened = false;
    try {
        opened = _launcher && _launcher->openUrl(QUrl(kDemoShopAddress));
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("home: demo shop open"));
    }
    // A missing launcher, a refusal and an exception all leave the flag false and end in this one
    // message.
    if (!opened)
        AppToast::error(this, Translator::trOf(this, QStringLiteral("common.error")));
}

} // namespace corvanta
