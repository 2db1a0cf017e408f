/*
 * Drives the customer form through the whole started program and checks how it may be left and how
 * it looks. The fixture signs in as the owner, shows the root window and keeps the task returned
 * by the last opened form, so the form can be closed while its waiter is still alive. Both tests
 * follow one cycle: open, act, leave, then wait until the form is really deleted. That last wait
 * matters because the next form is looked up by type below the root window.
 */
#include "features/customers/widgets/customer_form_dialog.h"
#include "support/checked_picture.h"
#include "support/settled_layout.h"

#include "core/i18n/translator.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "support/startup_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class CustomerFormDialogTest : public StartupTest
{
protected:
    CustomerFormDialogTest()
    {
        saveOwnerSession();
        start();
        root->resize(1280, 720);
        root->show();
    }

    ~CustomerFormDialogTest() override
    {
        // The window goes while the task in pending still lives, since members are destroyed after
        // this body. Events posted by the closing are then delivered before the task itself ends.
        root.reset();
        QCoreApplication::sendPostedEvents();
    }

    // Opens the add form and gives it; the task that waits for it stays with the test.
    CustomerFormDialog *openForm()
    {
        // Assigning here drops the task of the form opened before, so that form should be gone
        // already. findChild gives the first form it meets, and a leftover one could be returned
        // in place of the new one.
        pending = showCustomerFormDialog(root.get(), context(), std::nullopt);
        return root->findChild<CustomerFormDialog *>();
    }

    void tapOutside(QWidget *form)
    {
        // The search starts at the form itself and climbs until it meets the sheet that holds it;
        // it ends in null when there is none.
        QWidget *sheet = form;
        while (sheet && !qobject_cast<ModalSheet *>(sheet))
            sheet = sheet->parentWidget();
        // ASSERT returns from this helper alone, so the calling test runs on after a failure here.
        ASSERT_TRUE(sheet);
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(4, 4));
        QCoreApplication::processEvents();
    }

    void pressEscape(QWidget *form)
    {
        QTest::keyClick(form->findChild<QLineEdit *>(QStringLiteral("customerFormName")),
                        Qt::Key_Escape);
        QCoreApplication::processEvents();
    }

    std::optional<QCoro::Task<bool>> pending;
};

// A tap outside or Escape leaves a clean form at once and a dirty one only through the
// discard question.
TEST_F(CustomerFormDialogTest, LeavingADirtyFormAsksTheDiscardQuestion)
{
    for (const bool byTap : {true, false}) {
        SCOPED_TRACE(byTap ? "tap outside" : "Escape");
        const auto leave = [&](QWidget *form) { byTap ? tapOutside(form) : pressEscape(form); };

        QPointer<CustomerFormDialog> form = openForm();
        ASSERT_TRUE(form);
        leave(form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 3000)) << "a clean form";

        form = openForm();
        ASSERT_TRUE(form);
        // Typing one phone number is enough to make the form dirty; the name stays empty.
        QTest::keyClicks(form->findChild<QLineEdit *>(QStringLiteral("customerFormPhone")),
                         QStringLiteral("01711000009"));
        // The answer is laid ready before leaving, so the question needs no click. If it is no
        // longer there to take afterwards, the dialog was shown and used it.
        ConfirmationDialog::setNextAnswer(false);
        leave(form);
        EXPECT_FALSE(ConfirmationDialog::takeNextAnswer()) << "the question was asked";
        // Runs pending deleteLater calls now. Without this, a form that had wrongly closed could
        // still exist for a moment and pass the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(form.isNull()) << "keep editing stays in the form";

        ConfirmationDialog::setNextAnswer(true);
        leave(form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 3000)) << "discarded";
    }
}

TEST_F(CustomerFormDialogTest, ThePhoneAndAddressFieldsWearTheirIcons)
{
    for (const auto &[width, height, language] :
         {std::tuple{1280, 720, "en"}, std::tuple{400, 800, "en"}, std::tuple{1280, 720, "ar"},
          std::tuple{400, 800, "ar"}, std::tuple{1280, 720, "bn"}, std::tuple{400, 800, "bn"}}) {
        SCOPED_TRACE(std::to_string(width) + language);
        switchLanguage(QString::fromLatin1(language));
        root->resize(width, height);
        waitForSettledLayout(*root);
        QPointer<CustomerFormDialog> form = openForm();
        ASSERT_TRUE(form);
        // The header's icon stands on a tile; the description keeps to two lines.
        auto *tile = form->findChild<IconView *>(QStringLiteral("customerFormIcon"));
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->sizeHint(), QSize(44, 44));
        auto *description =
            form->findChild<ElidedLabel *>(QStringLiteral("customerFormDescription"));
        ASSERT_TRUE(description);
        EXPECT_LE(description->shownLines(40).size(), 2);
        auto *phone = form->findChild<QLineEdit *>(QStringLiteral("customerFormPhone"));
        ASSERT_TRUE(phone);
        const QList<QAction *> actions = phone->actions();
        ASSERT_EQ(actions.size(), 1);
        EXPECT_FALSE(actions.first()->icon().isNull());
        auto *addressIcon = form->findChild<QWidget *>(QStringLiteral("customerFormAddressIcon"));
        ASSERT_TRUE(addressIcon);
        EXPECT_TRUE(addressIcon->isVisible());
        // The icon stands at the reading start of the address box, clear of its text.
        auto *address = form->findChild<QPlainTextEdit *>(QStringLiteral("customerFormAddress"));
        // geometry() is relative to a widget's parent, so this comparison relies on the icon being
        // a child of the address box, as the viewport is.
        const QRect text = address->viewport()->geometry();
        EXPECT_FALSE(text.intersects(addressIcon->geometry()));
        // In English and Bengali the icon's centre lies left of the text's centre, and both sides
        // are true. In Arabic it lies to the right, and both sides are false.
        EXPECT_EQ(addressIcon->geometry().center().x() < text.center().x(),
                  std::string(language) != "ar");
        saveCheckedPicture(*root,
                           QStringLiteral("customer-form-%1-%2.png").arg(width).arg(language));
        // Nothing was typed, so Escape closes the form without a question. The wait keeps the next
        // round's lookup from finding this form.
        pressEscape(form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 3000));
    }
}

} // namespace
