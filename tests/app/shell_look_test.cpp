/*
 * Looks at the frame around the pages: top bar, sidebar, bottom bar, menus, sheets and
 * breadcrumbs, in several languages and, for the menus, at three window sizes. Popups have to lie
 * inside the window, and text has to begin at the edge where the language starts, which is
 * measured on the drawn pixels. Marked cells and crumbs are read from widget properties and
 * compared with complete lists, so a surplus entry fails too. Sheets are closed and their deletion
 * carried out before the next step, because they are found again by name.
 */
#include "core/i18n/translator.h"
#include "core/layout/store_switcher.h"
#include "core/layout/top_bar.h"
#include "core/widgets/language_picker.h"
#include "core/widgets/modal_sheet.h"

#include "support/shell_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

const QSize kSizes[] = {{1280, 720}, {900, 700}, {400, 800}};

// Builds the screenshot's file name; "shell" in Arabic at 400 by 800 gives "shell-ar-400x800.png".
QString sized(const char *what, const QString &language, QSize size)
{
    return QStringLiteral("%1-%2-%3x%4.png")
        .arg(QString::fromLatin1(what), language)
        .arg(size.width())
        .arg(size.height());
}

::testing::AssertionResult insideWindow(const QWidget *popup, const QWidget *window)
{
    // Both rectangles are taken in global coordinates, since a popup may be a window of its own.
    // The popup has to lie inside completely; touching the edge is allowed.
    const QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect shown(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    if (bounds.contains(shown))
        return ::testing::AssertionSuccess();
    auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return ::testing::AssertionFailure()
           << popup->objectName().toStdString() << " at " << text(shown).toStdString()
           << " leaves the window at " << text(bounds).toStdString();
}

// How far the drawn text of `label` stays from the label's start edge in `direction`.
int inkFromStart(QLabel *label, Qt::LayoutDirection direction)
{
    const QImage image = label->grab().toImage();
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels count as ink above an alpha of 96, which leaves out the faint rim of smoothed
            // letters. This relies on the label having no opaque background, or the whole area
            // would count.
            if (qAlpha(image.pixel(x, y)) > 96) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    // A label without ink reports its full width, so empty text fails a small limit instead of
    // passing as 0.
    if (last < 0)
        return image.width();
    // Right to left, the distance runs from the right edge: in an image 100 wide with its last ink
    // at column 97, it is 100 - 1 - 97 = 2. Left to right, the first inked column is the distance
    // itself.
    return direction == Qt::RightToLeft ? image.width() - 1 - last : first;
}

// The property named by the caller identifies a cell in the result, such as its path or its label;
// the order is that of the cells passed in.
QStringList activeOf(const QList<QWidget *> &cells, const char *property)
{
    QStringList active;
    for (const QWidget *cell : cells) {
        if (cell->property("active").toBool())
            active.append(cell->property(property).toString());
    }
    return active;
}

class ShellLookTest : public AppShellTest
{
protected:
    // An owner of two stores at the size, in the language, on the customers page.
    void startAt(const QString &language, QSize size)
    {
        // A test calls this repeatedly, so the earlier window is destroyed first and the new
        // sign-in starts without it.
        root.reset();
        startSignedIn({Role::owner}, size,
                      {store(QStringLiteral("s1")), store(QStringLiteral("s2"))});
        context().translator->setLanguage(language);
        go(QStringLiteral("/customers"));
        dismissAnnouncement();
        // Lets the work posted by the language change and the navigation run before a test
        // measures or draws.
        QCoreApplication::processEvents();
    }

    Qt::LayoutDirection direction() const { return root->layoutDirection(); }

    // An empty path finds the cell that opens the "More" sheet, since it leads to no page of its
    // own. Null means that the window shows no such cell, as happens where there is no bottom bar.
    QWidget *bottomCell(const QString &path)
    {
        for (QWidget *cell : root->findChildren<QWidget *>(QStringLiteral("bottomNavCell"))) {
            if (cell->property("path").toString() == path)
                return cell;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(ShellLookTest, ShellAndItsMenusInEnglishAndArabic)
{
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        for (const QSize size : kSizes) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(size.width()));
            startAt(language, size);
            EXPECT_EQ(direction(), language == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
            saveScreenshot(sized("shell", language, size));

            auto *picker = root->findChild<Topbar *>()->findChild<LanguagePicker *>();
            ASSERT_NE(picker, nullptr) << "the bar ends with the language picker at every width";
            QTest::mouseClick(picker, Qt::LeftButton);
            ASSERT_TRUE(picker->isMenuOpen());
            EXPECT_TRUE(insideWindow(picker->menu(), root.get()));
            // Native names in any script start where their English names start.
            for (QLabel *name : picker->menu()->findChildren<QLabel *>()) {
                if (name->objectName().startsWith(QStringLiteral("language")) &&
                    name->objectName().endsWith(QStringLiteral("Name"))) {
                    SCOPED_TRACE(name->text().toStdString());
                    // Three pixels leave room for the blank that a font keeps beside a letter; a
                    // name aligned to the wrong side would be much further off.
                    EXPECT_LE(inkFromStart(name, direction()), 3);
                }
            }
            saveScreenshot(sized("language-menu", language, size), picker->menu());
            picker->menu()->close();

            auto *trigger = root->findChild<Topbar *>()->findChild<QToolButton *>(
                QStringLiteral("storeTrigger"));
            ASSERT_NE(trigger, nullptr);
            QTest::mouseClick(trigger, Qt::LeftButton);
            QMenu *stores = root->findChild<Topbar *>()->findChild<StoreSwitcher *>()->menu();
            ASSERT_TRUE(QTest::qWaitFor([stores] { return stores->isVisible(); }, 2000));
            EXPECT_TRUE(insideWindow(stores, root.get()));
            // The menu hangs from the trigger's start edge, where the screen (smaller than the
            // window on the test platform) leaves it there.
            const int triggerStart = trigger->mapToGlobal(QPoint(0, 0)).x() +
                                     (direction() == Qt::RightToLeft ? trigger->width() : 0);
            // The start edge is x in a left-to-right layout and x plus the width in a
            // right-to-left one: a menu at 700 that is 200 wide starts at 700 or at 900.
            const int menuStart = stores->mapToGlobal(QPoint(0, 0)).x() +
                                  (direction() == Qt::RightToLeft ? stores->width() : 0);
            const QRect screen = root->screen()->geometry();
            if (screen.contains(QRect(root->mapToGlobal(QPoint(0, 0)), root->size()))) {
                EXPECT_EQ(menuStart, triggerStart);
            }
            saveScreenshot(sized("store-menu", language, size), stores);
            stores->close();

            // The shortcut goes to the widget with the focus, as a real key press would, and to
            // the window if nothing has it.
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : root.get(), Qt::Key_K, Qt::ControlModifier);
            auto *palette = root->findChild<ModalSheet *>(QStringLiteral("commandPaletteSheet"));
            ASSERT_NE(palette, nullptr);
            QCoreApplication::processEvents();
            saveScreenshot(sized("palette", language, size));
            palette->closeWith({});
            // A closed sheet may live on until its deferred deletion; carrying that out here
            // removes the palette from the window before the next step.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            // The sheet is opened only at sizes where the bottom bar offers its cell; elsewhere
            // the step is skipped.
            if (QWidget *more = bottomCell(QString())) {
                QTest::mouseClick(more, Qt::LeftButton);
                QCoreApplication::processEvents();
                saveScreenshot(sized("more-sheet", language, size));
                root->findChild<ModalSheet *>(QStringLiteral("moreMenu"))->closeWith({});
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
}

TEST_F(ShellLookTest, SidebarTitleStartsAtTheStartEdgeInBothDirections)
{
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(language.toStdString());
        startAt(language, {1280, 720});
        auto *sidebar = root->findChild<QWidget *>(QStringLiteral("sidebar"));
        ASSERT_NE(sidebar, nullptr);
        // Both lines are measured in both languages, since a label can keep its text at the left
        // even when the layout around it is mirrored.
        for (const char *line : {"navBrandTitle", "navBrandSubtitle"}) {
            auto *label = sidebar->findChild<QLabel *>(QString::fromLatin1(line));
            ASSERT_NE(label, nullptr) << line;
            EXPECT_LE(inkFromStart(label, direction()), 3) << line;
        }
    }
}

// The "More" cell is never marked; the sheet marks the page reached through it.
TEST_F(ShellLookTest, BottomBarAndMoreSheetMarkTheCurrentPage)
{
    startSignedIn({Role::owner}, {900, 700});
    dismissAnnouncement();
    const Translator &translator = *context().translator;
    // The bar is compared by path and the sheet by translated label. A page below an entry marks
    // that entry: /settings/stores marks the settings. For /support both lists are empty, so
    // nothing may be marked.
    const struct
    {
        const char *location;
        QStringList bar;
        QStringList sheet;
    } cases[] = {
        {"/inventory", {"/inventory"}, {}},
        {"/customers", {}, {translator.tr(QStringLiteral("nav.customers"))}},
        {"/sales/8f14e45f-ceea-467a-9f0e-0b3a7f4e2c11",
         {},
         {translator.tr(QStringLiteral("nav.sales"))}},
        {"/settings/stores", {}, {translator.tr(QStringLiteral("nav.settings"))}},
        {"/support", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        go(QString::fromLatin1(c.location));
        EXPECT_EQ(activeOf(root->findChildren<QWidget *>(QStringLiteral("bottomNavCell")), "path"),
                  c.bar);
        QTest::mouseClick(bottomCell(QString()), Qt::LeftButton);
        auto *sheet = root->findChild<ModalSheet *>(QStringLiteral("moreMenu"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(activeOf(sheet->findChildren<QWidget *>(QStringLiteral("moreMenuCell")), "label"),
                  c.sheet);
        sheet->closeWith({});
        // Without this the next round could find the old sheet under the same name and read the
        // marks of the page before.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ShellLookTest, BarsFollowTheLanguageWithoutAnotherPage)
{
    startSignedIn({Role::owner}, {900, 700});
    go(QStringLiteral("/inventory"));
    // The language changes after the navigation and no other page is opened, so the labels have to
    // be renewed in place.
    context().translator->setLanguage(QStringLiteral("bn"));
    QCoreApplication::processEvents();
    // A second round handles events that the first one posted.
    QCoreApplication::processEvents();
    const QString home = context().translator->tr(QStringLiteral("nav.home"));
    // Guards the check below: if the translation fell back to the English word, an unchanged label
    // would pass for a translated one.
    ASSERT_NE(home, QStringLiteral("Home"));
    QStringList labels;
    for (const QLabel *label : root->findChildren<QLabel *>(QStringLiteral("bottomNavLabel")))
        labels.append(label->text());
    EXPECT_TRUE(labels.contains(home)) << labels.join(u',').toStdString();
}

// Every trail begins with the till's crumb; each crumb but the last goes to its target.
TEST_F(ShellLookTest, BreadcrumbBeginsAtTheTillInTheLanguageShown)
{
    startSignedIn({Role::owner}, {1280, 900});
    const Translator &translator = *context().translator;
    auto tr = [&translator](const char *key) { return translator.tr(QString::fromLatin1(key)); };
    // Each crumb as "label > target", or the label alone where it cannot be tapped.
    auto trail = [this] {
        // The crumbs are looked up anew at each call, because the trail changes with the page. An
        // enabled crumb carries its target, so a last crumb that could be tapped would not match
        // the expected text.
        QStringList crumbs;
        for (const QWidget *crumb : root->findChild<QWidget *>(QStringLiteral("breadcrumbs"))
                                        ->findChildren<QWidget *>(QStringLiteral("crumb"))) {
            const QString label = crumb->findChild<QLabel *>(QStringLiteral("crumbLabel"))->text();
            crumbs.append(crumb->isEnabled()
                              ? label + QStringLiteral(" > ") + crumb->property("target").toString()
                              : label);
        }
        return crumbs;
    };
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("bn")}) {
        SCOPED_TRACE(language.toStdString());
        context().translator->setLanguage(language);
        // Built inside the loop, after the language is set, because tr gives the text of the
        // language in force at the call. The cases below are built here for the same reason.
        const QString till = tr("nav.pos") + QStringLiteral(" > /pos");
        // On /pos the till is itself the last crumb and stands without a target; on the other
        // pages it comes first and leads to /pos. A receipt's trail ends in a general title, not
        // in the sale's id.
        const struct
        {
            const char *location;
            QStringList crumbs;
        } cases[] = {
            {"/pos", {tr("nav.pos")}},
            {"/home", {till, tr("nav.home")}},
            {"/sales/8f14e45f-ceea-467a-9f0e-0b3a7f4e2c11",
             {till, tr("nav.sales") + QStringLiteral(" > /sales"), tr("sales.receipt")}},
            {"/settings/stores",
             {till, tr("nav.settings") + QStringLiteral(" > /settings"), tr("settings.stores")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.location);
            go(QString::fromLatin1(c.location));
            QCoreApplication::processEvents();
            EXPECT_EQ(trail(), c.crumbs);
        }
    }
}
