#pragma once

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/widgets/modal_sheet.h"

#include "support/app_theme_setup.h"
#include "support/await.h"
#include "support/checked_picture.h"
#include "support/qt_printers.h"
#include "support/test_output.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvanta::test {

// A till window that numpad sheets open over, with the shop's currency and language.
class NumpadTest : public ::testing::Test
{
public:
    static constexpr QSize kDesktop{1280, 900};
    static constexpr QSize kPhone{390, 844};

    NumpadTest()
    {
        installAppTheme();
        format.currency = QStringLiteral("USD");
        window.resize(kDesktop);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    ~NumpadTest() override { QApplication::setLayoutDirection(Qt::LeftToRight); }

    // Speaks `language` from here on, right to left for Arabic.
    void speak(const QString &language)
    {
        translator = std::make_unique<Translator>(language);
        format.language = language;
        QApplication::setLayoutDirection(language == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
    }

    ModalSheet *sheet() const { return window.findChild<ModalSheet *>(); }

    template <typename Widget = QWidget>
    Widget *part(const char *name) const
    {
        return window.findChild<Widget *>(QString::fromLatin1(name));
    }
    QString textOf(const char *name) const { return part<QLabel>(name)->text(); }
    bool shown(const char *name) const { return part(name)->isVisible(); }
    void click(const char *name) { QTest::mouseClick(part(name), Qt::LeftButton); }

    // Each character is a key: a digit or "." types itself, "<" is Backspace.
    static void typeKeys(QWidget *target, const QString &keys)
    {
        for (QChar key : keys) {
            if (key == u'<')
                QTest::keyClick(target, Qt::Key_Backspace);
            else
                QTest::keyClick(target, key.toLatin1());
        }
    }

    // Opens a sheet in English and Arabic on a desktop and a phone window, saves a picture of
    // each, named after the sheet, the window and the language, and closes it again.
    void picture(const QString &sheetName, const std::function<void()> &open,
                 const std::function<void()> &close)
    {
        for (const char *language : {"en", "ar"}) {
            speak(QString::fromLatin1(language));
            for (const auto &[name, size] :
                 {std::pair{"desktop", kDesktop}, std::pair{"phone", kPhone}}) {
                SCOPED_TRACE(std::string(language) + " " + name);
                window.resize(size);
                open();
                QCoreApplication::processEvents();
                saveCheckedPicture(
                    window, QStringLiteral("%1_%2_%3.png")
                                .arg(sheetName, QLatin1String(name), QLatin1String(language)));
                close();
            }
        }
    }

    // The result of a sheet, once it has gone.
    template <typename T>
    static T resultOf(QCoro::Task<T> task)
    {
        T result = await(std::move(task));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return result;
    }

    // Escape on the sheet's content, and what the sheet then answered.
    template <typename T>
    static T escapeAndWait(QWidget *content, QCoro::Task<T> task)
    {
        QTest::keyClick(content, Qt::Key_Escape);
        return resultOf(std::move(task));
    }

    std::unique_ptr<Translator> translator = std::make_unique<Translator>();
    FormatContext format;
    QWidget window;
};

} // namespace corvanta::test
