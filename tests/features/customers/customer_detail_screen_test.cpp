/*
 * Runs the customer detail page against a small fake shop whose amount due falls with each posted
 * payment, so a reload shows the effect of the one before. The fixture's constructor sets up the
 * routes, and open() signs in, starts the program, sets the language and waits until the page has
 * loaded. The tests then check the layout at several sizes and languages, the colours and chips of
 * the history, and the rules of the payment form. The payment tests follow an amount from the
 * typed text to the request body and on to the reloaded page.
 */
#include "features/customers/screens/customer_detail_screen.h"

#include "core/i18n/payment_method_label.h"
#include "core/i18n/translator.h"
#include "core/shop/tenders.h"
#include "support/checked_picture.h"
#include "support/startup_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

class CustomerDetailScreenTest : public StartupTest
{
protected:
    CustomerDetailScreenTest()
    {
        // The handler reads due at every request, so the customer is always reported with the
        // payments made so far. The slash in the id "c/1" is there to test path encoding.
        backend.on("GET", "/customers/:id", [this](const RecordedRequest &) {
            return FakeResponse::json(
                QStringLiteral(
                    R"({"id":"c/1","storeId":"s1","name":"Rahim Uddin",)"
                    R"("phone":"01711000001","totalDue":%1,)"
                    R"("createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z"})")
                    .arg(due)
                    .toUtf8());
        });
        // The payment comes before the credit it follows in time. A credit of 550 less a payment
        // of 50 gives the 500 that due starts with.
        backend.on(
            "GET", "/customers/:id/ledger",
            FakeResponse::json(R"([{"id":"l2","type":"PAYMENT","amount":50,"paymentMethod":"UPI",)"
                               R"("createdAt":"2026-01-03T10:00:00Z","user":{"name":"Asha"}},)"
                               R"({"id":"l1","type":"CREDIT","amount":550,"paymentMethod":"CASH",)"
                               R"("createdAt":"2026-01-02T10:00:00Z"}])"));
        backend.on(
            "GET", "/customers/:id/sales",
            FakeResponse::json(
                R"({"data":[{"id":"s-1","receiptNumber":"R-000001","total":550,)"
                R"("paymentMethod":"CREDIT","createdAt":"2026-01-02T10:00:00Z","items":[]}]})"));
        backend.on("POST", "/customers/:id/payments", [this](const RecordedRequest &request) {
            // Only a payment that reaches the backend changes due, so an unchanged value also
            // shows that nothing arrived.
            due -= QJsonDocument::fromJson(request.body)["amount"].toDouble();
            return FakeResponse::json("{}", 201);
        });
    }

    CustomerDetailScreen &open(int width, int height, const QString &language)
    {
        saveOwnerSession();
        start();
        // The language is set before the screen is built, so its first texts are already
        // translated.
        context().translator->setLanguage(language);
        screen = std::make_unique<CustomerDetailScreen>(context(), app().router(),
                                                        QStringLiteral("c/1"));
        screen->resize(width, height);
        screen->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !screen->isLoading(); }, 5000));
        // Runs what is still queued after loading before a test measures or draws the page.
        QCoreApplication::processEvents();
        return *screen;
    }

    // What the customer owes, shared by the customer and payment handlers. Each test gets a fresh
    // fixture and starts from 500 again.
    double due = 500;
    std::unique_ptr<CustomerDetailScreen> screen;
};

