/*
 * Builds the theme as plain values and then applies it to the application. lightTheme() bounds the
 * text scale first, then derives both the default font and the style sheet from it, so the two
 * stay in proportion. The style sheet comes from a resource template whose tokens for font
 * families, colours and sizes are replaced by text substitution. install() hands the finished
 * values to the toolkit and computes none of them again.
 */
#include "core/theme/app_theme.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_motion.h"
#include "core/theme/app_style.h"
#include "core/theme/app_text_scaling.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace corvanta {

namespace {

// In pixels, before text scaling.
constexpr int kBodyTextSize = 14;

// The colour names that the style sheet may use after "$". Keys must be letters only, because the
// token pattern stops at a digit: a key "amber500" would be read as "amber" followed by the text
// 500. That is why shades such as amber500 appear under names like "amberMark".
const QHash<QString, QRgb> &themeColours()
{
    static const QHash<QString, QRgb> colours = {
        {QStringLiteral("primary"), AppColors::primary},
        {QStringLiteral("primaryHover"), AppColors::primaryHover},
        {QStringLiteral("primaryPressed"), AppColors::primaryPressed},
        {QStringLiteral("onPrimary"), AppColors::onPrimary},
        {QStringLiteral("secondary"), AppColors::secondary},
        {QStringLiteral("onSecondary"), AppColors::onSecondary},
        {QStringLiteral("error"), AppColors::error},
        {QStringLiteral("errorHover"), AppColors::errorHover},
        {QStringLiteral("onError"), AppColors::onError},
        {QStringLiteral("surface"), AppColors::surface},
        {QStringLiteral("text"), AppColors::text},
        {QStringLiteral("muted"), AppColors::muted},
        {QStringLiteral("textSoft"), AppColors::textSoft},
        {QStringLiteral("outline"), AppColors::outline},
        {QStringLiteral("background"), AppColors::background},
        {QStringLiteral("rowHairline"), AppColors::rowHairline},
        {QStringLiteral("listBorder"), AppColors::listBorder},
        {QStringLiteral("listHeader"), AppColors::listHeader},
        {QStringLiteral("success"), AppColors::success},
        {QStringLiteral("inStock"), AppColors::inStock},
        {QStringLiteral("rose"), AppColors::rose},
        {QStringLiteral("amber"), AppColors::amber},
        {QStringLiteral("emerald"), AppColors::emerald600},
        {QStringLiteral("warning"), AppColors::warning},
        {QStringLiteral("warningSurface"), AppColors::warningSurface},
        {QStringLiteral("warningOutline"), AppColors::warningOutline},
        {QStringLiteral("teal"), AppColors::teal},
        {QStringLiteral("indigo"), AppColors::indigo600},
        {QStringLiteral("indigoSurface"), AppColors::indigo50},
        {QStringLiteral("dangerSurface"), AppColors::red100},
        {QStringLiteral("dangerInk"), AppColors::rose700},
        {QStringLiteral("successSurface"), AppColors::green100},
        {QStringLiteral("successInk"), AppColors::emerald700},
        {QStringLiteral("emeraldMark"), AppColors::emerald500},
        {QStringLiteral("amberMark"), AppColors::amber500},
        {QStringLiteral("roseMark"), AppColors::rose500},
        {QStringLiteral("skyInk"), AppColors::sky600},
        {QStringLiteral("skyMark"), AppColors::sky500},
        {QStringLiteral("scannerCard"), AppColors::Scanner::card},
        {QStringLiteral("scannerPanel"), AppColors::Scanner::panel},
    };
    return colours;
}

int scaledSize(double size, double scale)
{
    // Rounds to the nearest whole pixel: 14 at 1.25 is 17.5 and becomes 18, and 14 at 1.3 is 18.2
    // and also becomes 18.
    return int(std::lround(size * scale));
}

// Replaces each match of `pattern` by what `replacement` makes of it.
template <typename Replacement>
QString replaceEach(const QString &text, const QRegularExpression &pattern, Replacement replacement)
{
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text)) {
        // Copies the text between the previous match and this one. In "a $text b" the match spans
        // 2 to 7, so "a " is copied here and " b" after the loop. Replacements go straight to the
        // output and are not searched again in the same pass.
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += replacement(match);
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// Turns "$name" into "#rrggbb" and "$name/20" into an rgba() value with 20% opacity.
QString colourValue(const QRegularExpressionMatch &match)
{
    const auto found = themeColours().constFind(match.captured(1));
    // A misspelt name in the style sheet stops the building of the theme here instead of leaving a
    // broken rule for the toolkit to drop.
    if (found == themeColours().constEnd())
        throw std::logic_error("unknown theme colour: " + match.captured(1).toStdString());
    const QRgb colour = *found;
    if (match.captured(2).isEmpty())
        return QColor(colour).name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4%)")
        .arg(qRed(colour))
        .arg(qGreen(colour))
        .arg(qBlue(colour))
        .arg(match.captured(2));
}

