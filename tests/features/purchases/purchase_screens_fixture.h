#pragma once

#include "core/i18n/translator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/toast_stack.h"
#include "features/purchases/widgets/supplier_picker.h"
#include "support/checked_picture.h"
#include "support/shop_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <string_view>

namespace corvanta::test {

// The owner's program opened on a page of the purchases area, with the backend's answers set by
// the test.
class PurchaseScreensTest : public ShopTest
{
protected:
    template <typename Screen>
    Screen &openAt(const QString &location, int width = kDesktopWidth, int height = 860)
    {
        // A test may have started the program to fill its database before the first page.
        if (!root)
            start();
        if (!root->isVisible())
            root->show();
        resize(width, height);
        app().router().go(location);
        // The page left goes first, so that only the new one is found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Screen *screen = nullptr;
        if (!QTest::qWaitFor([&] { return (screen = root->findChild<Screen *>()) != nullptr; },
                             5000))
            throw std::runtime_error("the page did not open");
        waitForSettledLayout(*root);
        return *screen;
    }

    template <typename Widget = QAbstractButton>
    Widget *find(const char *name)
    {
        return root->findChild<Widget *>(QString::fromLatin1(name));
    }

    void click(const char *name)
    {
        auto *button = find<QWidget>(name);
        if (!button)
            throw std::runtime_error(std::string("no ") + name);
        // A check box takes clicks on its box and label only, not across its whole row.
        if (auto *check = qobject_cast<QCheckBox *>(button))
            check->click();
        else
            QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Chooses the supplier of the new-purchase form through its picker: the first supplier the
    // typed text finds, else the typed name as a new one.
    void chooseSupplier(const QString &typed)
    {
        click(find<QWidget>("supplierFieldChoose") ? "supplierFieldChoose" : "supplierFieldChange");
        SupplierPicker *picker = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    picker = root->findChild<SupplierPicker *>();
                    return picker && picker->isVisible();
                },
                3000))
            throw std::runtime_error("no supplier picker");
        QTest::keyClicks(picker->searchBox(), typed);
        QTest::keyClick(picker->searchBox(), Qt::Key_Return);
        // The choice reaches the form once the closed picker is gone.
        const QPointer<SupplierPicker> closing(picker);
        if (!QTest::qWaitFor([&] { return !closing; }, 3000))
            throw std::runtime_error("the supplier picker stayed open");
    }

    static bool toastShown(const QString &message)
    {
        if (!AppToast::stack())
            return false;
        const QList<QLabel *> labels =
            AppToast::stack()->findChildren<QLabel *>(QStringLiteral("toastMessage"));
        return std::any_of(labels.begin(), labels.end(),
                           [&](const QLabel *label) { return label->text() == message; });
    }

    QString tr(const char *key) { return context().translator->tr(QString::fromLatin1(key)); }

    // The answer to the next question (discard changes, confirm); whether it was asked shows in
    // `wasAsked`.
    static void answerNextQuestion(bool yes) { ConfirmationDialog::setNextAnswer(yes); }
    static bool wasAsked() { return !ConfirmationDialog::takeNextAnswer().has_value(); }

    // Pictures at the desktop and phone sizes in English and Arabic.
    // `reopen` opens again what the pictures show after each change of language: an open picker
    // keeps the language it was opened in.
    void savePictures(const QString &name, const std::function<void()> &reopen = {})
    {
        for (const char *language : {"en", "ar"}) {
            switchLanguage(QString::fromLatin1(language));
            if (reopen && language != std::string_view("en"))
                reopen();
            for (const auto &[width, height] : {std::pair{1280, 720}, std::pair{400, 800}}) {
                resizeAndSettle(width, height);
                const QString file = QStringLiteral("%1-%2x%3-%4.png")
                                         .arg(name)
                                         .arg(width)
                                         .arg(height)
                                         .arg(QString::fromLatin1(language));
                saveCheckedPicture(*root, file);
            }
        }
        context().translator->setLanguage(QStringLiteral("en"));
    }
};

} // namespace corvanta::test