TEST_F(CustomerDetailScreenTest, ShowsTheDueTheLedgerAndTheSales)
{
    for (const auto &[width, height, language] :
         {std::tuple{1280, 720, "en"}, std::tuple{400, 800, "en"}, std::tuple{1280, 720, "ar"},
          std::tuple{400, 800, "ar"}, std::tuple{1280, 720, "bn"}, std::tuple{400, 800, "bn"}}) {
        SCOPED_TRACE(std::to_string(width) + language);
        // The screen was built from the running program's context and router, so it is released
        // before root. open() then starts over for the next size and language.
        screen.reset();
        root.reset();
        open(width, height, QString::fromLatin1(language));
        ASSERT_TRUE(screen->customer());
        EXPECT_EQ(screen->findChildren<QWidget *>(QStringLiteral("customerLedgerRow")).size(), 2);
        saveCheckedPicture(*screen,
                           QStringLiteral("customer-detail-%1-%2.png").arg(width).arg(language));
    }
    // The id must travel as one path segment, "c%2F1"; a bare slash would split it in two.
    EXPECT_EQ(backend.requestsTo("GET", "/customers/c%2F1/ledger").size() > 0, true);
    // The loop leaves its last screen open, so this title is checked in Bengali at 400 by 800.
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("customerFormTitle"))->text(),
              context().translator->tr(QStringLiteral("customers.receive_payment")).toUpper());
    // Each tender of the drop-down wears its own mark: the glyph in the tender's accent colour.
    auto *methods = screen->findChild<QComboBox *>(QStringLiteral("customerPaymentMethod"));
    ASSERT_TRUE(methods);
    ASSERT_GT(methods->count(), 1);
    for (int i = 0; i < methods->count(); ++i) {
        const TenderVisual visual = tenderVisual(methods->itemData(i).toString());
        SCOPED_TRACE(visual.code.toStdString());
        const QImage mark = methods->itemIcon(i).pixmap(20, 20).toImage();
        ASSERT_FALSE(mark.isNull());
        // A tender whose logo file is among the resources shows that picture, so there is no
        // accent colour to look for.
        if (visual.logoPath && QFile::exists(QStringLiteral(":/") + *visual.logoPath))
            continue;
        bool accent = false;
        for (int y = 0; y < mark.height() && !accent; ++y) {
            // Only fully opaque pixels count, which leaves out the softened edges of the glyph.
            // Setting the alpha bits on the pixel lets it be compared with the opaque accent
            // colour; one match ends both loops.
            for (int x = 0; x < mark.width() && !accent; ++x)
                accent = (mark.pixel(x, y) | 0xFF000000) == visual.colors.foreground &&
                         qAlpha(mark.pixel(x, y)) == 255;
        }
        EXPECT_TRUE(accent);
    }
}

// Reads the palette role that a label draws its text with, which avoids picking colours out of
// rendered, smoothed letters.
QColor textColour(const QWidget *label)
{
    return label->palette().color(QPalette::WindowText);
}

// A credit sale is counted up in rose, a payment down in green; the tender is a chip, left out
// for cash in the ledger but always shown for a sale.
TEST_F(CustomerDetailScreenTest, HistoryRowsWearTheirSignsColoursAndTenderChips)
{
    open(1280, 720, QStringLiteral("en"));
    EXPECT_EQ(textColour(screen->findChild<QLabel *>(QStringLiteral("customerDetailDue"))),
              QColor(0xFFF43F5E));
    const QList<QWidget *> rows =
        screen->findChildren<QWidget *>(QStringLiteral("customerLedgerRow"));
    ASSERT_EQ(rows.size(), 2);
    // In the order of the rows: first the UPI payment, with a true minus sign (U+2212) rather than
    // a hyphen, then the cash credit, which has no chip.
    const struct
    {
        QString sign;
        QRgb colour;
        QStringList chips;
    } expected[] = {{QStringLiteral("\u2212"),
                     0xFF10B981,
                     {paymentMethodLabel(*context().translator, QStringLiteral("UPI")).toUpper()}},
                    {QStringLiteral("+"), 0xFFF43F5E, {}}};
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        auto *amount = rows.at(i)->findChild<QLabel *>(QStringLiteral("customerLedgerAmount"));
        ASSERT_TRUE(amount);
        EXPECT_TRUE(amount->text().startsWith(expected[i].sign));
        EXPECT_EQ(textColour(amount), QColor(expected[i].colour));
        QStringList chips;
        for (const QLabel *chip :
             rows.at(i)->findChildren<QLabel *>(QStringLiteral("customerMethodChip")))
            chips.append(chip->text());
        EXPECT_EQ(chips, expected[i].chips);
    }

    auto *amount = screen->findChild<QLineEdit *>(QStringLiteral("customerPaymentAmount"));
    // 600 is more than the 500 due, which brings up the warning.
    QTest::keyClicks(amount, QStringLiteral("600"));
    auto *overDue = screen->findChild<QLabel *>(QStringLiteral("customerPaymentOverDue"));
    ASSERT_TRUE(overDue && overDue->isVisible());
    EXPECT_EQ(textColour(overDue), QColor(0xFFEF4444));

    // The chosen tab is filled.
    const auto filled = [this](const char *name) {
        // Samples one pixel near the left edge at half height, where the tab's background is
        // expected rather than its text.
        const QImage tab = screen->findChild<QPushButton *>(QLatin1String(name))->grab().toImage();
        return QColor(tab.pixel(8, tab.height() / 2)) == QColor(0xFF2563EB);
    };
    EXPECT_TRUE(filled("customerTabLedger"));
    EXPECT_FALSE(filled("customerTabSales"));
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("customerTabSales")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return screen->findChild<QWidget *>(QStringLiteral("customerSaleRow")); }, 3000));
    // Widgets waiting for deletion would still be found by name, so they are removed before the
    // tabs and rows are looked up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(filled("customerTabSales"));
    auto *chip = screen->findChild<QWidget *>(QStringLiteral("customerSaleRow"))
                     ->findChild<QLabel *>(QStringLiteral("customerMethodChip"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(),
              paymentMethodLabel(*context().translator, QStringLiteral("CREDIT")).toUpper());
}