// "family(heading)" becomes the quoted list of the heading families.
QString familyValue(const QRegularExpressionMatch &match)
{
    // "heading" is the one role known; supporting another needs a branch here as well as the token
    // in the style sheet.
    if (match.captured(1) != u"heading")
        throw std::logic_error("unknown font family role: " + match.captured(1).toStdString());
    QStringList quoted;
    for (const QString &family : AppFonts::headingFamilies())
        quoted.append(u'"' + family + u'"');
    // The order of headingFamilies() is kept, since a font list is tried from left to right.
    return quoted.join(QStringLiteral(", "));
}

QString styleSheetFor(double scale)
{
    QFile file(QStringLiteral(":/theme/app.qss"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the application style sheet is missing from the resources");
    const QString source = QString::fromUtf8(file.readAll());
    // Group 1 takes the longest run of letters, so "$primaryHover" is not mistaken for "$primary".
    // Group 2 is the optional opacity in percent.
    static const QRegularExpression colourToken(QStringLiteral("\\$([A-Za-z]+)(?:/(\\d+))?"));
    static const QRegularExpression sizeToken(QStringLiteral("fs\\((\\d+)\\)"));
    static const QRegularExpression familyToken(QStringLiteral("family\\((\\w+)\\)"));
    // Families are filled in first, then colours, so the colour pass also reads the inserted
    // family names; sizes come last.
    const QString named =
        replaceEach(replaceEach(source, familyToken, familyValue), colourToken, colourValue);
    // The scale changes from call to call, so it is captured here while the patterns above are
    // compiled once. "fs(14)" at 1.3 becomes "18px".
    return replaceEach(named, sizeToken, [scale](const QRegularExpressionMatch &match) -> QString {
        return QString::number(scaledSize(match.captured(1).toDouble(), scale)) + u"px";
    });
}

QPalette lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(AppColors::background));
    palette.setColor(QPalette::WindowText, QColor(AppColors::text));
    palette.setColor(QPalette::Base, QColor(AppColors::surface));
    palette.setColor(QPalette::AlternateBase, QColor(AppColors::secondary));
    palette.setColor(QPalette::Text, QColor(AppColors::text));
    palette.setColor(QPalette::PlaceholderText, QColor(AppColors::muted));
    palette.setColor(QPalette::Button, QColor(AppColors::surface));
    palette.setColor(QPalette::ButtonText, QColor(AppColors::text));
    palette.setColor(QPalette::Highlight, QColor(AppColors::primary));
    palette.setColor(QPalette::HighlightedText, QColor(AppColors::onPrimary));
    palette.setColor(QPalette::Link, QColor(AppColors::primary));
    // Tool tips are inverted: the text colour is their background.
    palette.setColor(QPalette::ToolTipBase, QColor(AppColors::text));
    palette.setColor(QPalette::ToolTipText, QColor(AppColors::onPrimary));
    palette.setColor(QPalette::Mid, QColor(AppColors::outline));
    // Must follow the calls above: setColor() without a group sets the disabled group too and
    // would overwrite these muted colours.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(AppColors::muted));
    return palette;
}

} // namespace

AppTheme AppTheme::lightTheme(double systemTextScale)
{
    AppTheme theme;
    // From here on only the bounded factor is used: a system factor of 2.25 becomes 1.3, which
    // makes the body font 18 pixels.
    theme.textScale = AppTextScaling::clamp(systemTextScale);
    theme.palette = lightPalette();
    theme.font = AppFonts::textFont(scaledSize(kBodyTextSize, theme.textScale));
    theme.styleSheet = styleSheetFor(theme.textScale);
    return theme;
}

void AppTheme::install(QApplication &app) const
{
    // A missing font is not fatal; the program goes on after the warning.
    if (!AppFonts::loadInterfaceFonts())
        qWarning("Some bundled fonts could not be loaded; system fonts stand in for them");
    AppMotion::disableToolkitAnimations(app);
    // The application takes ownership of the style, so it must not be deleted elsewhere.
    QApplication::setStyle(new AppStyle);
    // Set after the style, because changing the style can bring in a palette of its own.
    QApplication::setPalette(palette);
    QApplication::setFont(font);
    app.setStyleSheet(styleSheet);
}

} // namespace corvanta
