/*
 * Works the owner's screens by clicks, typing and scans, to set up a shop day and to check it
 * afterwards. The early steps add a printer, products, a purchase and a promotion; the later ones
 * take a payment, record an expense, compare the screens and close the day. Steps wait for a page
 * or its provider to settle before they act on it. lookBack collects a Figures record that
 * expectOneDay compares and closeDay holds against the drawer, so it has to be taken after the
 * day's last sale and expense. A failed ASSERT leaves only the helper it stands in.
 */
#pragma once

#include "core/providers/auth_provider.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/shop/time_zones.h"
#include "core/widgets/day_cell.h"
#include "features/customers/screens/customer_detail_screen.h"
#include "features/customers/screens/customers_screen.h"
#include "features/customers/widgets/customer_row.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/screens/expenses_screen.h"
#include "features/home/providers/home_provider.h"
#include "features/home/screens/home_screen.h"
#include "features/products/screens/product_new_screen.h"
#include "features/products/widgets/product_form.h"
#include "features/promotions/providers/promotions_provider.h"
#include "features/promotions/screens/promotions_screen.h"
#include "features/purchases/providers/purchase_new_provider.h"
#include "features/purchases/screens/purchase_new_screen.h"
#include "features/reports/providers/reports_provider.h"
#include "features/reports/screens/reports_screen.h"
#include "features/sales/providers/sales_provider.h"
#include "features/sales/screens/sales_screen.h"
#include "features/sales/widgets/sale_card.h"

#include "shop_day_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <algorithm>