// The two history tabs share the width only below the medium width, and the name is set
// larger from it on.
TEST_F(CustomerDetailScreenTest, HistoryTabsShareTheWidthOnlyOnNarrowWindows)
{
    QList<int> nameSizes;
    for (const auto &[width, shared] : {std::pair{400, true}, std::pair{1280, false}}) {
        SCOPED_TRACE(width);
        screen.reset();
        root.reset();
        open(width, 800, QStringLiteral("en"));
        auto *ledger = screen->findChild<QPushButton *>(QStringLiteral("customerTabLedger"));
        auto *sales = screen->findChild<QPushButton *>(QStringLiteral("customerTabSales"));
        ASSERT_TRUE(ledger && sales);
        // Half the width of the history separates the two layouts: tabs that share the room
        // together take more than half, tabs at their own size do not.
        const int room = screen->findChild<QWidget *>(QStringLiteral("customerHistory"))->width();
        EXPECT_EQ(ledger->width() + sales->width() > room / 2, shared);
        if (shared) {
            // An odd width cannot be split evenly, hence the one pixel of tolerance.
            EXPECT_NEAR(ledger->width(), sales->width(), 1);
        }
        // QFontInfo reports the pixel size of the font really in use, even if the font was set in
        // points.
        nameSizes.append(
            QFontInfo(screen->findChild<QLabel *>(QStringLiteral("customerDetailName"))->font())
                .pixelSize());
    }
    EXPECT_LT(nameSizes.first(), nameSizes.last());
}

TEST_F(CustomerDetailScreenTest, APaymentOverTheDueInCentsIsRefusedAndAFitOneIsSentAsTyped)
{
    open(1280, 720, QStringLiteral("en"));
    auto *amount = screen->findChild<QLineEdit *>(QStringLiteral("customerPaymentAmount"));
    auto *notes = screen->findChild<QLineEdit *>(QStringLiteral("customerPaymentNotes"));
    auto *submit = screen->findChild<QPushButton *>(QStringLiteral("customerPaymentSubmit"));
    ASSERT_TRUE(amount && notes && submit);
    // The comparison is made in cents: 500.005 counts as more than the 50000 due, while 500.004
    // comes down to exactly 50000 and is allowed.
    QTest::keyClicks(amount, QStringLiteral("500.005"));
    EXPECT_FALSE(submit->isEnabled());
    amount->clear();
    // Spaces around the amount do no harm. Those around the notes below are sent along.
    QTest::keyClicks(amount, QStringLiteral(" 500.004 "));
    EXPECT_TRUE(submit->isEnabled());
    QTest::keyClicks(notes, QStringLiteral(" paid at shop "));
    // Read before the submit, because a recorded payment gives the form a new id.
    const QString syncId = screen->offlineSyncId();
    QTest::mouseClick(submit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return backend.requestsTo("POST", "/customers/c%2F1/payments").size() == 1; },
        3000));
    const QJsonObject body =
        QJsonDocument::fromJson(
            backend.requestsTo("POST", "/customers/c%2F1/payments").first().body)
            .object();
    // The body carries the amount rounded to cents, not the 500.004 that was typed.
    EXPECT_EQ(body["amount"].toDouble(), 500.0);
    EXPECT_EQ(body["notes"].toString(), QStringLiteral(" paid at shop "));
    EXPECT_EQ(body["offlineSyncId"].toString(), syncId);
    // The page reloads: nothing is due any more, so the form is gone.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return screen->customer() && screen->customer()->totalDue == 0; }, 3000));
    EXPECT_FALSE(screen->findChild<QWidget *>(QStringLiteral("customerPaymentForm")));
    // The next payment must not reuse the id of the one just recorded.
    EXPECT_NE(screen->offlineSyncId(), syncId);
}

