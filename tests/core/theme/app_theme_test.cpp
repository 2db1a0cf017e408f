/*
 * Tests the light theme by its visible results: pixels grabbed from widgets, the font Qt really
 * resolves, geometry from the style, and the text of the generated style sheet. Tests that look at
 * widgets install the theme application-wide through a scoped guard, build and polish their
 * widgets, then measure them. The remaining tests query the fonts, the resource files or an
 * uninstalled theme directly. A QApplication must exist before the tests run, because the guard
 * reads and changes its global palette, font and style sheet.
 */
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include "support/message_log.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvanta;

namespace {

// The application's style, palette, font and style sheet, put back after the test.
class InstalledTheme
{
public:
    // The initialisers copy the current state before the body runs, so the theme cannot overwrite
    // what the destructor has to put back.
    explicit InstalledTheme(const AppTheme &theme)
        : _palette(QApplication::palette())
        , _font(QApplication::font())
        , _styleSheet(qApp->styleSheet())
    {
        theme.install(*qApp);
    }
    // Runs on early exits too, since a failed ASSERT returns from the test. Tests declare the
    // guard before their widgets, so the widgets are destroyed first and are not restyled by the
    // restore.
    ~InstalledTheme()
    {
        qApp->setStyleSheet(_styleSheet);
        QApplication::setPalette(_palette);
        QApplication::setFont(_font);
    }

private:
    QPalette _palette;
    QFont _font;
    QString _styleSheet;
};

} // namespace

TEST(AppTheme, StyleSheetParsesAndStylesButtonsAndFields)
{
    const AppTheme theme = AppTheme::lightTheme();
    // Neither '$' nor 'fs(' may remain in the finished text, as Qt's style sheet syntax has no
    // meaning for them.
    EXPECT_FALSE(theme.styleSheet.contains(u'$'));
    EXPECT_FALSE(theme.styleSheet.contains(QStringLiteral("fs(")));

    // Created before the guard, so that it already exists when Qt parses the sheet and reports
    // problems with it.
    test::MessageLog log;
    const InstalledTheme installed(theme);
    QWidget page;
    auto *button = new QPushButton(QStringLiteral("Save"), &page);
    auto *field = new QLineEdit(&page);
    page.resize(300, 200);
    page.show();
    QApplication::processEvents();
    EXPECT_FALSE(log.mentions(QStringLiteral("stylesheet")))
        << log.messages().join(u'\n').toStdString();

    const QImage shot = button->grab().toImage();
    // Samples the middle column two rows below the top, over the button's fill rather than its
    // caption. rgb() returns an opaque value, so the colour constant must carry full alpha to
    // match.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 2).rgb(), AppColors::primary);
    EXPECT_EQ(field->palette().color(QPalette::Text).rgb(), AppColors::text);
}

TEST(AppTheme, BundledFontsDrawTextScriptsAndIcons)
{
    ASSERT_TRUE(AppFonts::loadInterfaceFonts());
    // QFontInfo describes the font that was matched, not the one requested, so a silent fallback
    // to another family fails here.
    EXPECT_EQ(QFontInfo(AppFonts::textFont(14)).family(), "Open Sans");
    EXPECT_EQ(QFontInfo(AppFonts::textFont(14, QFont::DemiBold)).weight(), QFont::DemiBold);

    const QFontMetrics icons(AppFonts::iconFont(24));
    for (const char16_t glyph :
         {AppIcons::storefront, AppIcons::warning, AppIcons::info, AppIcons::close,
          AppIcons::checkCircle, AppIcons::editOff, AppIcons::desktopWindows}) {
        SCOPED_TRACE(int(glyph));
        EXPECT_TRUE(icons.inFontUcs4(glyph));
    }
    // The text families carry the letters of every language the interface speaks.
    const struct
    {
        const char *family;
        char32_t letter;
    } scripts[] = {{"Noto Sans Bengali", U'\u0995'},
                   {"Noto Sans Devanagari", U'\u0915'},
                   {"Noto Naskh Arabic", U'\u0628'}};
    for (const auto &script : scripts) {
        SCOPED_TRACE(script.family);
        ASSERT_TRUE(AppFonts::textFamilies().contains(QString::fromLatin1(script.family)));
        EXPECT_TRUE(
            QFontMetrics(QFont(QString::fromLatin1(script.family))).inFontUcs4(script.letter));
    }
}