namespace corvanta::test {

// What the owner does before and after the till's day, through the owner's screens.
class ShopDayTest : public ShopDay
{
protected:
    // The counter's printer, added on the printers card of the settings through the set-up
    // wizard, tested once and made to cut and kick the drawer.
    void addLoopbackPrinter()
    {
        navigate(QStringLiteral("/settings"));
        tap(QStringLiteral("settingsTab_preferences"));
        click(QStringLiteral("printersAdd"));
        click(QStringLiteral("roleReceipt"));
        click(QStringLiteral("wizardNext"));
        click(QStringLiteral("connNetwork"));
        click(QStringLiteral("wizardNext"));
        typeInto(QStringLiteral("hostField"), QStringLiteral("127.0.0.1"));
        typeInto(QStringLiteral("portField"), QString::number(printer.port()));
        click(QStringLiteral("testConnection"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("connectionOk")); }, 10000))
            << "the printer answered the test";
        // The test reset the printer and printed nothing.
        expectPrinted(QByteArray("\x1B\x40", 2), QStringLiteral("test"));
        click(QStringLiteral("wizardNext"));
        typeInto(QStringLiteral("nameField"), QStringLiteral("Counter"));
        click(QStringLiteral("width80"));
        for (const char *option : {"autoCut", "drawerKick"}) {
            auto *box = waitShown<QAbstractButton>(QString::fromLatin1(option));
            // A click toggles the box, so one that is already ticked must be left alone or the
            // option would be switched off.
            if (!box->isChecked())
                box->click();
        }
        click(QStringLiteral("wizardNext"));
        waitGone(QStringLiteral("printerWizard"));
        // Read back from the stored preferences, so the checks below cover what the wizard saved
        // and not just what it showed. The ASSERT has to come before the optional is dereferenced.
        const std::optional<PrinterProfile> counter =
            context().printerPrefs->defaultPrinter(PrinterRole::receipt);
        ASSERT_TRUE(counter) << "the first receipt printer is the default";
        EXPECT_EQ(counter->address, QStringLiteral("127.0.0.1:%1").arg(printer.port()));
        EXPECT_TRUE(counter->autoCut && counter->drawerKick);
        EXPECT_TRUE(shown(QStringLiteral("printer-row-") + counter->id));
    }

    // The new product form, once it is laid out.
    void waitForProductForm()
    {
        // Being visible is not enough: until the form has at least its minimum height the fields
        // may not be in their final places, and input could miss them. The screen is looked up
        // anew at each poll because it may not exist yet.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto *screen = root->findChild<ProductNewScreen *>();
                return screen && screen->isVisible() && screen->form() &&
                       screen->form()->height() >= screen->form()->minimumSizeHint().height();
            },
            10000));
    }

    // The return to the product list is taken as the sign that the save went through. If it fails,
    // the message shows the page the program stayed on.
    void saveProduct()
    {
        click(QStringLiteral("productSave"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/products"; }, 10000))
            << location().toStdString();
    }

    // A new code scanned on the product form: the form opens with the code and the owner fills it.
    QString createScannedProduct()
    {
        navigate(QStringLiteral("/products"));
        waitShown(QStringLiteral("productsTable"));
        scanOnPage(kScannedCode);
        waitForProductForm();
        typeInto(QStringLiteral("productName"), QStringLiteral("Mango Juice 1 l"));
        typeInto(QStringLiteral("productCost"), QStringLiteral("60"));
        typeInto(QStringLiteral("productSelling"), QStringLiteral("80"));
        typeInto(QStringLiteral("productStock"), QStringLiteral("20"));
        saveProduct();
        // The form does not give the new id, so the product is fetched by its barcode, which also
        // shows that the scanned code was stored. An answer without an id gives an empty string.
        return get(QStringLiteral("/products/by-barcode/") + kScannedCode)
            .object()
            .value(QStringLiteral("id"))
            .toString();
    }

    // Dates sold by the kilogram, under a code of the shop's own.
    QJsonObject createWeighedProduct()
    {
        navigate(QStringLiteral("/products"));
        click(QStringLiteral("productsAdd"));
        waitForProductForm();
        typeInto(QStringLiteral("productName"), QStringLiteral("Loose Dates"));
        typeInto(QStringLiteral("productCost"), QStringLiteral("70"));
        typeInto(QStringLiteral("productSelling"), QStringLiteral("100"));
        click(QStringLiteral("unit_kg"));
        typeInto(QStringLiteral("productStock"), QStringLiteral("10"));
        auto *loose = waitShown<QAbstractButton>(QStringLiteral("productLoose"));
        EXPECT_TRUE(loose->isChecked()) << "a divisible unit makes a loose good";
        // The expectation above only records a failure. Ticking the box here lets the later steps
        // still work with a loose good.
        if (!loose->isChecked())
            loose->click();
        waitShown<QAbstractButton>(QStringLiteral("productAutoGenerate"))->click();
        saveProduct();
        // Looked up by name because the generated code is not known in advance.
        return productNamed(QStringLiteral("Loose Dates"));
    }

    // Ten juices from a supplier the shop has not bought from, part paid in cash.
    void recordPurchaseFromNewSupplier(const QString &productId)
    {
        navigate(QStringLiteral("/purchases"));
        click(QStringLiteral("purchasesNew"));
        PurchaseNewScreen &form = waitForPage<PurchaseNewScreen>();
        click(QStringLiteral("supplierFieldChoose"));
        typeInto(QStringLiteral("supplierPickerSearch"), QStringLiteral("Fresh Fruit Traders"));
        click(QStringLiteral("supplierPickerAddNew"));
        // The phone belongs to a supplier that does not exist yet, so the form must have switched
        // to a new supplier before it is typed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.provider().isNewSupplier(); }, 5000));
        typeInto(QStringLiteral("purchaseVendorPhone"), QStringLiteral("01711000009"));
        click(QStringLiteral("purchaseAddItem"));
        click(QStringLiteral("pickProduct_") + productId);
        click(QStringLiteral("pickerAddSelected"));
        // The line has to exist before it is read below, as constFirst needs a list that is not
        // empty.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.provider().lines().size() == 1; }, 5000));
        // The names of a line's fields end in its serial and not in its position, so the serial is
        // taken from the provider.
        const QString line = QString::number(form.provider().lines().constFirst().serial);
        typeInto(QStringLiteral("lineQuantity_") + line, QStringLiteral("10"));
        typeInto(QStringLiteral("lineCost_") + line, QStringLiteral("58"));
        click(QStringLiteral("payStatus_PARTIAL"));
        typeInto(QStringLiteral("purchasePaidAmount"), QStringLiteral("400"));
        click(QStringLiteral("payMethod_CASH"));
        // Ten at 58 make 580; the 400 paid leaves 180 owed to the supplier. The cost typed here
        // counts, not the 60 entered when the product was made.
        EXPECT_EQ(form.provider().grandTotal(), 580);
        click(QStringLiteral("purchaseSave"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/purchases"; }, 10000))
            << location().toStdString();
    }

    // The day in the calendar that opens from `button`.
    void pickDay(const QString &button, QDate day)
    {
        click(button);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<DayCell *> cells = root->findChildren<DayCell *>();
                // Visibility is tested as well as the date, because a cell that is not on screen
                // can carry the same day.
                return std::any_of(cells.begin(), cells.end(), [&](DayCell *cell) {
                    return cell->isVisible() && cell->day() == day;
                });
            },
            5000))
            << "no " << day.toString(Qt::ISODate).toStdString() << " in the calendar";
        for (DayCell *cell : root->findChildren<DayCell *>()) {
            if (cell->isVisible() && cell->day() == day) {
                QTest::mouseClick(cell, Qt::LeftButton);
                // One click is enough, and stopping here means that the cell pointers collected
                // before the click are not used after it.
                break;
            }
        }
        // Waiting until the sheet is gone keeps the next call from finding the cells of this
        // calendar when it looks for its own.
        click(QStringLiteral("calendarConfirm"));
        waitGone(QStringLiteral("calendarSheet"));
    }

    // The dates' code scanned on the promotions page, its price typed and its days picked: from
    // today to the month's end.
    void setPromotion(const QJsonObject &product, double price)
    {
        // The price field and the schedule button carry the product's id in their names, while the
        // scan below uses its barcode.
        const QString id = product.value(QStringLiteral("id")).toString();
        PromotionsScreen &screen = openPage<PromotionsScreen>(QStringLiteral("/promotions"));
        // The scan waits until the page has loaded its promotions.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.provider().loading(); }, 10000));
        scanOnPage(product.value(QStringLiteral("barcode")).toString());
        typeInto(QStringLiteral("promoPrice_") + id, QString::number(price));
        click(QStringLiteral("promoSchedule_") + id);
        const QDate today = shopToday();
        pickDay(QStringLiteral("promoStartDay"), today);
        // The number of days in a month is also its last day: from 5 March the promotion runs to
        // the 31st. On the last day of a month it starts and ends on the same day.
        pickDay(QStringLiteral("promoEndDay"),
                QDate(today.year(), today.month(), today.daysInMonth()));
        click(QStringLiteral("promoScheduleSave"));
        waitGone(QStringLiteral("promoScheduleDialog"));
        click(QStringLiteral("promoHeaderSave"));
        // The provider has no changes left once the save is done; only then does reading the
        // product back show the stored promotion.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.provider().hasChanges(); }, 10000));
        const QJsonObject saved = productOf(id);
        EXPECT_EQ(saved.value(QStringLiteral("promoPrice")).toDouble(), price);
        EXPECT_TRUE(saved.value(QStringLiteral("promoStartsAt"))
                        .toString()
                        .startsWith(today.toString(Qt::ISODate)));
        // Only the time of day is checked here. The last day counts in full, up to its final
        // millisecond, instead of ending as it begins.
        EXPECT_TRUE(saved.value(QStringLiteral("promoEndsAt"))
                        .toString()
                        .endsWith(QStringLiteral("T23:59:59.999Z")));
    }

    // The date on the shop's wall clock, which the program keeps in an instant's fields.
    QDate shopToday()
    {
        // Somebody must be signed in, because the time zone is taken from the user's organization
        // and country.
        const std::optional<UserInfo> &user = context().auth->user();
        // The zone can change the date: at 20:00 UTC a shop six hours ahead is already at 02:00 of
        // the next day, and that day is the one returned.
        const CivilTime now =
            utcFields(localNow(clock, shopTimeZone(user->organizationTimezone, user->country)));
        return QDate(int(now.year), now.month, now.day);
    }

    // The shop's today as each screen shows it.
    struct Figures
    {
        // The home dashboard's figures of today.
        qint64 homeSales = 0;
        double homeRevenue = 0;
        double homeExpenses = 0;
        // The reports of today.
        qint64 reportSales = 0;
        double reportRevenue = 0;
        double reportExpenses = 0;
        // The sales history of today: the sales that stand, their takings and those paid in cash.
        qint64 listedSales = 0;
        double listedRevenue = 0;
        // A part of listedRevenue, which closeDay compares with the drawer's cash sales.
        double listedCash = 0;
        // The expense book's today.
        double expensesToday = 0;
    };

    // Visits the dashboard, the reports, the sales history and the expense book in turn. ASSERT
    // needs a function that returns nothing, so EXPECT is used: a screen that does not settle
    // records a failure, and the remaining screens are still read.
    Figures lookBack()
    {
        Figures figures;
        navigate(QStringLiteral("/home"));
        // The figures are copied inside the condition, at the moment the summary is known to be
        // there. That way no pointer to the screen has to stay valid after the wait.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                auto *home = root->findChild<HomeScreen *>();
                HomeBody *body = home && home->isVisible() ? home->body() : nullptr;
                if (!body || body->provider().isLoading() || !body->provider().summary())
                    return false;
                const ReportSummary &today = *body->provider().summary();
                figures.homeSales = today.saleCount;
                figures.homeRevenue = today.totalRevenue;
                figures.homeExpenses = today.totalExpenses;
                return true;
            },
            20000));
        navigate(QStringLiteral("/reports"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                auto *reports = root->findChild<ReportsScreen *>();
                if (!reports || !reports->isVisible() || reports->provider().loading() ||
                    !reports->provider().summary())
                    return false;
                const ReportSummary &today = *reports->provider().summary();
                figures.reportSales = today.saleCount;
                figures.reportRevenue = today.totalRevenue;
                figures.reportExpenses = today.totalExpenses;
                return true;
            },
            20000));
        navigate(QStringLiteral("/sales?date=today"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Both tests are needed: a provider that has not started its first load may also
                // report that it is not loading, and its list would still be empty.
                auto *history = root->findChild<SalesScreen *>();
                return history && history->isVisible() && history->provider().hasLoaded() &&
                       !history->provider().isLoading();
            },
            20000));
        for (const Sale &sale : root->findChild<SalesScreen *>()->provider().sales()) {
            // Voided sales stay in the list but count for nothing. With 100 in cash, 70 by another
            // method and a voided 50, the result is 2 sales, 170 in revenue and 100 in cash.
            if (sale.isVoided())
                continue;
            figures.listedSales += 1;
            figures.listedRevenue += sale.total;
            if (sale.paymentMethod == u"CASH")
                figures.listedCash += sale.total;
        }
        ExpensesScreen &expenses = openPage<ExpensesScreen>(QStringLiteral("/expenses"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !expenses.provider().loading() && expenses.provider().todaySummary(); },
            20000));
        // The wait above may have failed without stopping the function, so the summary is tested
        // again; without one the figure stays 0.
        if (expenses.provider().todaySummary())
            figures.expensesToday = expenses.provider().todaySummary()->total;
        return figures;
    }

    // One shop day gives one set of figures, whichever screen shows them.
    static void expectOneDay(const Figures &day)
    {
        // The reports are the common measure for sales and revenue, the expense book for expenses,
        // so agreement in pairs means that all the screens agree.
        EXPECT_EQ(day.homeSales, day.reportSales);
        EXPECT_EQ(day.listedSales, day.reportSales);
        // Amounts are sums of doubles, so rounding noise is allowed, but a difference of 0.01 is
        // twice the tolerance and fails.
        EXPECT_NEAR(day.homeRevenue, day.reportRevenue, 0.005);
        EXPECT_NEAR(day.listedRevenue, day.reportRevenue, 0.005);
        EXPECT_NEAR(day.homeExpenses, day.expensesToday, 0.005);
        EXPECT_NEAR(day.reportExpenses, day.expensesToday, 0.005);
    }

    // The sales history lists every receipt of the day.
    void expectInHistory(const QStringList &receipts)
    {
        navigate(QStringLiteral("/sales?date=today"));
        SalesScreen *history = nullptr;
        // The list may hold more sales than the given ones; the wait ends once none of the
        // receipts is missing.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                history = root->findChild<SalesScreen *>();
                if (!history || history->provider().isLoading())
                    return false;
                QStringList shown;
                // Voided sales are included here, unlike in lookBack, because only the receipt
                // number matters.
                for (const Sale &sale : history->provider().sales())
                    shown.append(sale.receiptNumber);
                return std::all_of(receipts.begin(), receipts.end(),
                                   [&](const QString &each) { return shown.contains(each); });
            },
            20000));
    }

    // The clock time in a shown text: 9:31 PM of "5 Mar 2025, 9:31 PM", of "9:31 PM  ·  #R-7" or
    // of a receipt's "3/5/25, 9:31:12 PM".
    static QTime clockTimeIn(const QString &text)
    {
        // Seconds may be present but are not captured, so a receipt's 9:31:12 PM and a card's 9:31
        // PM give the same time. Being static, the pattern is built just once.
        static const QRegularExpression pattern(
            QStringLiteral("(\\d{1,2}):(\\d{2})(?::\\d{2})?\\s*(AM|PM)"));
        const QRegularExpressionMatch found = pattern.match(text);
        // An invalid time marks a text without a clock time, and expectToday rejects it.
        if (!found.hasMatch())
            return {};
        // The remainder turns 12 into 0 before the afternoon adds its 12 hours: 12:05 AM becomes
        // 0:05, 12:05 PM stays 12:05 and 9:31 PM becomes 21:31.
        const int hour = found.captured(1).toInt() % 12 + (found.captured(3) == u"PM" ? 12 : 0);
        return QTime(hour, found.captured(2).toInt());
    }

    // Times are compared as text to the minute, which makes a failed comparison readable. An
    // invalid time gives an empty text.
    static std::string clockText(QTime time)
    {
        return time.toString(QStringLiteral("h:mm AP")).toStdString();
    }

    // The time each receipt of the day shows against it on the shown page: the history's cards
    // or the home dashboard's recent sales.
    QHash<QString, QTime> shownSaleTimes()
    {
        // The keys are bare receipt numbers on both pages, so a receipt can be looked up the same
        // way in either result.
        QHash<QString, QTime> times;
        for (const SaleCard *card : root->findChildren<SaleCard *>()) {
            const auto *receipt = card->findChild<QLabel *>(QStringLiteral("saleCardReceipt"));
            const auto *time = card->findChild<QLabel *>(QStringLiteral("saleCardTime"));
            // Cards that exist but are not visible are skipped, so a page that is not on screen
            // adds no times.
            if (card->isVisible() && receipt && time) {
                // Removes the # and the invisible direction marks that can surround the number,
                // which would otherwise keep it from matching a plain receipt number.
                static const QRegularExpression marks(QStringLiteral("[\u2066-\u2069#]"));
                times.insert(QString(receipt->text()).remove(marks), clockTimeIn(time->text()));
            }
        }
        for (const QWidget *row :
             root->findChildren<QWidget *>(QStringLiteral("homeRecentSaleRow"))) {
            for (const QLabel *label : row->findChildren<QLabel *>()) {
                // The separator is six characters long and the receipt number follows it. In "9:31
                // PM  ·  #R-7" it starts at 7, so the text from 13 on is R-7. A position above 0
                // makes sure that something, the time, stands before it.
                const qsizetype mark = label->text().indexOf(QStringLiteral("  ·  #"));
                if (row->isVisible() && mark > 0)
                    times.insert(label->text().mid(mark + 6), clockTimeIn(label->text()));
            }
        }
        return times;
    }

    // One sale, one time: the history and the home dashboard show each of the day's receipts at
    // the same time of the shop's clock, between the start of the day's work and now, and a sale
    // sent at once at the time its receipt printed. (The backend stamps a sale kept offline when
    // it arrives.)
    void expectOneTimePerSale(const QStringList &receipts, const QList<Sold> &sold)
    {
        const std::optional<UserInfo> &user = context().auth->user();
        const CivilTime now =
            utcFields(localNow(clock, shopTimeZone(user->organizationTimezone, user->country)));
        const QTime begun = GetParam().shopTime;
        // Minutes since the day's work began, counted across midnight. From 23:30 to 0:20 the
        // plain difference is -1390, and adding 1440 gives 50.
        const auto sinceBegun = [&](QTime at) { return (begun.secsTo(at) / 60 + 1440) % 1440; };
        const int elapsed = sinceBegun(QTime(now.hour, now.minute));
        // A time before the start wraps around to a large number and fails: with a start at 23:30
        // and 50 minutes elapsed, 23:10 gives 1420.
        const auto expectToday = [&](QTime at, const QString &where) {
            EXPECT_TRUE(at.isValid() && sinceBegun(at) <= elapsed)
                << where.toStdString() << " at " << at.toString().toStdString()
                << ", the day began at " << begun.toString().toStdString();
        };
        for (const Sold &each : sold)
            expectToday(clockTimeIn(each.time), QStringLiteral("the receipt ") + each.time);

        const auto shownFor = [&](const QString &path) {
            navigate(path);
            QHash<QString, QTime> times;
            // The map is declared outside the condition, so the last poll's times are returned on
            // success and counted in the message on failure.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    times = shownSaleTimes();
                    return std::all_of(receipts.begin(), receipts.end(),
                                       [&](const QString &each) { return times.contains(each); });
                },
                20000))
                << path.toStdString() << " shows " << times.size() << " of the receipts";
            return times;
        };
        const QHash<QString, QTime> history = shownFor(QStringLiteral("/sales?date=today"));
        const QHash<QString, QTime> home = shownFor(QStringLiteral("/home"));
        for (const QString &receipt : receipts) {
            SCOPED_TRACE(receipt.toStdString());
            expectToday(history.value(receipt), QStringLiteral("the history"));
            // The history's time was checked against the day just above, so matching it puts the
            // dashboard's time within the day as well.
            EXPECT_EQ(clockText(home.value(receipt)), clockText(history.value(receipt)));
            // Sales whose number is not among the receipts are not compared here; their printed
            // times have had only the check against the day's bounds.
            for (const Sold &each : sold) {
                if (each.receiptNumber == receipt) {
                    EXPECT_EQ(clockText(clockTimeIn(each.time)), clockText(history.value(receipt)))
                        << each.time.toStdString();
                }
            }
        }
    }

    // Cash from a customer who owes, on the customer's page.
    void receivePayment(const QString &customer, const QString &amount)
    {
        CustomersScreen &list = openPage<CustomersScreen>(QStringLiteral("/customers"));
        openCustomer(list, customer);
        CustomerDetailScreen &page = waitForPage<CustomerDetailScreen>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page.isLoading() && page.customer(); }, 10000));
        // Noted before the payment, because the wait at the end recognises the payment by the drop
        // from this amount.
        const double due = page.customer()->totalDue;
        auto *method = waitShown<QComboBox>(QStringLiteral("customerPaymentMethod"));
        // Cash is expected to be chosen already, so the step does not pick a method itself.
        EXPECT_EQ(method->currentData().toString(), QStringLiteral("CASH"));
        typeInto(QStringLiteral("customerPaymentAmount"), amount);
        click(QStringLiteral("customerPaymentSubmit"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The margin keeps rounding noise from passing as a payment; a drop of 0.01 or
                // more ends the wait.
                return !page.isLoading() && page.customer() &&
                       page.customer()->totalDue < due - 0.005;
            },
            10000))
            << "the page shows the due paid down";
    }

    // The customer's row in the list, clicked.
    void openCustomer(CustomersScreen &list, const QString &customer)
    {
        // The rows show names while the caller has the customer's id, so the name is fetched
        // first.
        const QString name =
            get(QStringLiteral("/customers/") + customer).object().value(u"name").toString();
        CustomerRow *row = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The search runs to the end of the list without stopping, so of two visible rows
                // with the same name the last is taken.
                for (CustomerRow *each : list.findChildren<CustomerRow *>()) {
                    auto *shownName = each->findChild<QLabel *>(QStringLiteral("customerName"));
                    if (each->isVisible() && shownName && shownName->text() == name)
                        row = each;
                }
                return row != nullptr;
            },
            10000))
            << "no row of " << name.toStdString();
        QTest::mouseClick(row, Qt::LeftButton);
        // Gives the events queued by the click a chance to run before the caller looks for the
        // customer's page.
        QCoreApplication::processEvents();
    }

    // Tea for the staff, paid from the drawer.
    void recordExpense(const QString &amount)
    {
        ExpensesScreen &page = openPage<ExpensesScreen>(QStringLiteral("/expenses"));
        // The list must be complete before it is counted, or entries that arrive later would be
        // taken for the new expense.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return page.provider().loaded() && !page.provider().loading(); }, 10000));
        const qsizetype before = page.provider().expenses().size();
        click(QStringLiteral("expensesAdd"));
        typeInto(QStringLiteral("expenseAmountField"), amount);
        tap(QStringLiteral("expenseCategoryField"));
        click(QStringLiteral("categoryPickerRow_cat-snacks"));
        waitGone(QStringLiteral("categoryPicker"));
        auto *notes = waitShown<QPlainTextEdit>(QStringLiteral("expenseNotesField"));
        // The typing below names no field, so the notes must have the focus first.
        notes->setFocus();
        type(QStringLiteral("Tea for the staff"));
        click(QStringLiteral("expenseSave"));
        waitGone(QStringLiteral("expenseForm"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Exactly one more than before: with 3 expenses at the start, the wait ends at 4.
                return !page.provider().loading() &&
                       page.provider().expenses().size() == before + 1;
            },
            10000))
            << "the list shows the new expense";
    }

    // At the till, the owner counts the drawer, sees it match and closes the day. The drawer's
    // sales and expenses are those that the other screens showed of the day (all the demo's
    // expenses are paid in cash).
    void closeDay(double counted, double expected, const Figures &day)
    {
        navigate(QStringLiteral("/pos"));
        // The till's search field gets the focus before the shortcut Ctrl+Shift+D opens the sheet.
        till().focusSearch();
        press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        auto *count = waitShown<QLineEdit>(QStringLiteral("dayCloseCount"));
        // Formatted with the program's own settings, so that it can be compared directly with the
        // text on the sheet.
        const QString expectedText = formatTotal(expected, *context().format);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                auto *shownExpected = shown<QLabel>(QStringLiteral("dayCloseExpected"));
                return shownExpected && shownExpected->text() == expectedText;
            },
            5000))
            << "the sheet expects " << expectedText.toStdString();
        const auto movement = [&](const char *row) {
            // A label that is not shown gives an empty text, which fails the comparison instead of
            // dereferencing null.
            auto *label = shown<QLabel>(QString::fromLatin1(row));
            return label ? label->text() : QString();
        };
        EXPECT_EQ(movement("cashSales"),
                  QStringLiteral("+ ") + formatTotal(day.listedCash, *context().format));
        // The sheet writes money going out with the minus sign U+2212; an ordinary hyphen would
        // not match.
        EXPECT_EQ(movement("cashExpenses"),
                  QStringLiteral("\u2212 ") + formatTotal(day.expensesToday, *context().format));
        count->setFocus();
        // Two fixed decimals keep the count exact. The default format has six significant digits
        // and would turn 12345.67 into 12345.7.
        type(QString::number(counted, 'f', 2));
        // The verdict is compared through the translator, so the check holds in whichever language
        // the program runs. The caller has to pass a count that equals the expected amount.
        EXPECT_EQ(waitShown<QLabel>(QStringLiteral("dayCloseVerdict"))->text(),
                  context().translator->tr(QStringLiteral("dayClose.exact")));
        click(QStringLiteral("dayCloseSave"));
        waitGone(QStringLiteral("dayCloseSheet"));
    }
};

} // namespace corvanta::test