TEST_F(CustomerDetailScreenTest, AnAmountThatIsNoMoneyOnceInCentsOrDoesNotFitIsNeverSent)
{
    open(1280, 720, QStringLiteral("en"));
    auto *amount = screen->findChild<QLineEdit *>(QStringLiteral("customerPaymentAmount"));
    auto *submit = screen->findChild<QPushButton *>(QStringLiteral("customerPaymentSubmit"));
    ASSERT_TRUE(amount && submit);
    EXPECT_EQ(amount->maxLength(), 15);
    // 0.004 is sent as 0.00; 1e20 has more cents than a whole number holds.
    amount->setText(QStringLiteral("0.004"));
    // 0.004 leaves the button enabled, so it is the submit itself that has to turn the amount
    // down.
    ASSERT_TRUE(submit->isEnabled());
    QTest::mouseClick(submit, Qt::LeftButton);
    // 1e20 would be 1e22 cents, far above the roughly 9.2e18 a signed 64-bit number holds. Both
    // texts are short enough to pass the field's limit of 15 characters.
    for (const char *typed : {"1e20", "1e300"}) {
        SCOPED_TRACE(typed);
        amount->setText(QString::fromLatin1(typed));
        EXPECT_FALSE(submit->isEnabled());
        EXPECT_TRUE(amount->property("error").toBool());
        QTest::mouseClick(submit, Qt::LeftButton);
    }
    // Gives a payment that was wrongly started the chance to go out before the requests are
    // counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(backend.requestsTo("POST", "/customers/c%2F1/payments").isEmpty());
    EXPECT_EQ(due, 500);
}

TEST_F(CustomerDetailScreenTest, AfterARecordedPaymentTheMethodIsCashAgain)
{
    open(1280, 720, QStringLiteral("en"));
    auto *methods = screen->findChild<QComboBox *>(QStringLiteral("customerPaymentMethod"));
    ASSERT_TRUE(methods);
    // Cash is the starting choice, so the test has to pick another method for the return to cash
    // to show.
    EXPECT_EQ(methods->currentData().toString(), u"CASH");
    // findData() gives -1 for a missing entry, which the next line catches before it is used as an
    // index.
    const int upi = methods->findData(QStringLiteral("UPI"));
    ASSERT_GE(upi, 0);
    methods->setCurrentIndex(upi);
    QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("customerPaymentAmount")),
                     QStringLiteral("100"));
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("customerPaymentSubmit")),
                      Qt::LeftButton);
    // 500 less 100 leaves 400, a value the page can show only after it has reloaded.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return screen->customer() && screen->customer()->totalDue == 400; }, 3000));
    EXPECT_EQ(QJsonDocument::fromJson(
                  backend.requestsTo("POST", "/customers/c%2F1/payments").first().body)
                  .object()["paymentMethod"]
                  .toString(),
              u"UPI");
    // The reload may have rebuilt the form, so the drop-down is looked up again rather than used
    // through the old pointer.
    methods = screen->findChild<QComboBox *>(QStringLiteral("customerPaymentMethod"));
    ASSERT_TRUE(methods);
    EXPECT_EQ(methods->currentData().toString(), u"CASH");
}

} // namespace
