#pragma once

#include "core/db/app_database.h"
#include "core/printing/printer_prefs.h"
#include "core/sync/sync_engine.h"
#include "features/auth/screens/login_screen.h"
#include "features/home/providers/home_provider.h"
#include "features/home/screens/home_screen.h"
#include "features/pos/widgets/payment_modal.h"
#include "features/products/screens/product_new_screen.h"
#include "features/products/widgets/product_form.h"
#include "features/reports/providers/reports_provider.h"
#include "features/reports/screens/reports_screen.h"
#include "features/sales/providers/sales_provider.h"
#include "features/sales/screens/sales_screen.h"
#include "support/fake_system_printing.h"
#include "support/shown_widgets.h"
#include "support/startup_fixture.h"
#include "support/till_fixture.h"

#include "demo_auth.h"
#include "demo_shop.h"
#include "demo_staff.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>

#include <algorithm>

namespace corvanta::test {

// How the connection behaves through the day.
enum class Weather { calm, stormy };

inline const QString kOwnerEmail = QStringLiteral("owner@demo.corvanta.test");
inline const QString kCashierEmail = QStringLiteral("cashier@demo.corvanta.test");
inline const QString kDemoPassword = QStringLiteral("demo1234");
inline const QString kStore = QStringLiteral("store-main");

// The program started on a fresh device against the dev server's demo shop, with its demo
// accounts, a receipt printer on the loopback network and the system's printing recorded.
class ShopDayTest : public StartupTest, public ::testing::WithParamInterface<Weather>
{
protected:
    ShopDayTest()
    {
        plugins.add(QString(SystemPrinting::kPluginName), std::make_unique<FakeSystemPrinting>());
        shop.install(backend);
        auth.install(backend);
        setWeather();
        // The demo shop stamps its sales on the machine's clock: the day is today.
        clock.set(Instant(std::chrono::milliseconds(QDateTime::currentMSecsSinceEpoch())));
        start();
        root->show();
        root->resize(1280, 860);
        QApplication::setActiveWindow(root.get());
        (void)QTest::qWaitForWindowActive(root.get(), 1000);
    }

    ~ShopDayTest() override
    {
        root.reset();
        QCoreApplication::sendPostedEvents();
    }

    template <typename T = QWidget>
    T *shown(const QString &name)
    {
        return shownChild<T>(*root, name);
    }

