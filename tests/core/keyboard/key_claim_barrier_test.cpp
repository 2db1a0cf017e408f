// The application's key dispatcher shows each key to its handlers once, also a key that moves
// the focus to a parent while it is handled and then travels on to that parent.
#include "core/keyboard/key_claim_barrier.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

class KeyClaimBarrierTest : public ::testing::Test
{
protected:
    KeyClaimBarrierTest()
    {
        step->setFocusPolicy(Qt::StrongFocus);
        auto *column = new QVBoxLayout(step);
        column->addWidget(field);
        (new QVBoxLayout(&window))->addWidget(step);
        // Like a payment step: Enter in the field completes it and the step takes the focus.
        QObject::connect(field, &QLineEdit::returnPressed, field, [this] {
            field->hide();
            step->setFocus();
        });
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        handler = KeyClaimBarrier::instance().addHandler([this](const QKeyEvent &event) {
            if (event.type() == QEvent::KeyPress && event.key() == Qt::Key_Return)
                seen.append(QApplication::focusWidget());
            return false;
        });
    }

    ~KeyClaimBarrierTest() override { KeyClaimBarrier::instance().removeHandler(handler); }

    QWidget window;
    QWidget *step = new QWidget;
    QLineEdit *field = new QLineEdit;
    KeyClaimBarrier::HandlerId handler = 0;
    QList<QWidget *> seen;
};

TEST_F(KeyClaimBarrierTest, AKeyThatMovesTheFocusUpIsSeenOnceAndTheNextKeyAgain)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(step->hasFocus());
    EXPECT_EQ(seen, QList<QWidget *>{field}) << "the Enter that completed the step";

    QTest::keyClick(step, Qt::Key_Return);
    EXPECT_EQ(seen, (QList<QWidget *>{field, step})) << "the next Enter, at the step";
}

} // namespace