// The nine heading styles and the app bar title in Poppins 600, the splash and error titles and
// the store announcement in their own weights; letters Poppins lacks come from the script faces.
TEST(AppTheme, HeadingsAndTitlesAreSetInPoppins)
{
    const InstalledTheme installed(AppTheme::lightTheme());
    const struct
    {
        const char *textStyle;
        const char *objectName;
        int weight;
    } cases[] = {
        {"displayLarge", "", 600},   {"displayMedium", "", 600},  {"displaySmall", "", 600},
        {"headlineLarge", "", 600},  {"headlineMedium", "", 600}, {"headlineSmall", "", 600},
        {"titleLarge", "", 600},     {"titleMedium", "", 600},    {"titleSmall", "", 600},
        {"appBarTitle", "", 600},    {"", "splashTitle", 700},    {"", "routeErrorTitle", 700},
        {"", "shopSplashName", 800},
    };
    QWidget page;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.textStyle) + c.objectName);
        auto *label = new QLabel(QStringLiteral("Lakeside Grocers"), &page);
        // The property and object name must be set before polishing, because that is when the
        // sheet's selectors are matched; setting them later would not restyle the label by itself.
        label->setProperty("textStyle", QString::fromLatin1(c.textStyle));
        label->setObjectName(QString::fromLatin1(c.objectName));
        // The label is never shown, so polishing is forced here to give it the sheet's font.
        label->ensurePolished();
        const QFontInfo face(label->font());
        EXPECT_EQ(face.family(), QStringLiteral("Poppins"));
        EXPECT_EQ(face.weight(), c.weight);
        // Shapes a Bengali word in the heading font. Glyph runs are split by the font that
        // supplied the glyphs, which reveals the face used as fallback; they exist only once a
        // line has been laid out.
        QTextLayout bengali(QStringLiteral("বিক্রয়"), label->font());
        bengali.beginLayout();
        bengali.createLine();
        bengali.endLayout();
        for (const QGlyphRun &run : bengali.glyphRuns())
            EXPECT_EQ(run.rawFont().familyName(), QStringLiteral("Noto Sans Bengali"));
    }
    // The counter-check: body text must keep Open Sans, so a rule that put Poppins on all labels
    // would fail.
    auto *body = new QLabel(QStringLiteral("Body"), &page);
    body->setProperty("textStyle", QStringLiteral("bodyLarge"));
    body->ensurePolished();
    EXPECT_EQ(QFontInfo(body->font()).family(), QStringLiteral("Open Sans"));
}

// Every face the program carries ships with its licence text in the program's resources.
TEST(AppTheme, EveryBundledFaceCarriesItsLicence)
{
    const QStringList licences =
        QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("*-LICENSE.txt")});
    const QStringList faces = QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("*.ttf")});
    // Stops an empty or badly reduced listing from passing the loop below unchecked.
    ASSERT_GE(faces.size(), 20);
    for (const QString &face : faces) {
        SCOPED_TRACE(face.toStdString());
        const auto licence =
            std::find_if(licences.cbegin(), licences.cend(), [&](const QString &l) {
                // What precedes the suffix must begin the font's file name: Poppins-LICENSE.txt is
                // cut to "Poppins", which covers Poppins-Bold.ttf.
                return face.startsWith(l.chopped(QStringLiteral("-LICENSE.txt").size()));
            });
        // Must be fatal, as the iterator is dereferenced next.
        ASSERT_NE(licence, licences.cend());
        QFile text(QStringLiteral(":/fonts/") + *licence);
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        EXPECT_TRUE(text.readAll().contains("License"));
    }
}