    template <typename T = QWidget>
    T *waitShown(const QString &name, int timeout = 10000)
    {
        T *widget = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                widget = shown<T>(name);
                return widget && widget->isVisible() && widget->isEnabled();
            },
            timeout))
            << "no " << name.toStdString();
        return widget;
    }

    void click(const QString &name) { clickShown(*root, name); }

    void typeInto(const QString &name, const QString &text)
    {
        auto *field = waitShown<QLineEdit>(name);
        if (!field)
            throw std::runtime_error("no field " + name.toStdString());
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Signs in through the sign-in screen and waits for the role's landing page.
    void signIn(const QString &email, const QString &landing)
    {
        app().router().go(QStringLiteral("/login"));
        typeInto(QStringLiteral("loginEmail"), email);
        typeInto(QStringLiteral("loginPassword"), kDemoPassword);
        click(QStringLiteral("loginSubmit"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return location().startsWith(landing); }, 10000))
            << location().toStdString();
    }

    void addLoopbackPrinter() { useAsReceiptPrinter(context(), printer); }

    // A new code scanned on the product form: the form opens with the code and the owner fills it.
    QString createScannedProduct()
    {
        app().router().go(QStringLiteral("/products/new?barcode=") + kScannedCode);
        ProductNewScreen *screen = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                screen = root->findChild<ProductNewScreen *>();
                return screen && screen->form() &&
                       screen->form()->height() >= screen->form()->minimumSizeHint().height();
            },
            10000));
        typeInto(QStringLiteral("productName"), QStringLiteral("Mango Juice 1 l"));
        typeInto(QStringLiteral("productCost"), QStringLiteral("60"));
        typeInto(QStringLiteral("productSelling"), QStringLiteral("80"));
        typeInto(QStringLiteral("productStock"), QStringLiteral("20"));
        click(QStringLiteral("productSave"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return location() == u"/products"; }, 10000))
            << location().toStdString();
        return get(QStringLiteral("/products/by-barcode/") + kScannedCode)
            .object()
            .value(QStringLiteral("id"))
            .toString();
    }

    QString createWeighedProduct()
    {
        const QJsonObject product{{"name", "Loose Dates"}, {"costPrice", 70},
                                  {"sellingPrice", 100},   {"stock", 10},
                                  {"unit", "kg"},          {"isLooseGood", true}};
        return send("POST", QStringLiteral("/products"), product)
            .object()
            .value(QStringLiteral("id"))
            .toString();
    }

    void recordPurchaseFromNewSupplier(const QString &productId)
    {
        const QJsonObject line{{"productId", productId},
                               {"productName", "Mango Juice 1 l"},
                               {"quantity", 10},
                               {"unitCost", 58}};
        send("POST", QStringLiteral("/stock-purchases"),
             QJsonObject{{"vendorName", "Fresh Fruit Traders"},
                         {"vendorPhone", "01711000009"},
                         {"paidAmount", 580},
                         {"paymentMethod", "CASH"},
                         {"items", QJsonArray{line}}});
    }

    void setPromotion(const QString &productId)
    {
        send("PUT", QStringLiteral("/products/") + productId,
             QJsonObject{{"promoPrice", 90},
                         {"promoStartsAt", QJsonValue()},
                         {"promoEndsAt", QJsonValue()}});
    }

    // The backend's own answer, read as the signed-in user in the main store.
    QJsonDocument get(const QString &path) { return send("GET", path, {}); }

    QJsonDocument send(const QByteArray &method, const QString &path, const QJsonObject &body)
    {
        QNetworkRequest request(QUrl(backend.baseUrl().toString() + path));
        request.setRawHeader("x-store-id", kStore.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (context().auth->token())
            request.setRawHeader("Authorization", "Bearer " + context().auth->token()->toUtf8());
        QNetworkReply *reply = network.sendCustomRequest(
            request, method,
            method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray answer = reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        EXPECT_LT(status, 300) << method.constData() << ' ' << path.toStdString() << ": "
                               << answer.constData();
        return QJsonDocument::fromJson(answer);
    }

    // --- the till

    PosScreen &till()
    {
        PosScreen *screen = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                screen = root->findChild<PosScreen *>();
                return screen && screen->isVisible();
            },
            10000));
        if (!screen)
            throw std::runtime_error("the till did not open");
        auto *grid = screen->findChild<ProductGridSection *>();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return grid && grid->state() == ProductGridSection::State::grid; }, 10000))
            << "the catalogue did not show";
        return *screen;
    }

    PaymentModal *checkout()
    {
        for (PaymentModal *each : root->findChildren<PaymentModal *>()) {
            if (each->isVisible())
                return each;
        }
        return nullptr;
    }

    QWidget *keyTarget()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : root->window();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        clock.advance(std::chrono::milliseconds(200));
        QTest::keyClick(keyTarget(), key, modifiers);
        QCoreApplication::processEvents();
    }

    void type(const QString &text)
    {
        for (const QChar character : text) {
            clock.advance(std::chrono::milliseconds(200));
            QTest::keyClick(keyTarget(), character.toLatin1());
            QCoreApplication::processEvents();
        }
    }

    // A scanner reading into whatever has the keys.
    void scan(const QString &code) { wedgeScan(clock, keyTarget(), code); }

    QString cartText()
    {
        QStringList lines;
        for (const CartItem &item : till().cart().items())
            lines.append(QStringLiteral("%1 × %2").arg(item.quantity).arg(item.productName));
        return lines.join(QStringLiteral(", "));
    }

    void waitForLines(int lines)
    {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return int(till().cart().items().size()) == lines; }, 5000))
            << cartText().toStdString() << " instead of " << lines << " lines";
    }

    // What the printer and the checkout showed of one sale.
    struct Sold
    {
        double total = 0;
        QString receiptNumber;
    };

    // Completes the open checkout, prints its receipt with the keys and starts the next sale.
    Sold completeAndPrint()
    {
        PaymentModal *modal = checkout();
        if (!modal)
            throw std::runtime_error("no checkout");
        PaymentModalState &payment = modal->state();
        EXPECT_TRUE(QTest::qWaitFor([&] { return payment.step() == PaymentStep::success; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !payment.receiptNumber().isEmpty(); }, 10000));
        const ReceiptData receipt = payment.receiptData();
        const qsizetype before = printer.received.size();
        press(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return printer.received.size() > before + 100 &&
                       printer.received.endsWith(QByteArray("\x1D\x56\x42\x00", 4));
            },
            10000))
            << "the receipt " << receipt.receiptNumber.toStdString() << " reached the printer";
        const QByteArray job = printer.received.mid(before);
        EXPECT_TRUE(job.startsWith(QByteArray("\x1B\x40", 2)));
        EXPECT_TRUE(job.contains(QByteArray("\x1D\x76\x30", 3)));
        press(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !till().isPaymentOpen(); }, 5000));
        till().focusSearch();
        return {receipt.total, receipt.receiptNumber};
    }

    // A quick tender by its function key, the cash handed over typed in.
    Sold payCash(const QString &handed)
    {
        press(Qt::Key_F1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return checkout() != nullptr; }, 5000));
        auto *amount = waitShown<QLineEdit>(QStringLiteral("paymentAmount"));
        amount->setFocus();
        amount->selectAll();
        type(handed);
        press(Qt::Key_Return);
        return completeAndPrint();
    }

    // The checkout opened on its methods, one picked by a click.
    void openCheckoutWith(const QString &method)
    {
        press(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return checkout() != nullptr; }, 5000));
        click(QStringLiteral("paymentMethod_") + method);
    }

    // --- the connection

    // A stormy day: answers lost, connections reset and server errors on the busiest routes,
    // from the first request to the last.
    void setWeather()
    {
        if (GetParam() != Weather::stormy)
            return;
        const fake::FakeResponse down = fake::FakeResponse::error(503, "DOWN", "Try again");
        backend.fault("POST", "/sync", fake::Fault::answer(down).once());
        backend.fault("GET", "/sales", fake::Fault::dropped().once());
        backend.fault("GET", "/reports/summary", fake::Fault::answer(down).once());
        backend.fault("POST", "/customers/:id/payments",
                      fake::Fault::delayed(std::chrono::milliseconds(300)));
    }

    // The shop's line goes down: every sale the till sends is lost on the way.
    void dropConnection() { backend.fault("POST", "/sync", fake::Fault::dropped()); }

    void restoreConnection()
    {
        backend.clearFaults();
        setWeather();
    }

    int pendingOutbox() { return await(context().database->pendingCount()); }

    // The outbox is sent again on its own schedule; the clock moves it along.
    void waitUntilSent()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (pendingOutbox() == 0)
                    return true;
                clock.advance(std::chrono::seconds(30));
                context().syncEngine->requestDrain();
                return false;
            },
            60000))
            << pendingOutbox() << " left in the outbox";
    }

    // --- the owner's side

    void logOut()
    {
        click(QStringLiteral("navLogout"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !context().auth->token(); }, 10000));
    }

    QJsonObject productOf(const QString &id)
    {
        return get(QStringLiteral("/products/") + id).object();
    }
    double stockOf(const QString &id)
    {
        return productOf(id).value(QStringLiteral("stock")).toDouble();
    }

    // What every customer of the store owes, by id.
    QHash<QString, double> dues()
    {
        QHash<QString, double> owed;
        for (const QJsonValue &customer : get(QStringLiteral("/customers?limit=200")).array()) {
            owed.insert(customer[QLatin1String("id")].toString(),
                        customer[QLatin1String("totalDue")].toDouble());
        }
        return owed;
    }

    QList<QJsonObject> backendSales()
    {
        QList<QJsonObject> sales;
        for (const QJsonValue &sale : get(QStringLiteral("/sales?limit=200"))
                                          .object()
                                          .value(QStringLiteral("data"))
                                          .toArray())
            sales.append(sale.toObject());
        return sales;
    }

    // Today's sales as the home dashboard and the reports show them.
    struct Figures
    {
        qint64 homeSales = 0;
        qint64 reportSales = 0;
        double reportRevenue = 0;
    };

    Figures lookBack()
    {
        Figures figures;
        app().router().go(QStringLiteral("/home"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                auto *home = root->findChild<HomeScreen *>();
                HomeBody *body = home && home->isVisible() ? home->body() : nullptr;
                if (!body || body->provider().isLoading() || !body->provider().summary())
                    return false;
                figures.homeSales = body->provider().summary()->saleCount;
                return true;
            },
            20000));
        app().router().go(QStringLiteral("/reports"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                auto *reports = root->findChild<ReportsScreen *>();
                if (!reports || !reports->isVisible() || reports->provider().loading() ||
                    !reports->provider().summary())
                    return false;
                figures.reportSales = reports->provider().summary()->saleCount;
                figures.reportRevenue = reports->provider().summary()->totalRevenue;
                return true;
            },
            20000));
        return figures;
    }

    static QStringList saleIds(const QList<QJsonObject> &sales)
    {
        QStringList ids;
        for (const QJsonObject &sale : sales)
            ids.append(sale.value(QStringLiteral("id")).toString());
        return ids;
    }

    // The sales history lists every receipt of the day.
    void expectInHistory(const QStringList &receipts)
    {
        app().router().go(QStringLiteral("/sales"));
        SalesScreen *history = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                history = root->findChild<SalesScreen *>();
                if (!history || history->provider().isLoading())
                    return false;
                QStringList shown;
                for (const Sale &sale : history->provider().sales())
                    shown.append(sale.receiptNumber);
                return std::all_of(receipts.begin(), receipts.end(),
                                   [&](const QString &each) { return shown.contains(each); });
            },
            20000));
    }

    void receivePayment(const QString &customer, double amount)
    {
        send("POST", QStringLiteral("/customers/") + customer + QStringLiteral("/payments"),
             QJsonObject{{"amount", amount},
                         {"paymentMethod", "CASH"},
                         {"offlineSyncId", QUuid::createUuid().toString(QUuid::WithoutBraces)}});
    }

    void recordExpense(double amount)
    {
        const QString category = get(QStringLiteral("/expense-categories"))
                                     .array()
                                     .first()
                                     .toObject()
                                     .value(QStringLiteral("id"))
                                     .toString();
        send("POST", QStringLiteral("/expenses"),
             QJsonObject{{"amount", amount},
                         {"categoryId", category},
                         {"notes", "Tea for the staff"},
                         {"offlineSyncId", QUuid::createUuid().toString(QUuid::WithoutBraces)}});
    }

    // At the till, the owner counts the drawer and closes the day.
    void closeDay(double counted)
    {
        app().router().go(QStringLiteral("/pos"));
        till().focusSearch();
        press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        auto *count = waitShown<QLineEdit>(QStringLiteral("dayCloseCount"));
        ASSERT_TRUE(count);
        count->setFocus();
        QTest::keyClicks(count, QString::number(counted, 'f', 2));
        click(QStringLiteral("dayCloseSave"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return get(QStringLiteral("/day-close"))
                    .object()
                    .value(QLatin1String("close"))
                    .isObject();
            },
            10000));
    }

    inline static const QString kScannedCode = QStringLiteral("4006381333931");
    inline static const QString kRiceCode = QStringLiteral("8901234567890");
    inline static const QString kOilCode = QStringLiteral("8901234567807");
    inline static const QString kTeaCode = QStringLiteral("8901234567817");

    fake::DemoShop shop;
    fake::DemoAuth auth{fake::demoAccounts(shop.owner(), shop.stores()), kDemoPassword};
    LoopbackPrinter printer;
    QNetworkAccessManager network;
};

} // namespace corvanta::test