TEST(AppTheme, MissingFontFileFailsOnceAndStaysFailed)
{
    const QString missing = QStringLiteral(":/fonts/NoSuchFont.ttf");
    EXPECT_FALSE(AppFonts::load(missing).has_value());
    // Asks again for the same path, so that the first failure cannot turn into a value on a later
    // call.
    EXPECT_FALSE(AppFonts::load(missing).has_value());
}

TEST(AppTheme, SystemTextScaleIsBoundedAbove)
{
    // Sizes are the base times the used scale, rounded to the nearest pixel. A system scale of 2.0
    // is cut to 1.3, so body text is 14 × 1.3 = 18.2, giving 18, and the splash title 22 × 1.3 =
    // 28.6, giving 29. A scale of 0.8 passes unchanged: 11.2 gives 11 and 17.6 gives 18.
    const struct
    {
        double system;
        double used;
        int bodyPixels;
        const char *splashTitle;
    } cases[] = {
        {1.0, 1.0, 14, "font-size: 22px"},
        {2.0, 1.3, 18, "font-size: 29px"},
        {1.3, 1.3, 18, "font-size: 29px"},
        {0.8, 0.8, 11, "font-size: 18px"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.system);
        const AppTheme theme = AppTheme::lightTheme(c.system);
        EXPECT_DOUBLE_EQ(theme.textScale, c.used);
        EXPECT_EQ(theme.font.pixelSize(), c.bodyPixels);
        const qsizetype rule = theme.styleSheet.indexOf(QStringLiteral("QLabel#splashTitle"));
        ASSERT_GE(rule, 0);
        // The selector takes 18 of these 60 characters, so the font size must come within the next
        // 42; the short window keeps a later rule's size from matching easily.
        EXPECT_TRUE(theme.styleSheet.mid(rule, 60).contains(QString::fromLatin1(c.splashTitle)));
    }
}

TEST(AppTheme, InstallingTurnsToolkitAnimationsOff)
{
    // Switched on first, so that the check below proves the install turned it off rather than
    // finding it off already.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, true);
    const InstalledTheme installed(AppTheme::lightTheme());
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateCombo));
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_Widget_Animation_Duration), 0);
}

TEST(AppTheme, MenusAndScrollBarsWearTheThemeInsteadOfTheNativeLook)
{
    const InstalledTheme installed(AppTheme::lightTheme());
    QMenu menu;
    menu.addAction(QStringLiteral("Store s1"));
    menu.addAction(QStringLiteral("Store s2"));
    menu.ensurePolished();
    // The menu is never popped up, so it gets its size by hand before being grabbed.
    menu.resize(200, menu.sizeHint().height());
    const QImage shot = menu.grab().toImage();
    // A white surface in the light outline of the other surfaces, not the native frame.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 0).rgb(), AppColors::outline);
    EXPECT_EQ(shot.pixelColor(shot.width() - 20, shot.height() / 2).rgb(), AppColors::surface);
    EXPECT_GE(menu.actionGeometry(menu.actions().first()).height(), 32) << "rows fit a finger";

    QScrollArea area;
    auto *tall = new QWidget;
    // Far taller than the 300 pixel area, which forces the vertical scroll bar to appear.
    tall->setMinimumSize(100, 2000);
    area.setWidget(tall);
    area.resize(200, 300);
    area.show();
    QApplication::processEvents();
    QScrollBar *bar = area.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_LE(bar->width(), 10);
    // Filled in by hand because QScrollBar keeps its own initStyleOption protected; the style
    // needs the orientation and range to place the parts.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    // An empty rectangle means that the style reserves no room for that arrow.
    for (const QStyle::SubControl arrow :
         {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
        EXPECT_TRUE(
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty())
            << "no arrow buttons";
}
