#pragma once

#include "core/db/app_database.h"
#include "core/i18n/translator.h"
#include "core/layout/nav_tile.h"
#include "core/printing/mono_bitmap.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/sync/sync_engine.h"
#include "features/pos/widgets/payment_modal.h"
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

namespace corvanta::test {

// How the connection behaves through the day.
enum class Weather { calm, stormy };

// A day of the shop: its weather, and the time on the shop's clock when the day's work begins.
struct DayCase
{
    const char *name;
    Weather weather;
    QTime shopTime;
};

inline const QString kOwnerEmail = QStringLiteral("owner@demo.corvanta.test");
inline const QString kCashierEmail = QStringLiteral("cashier@demo.corvanta.test");
inline const QString kDemoPassword = QStringLiteral("demo1234");
inline const QString kStore = QStringLiteral("store-main");

// The program started on a fresh device against the dev server's demo shop, with its demo
// accounts, a receipt printer on the loopback network and the system's printing recorded; driven
// only through its widgets and keys. The program and the demo shop read one clock, which the test
// moves. What the backend holds is read over HTTP.
class ShopDay : public StartupTest, public ::testing::WithParamInterface<DayCase>
{
protected:
    // Wednesday 5 March 2025 in the demo shop, six hours ahead of UTC.
    static constexpr int kShopOffsetHours = 6;
    inline static const QDate kShopDay = QDate(2025, 3, 5);

    ShopDay()
    {
        plugins.add(QString(SystemPrinting::kPluginName), std::make_unique<FakeSystemPrinting>());
        shop.install(backend);
        auth.install(backend);
        setWeather();
        const QTime at = GetParam().shopTime;
        clock.set(instantFromUtcFields({kShopDay.year(), kShopDay.month(), kShopDay.day(),
                                        at.hour(), at.minute(), 0, 0}) -
                  std::chrono::hours(kShopOffsetHours));
        start();
        root->show();
        root->resize(1280, 860);
        QApplication::setActiveWindow(root.get());
        (void)QTest::qWaitForWindowActive(root.get(), 1000);
    }

    ~ShopDay() override
    {
        root.reset();
        QCoreApplication::sendPostedEvents();
    }

    // --- widgets and keys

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
        if (!widget)
            throw std::runtime_error("no " + name.toStdString());
        return widget;
    }

    // A sheet or dialog that has closed.
    void waitGone(const QString &name)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(name); }, 10000))
            << name.toStdString() << " stays open";
    }

    void click(const QString &name) { clickShown(*root, name); }

    // A click on a shown widget that is no button: a card, a field that opens a picker.
    void tap(const QString &name)
    {
        QTest::mouseClick(waitShown(name), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Typed by a person into the field, over what it held. The keys go to the field of that name
    // that has the keyboard: a page that rebuilds while typing hands the focus to its new field
    // once that shows.
    void typeInto(const QString &name, const QString &text)
    {
        QLineEdit *field = waitShown<QLineEdit>(name);
        // A person clicks into the field, which brings its window back to the front: under the
        // offscreen platform a closed suggestion list leaves no window active.
        QApplication::setActiveWindow(field->window());
        field->setFocus();
        field->selectAll();
        const auto typingField = [&]() -> QWidget * {
            const auto focused = [&] {
                QWidget *widget = QApplication::focusWidget();
                return widget && widget->objectName() == name && widget->isVisible() ? widget
                                                                                     : nullptr;
            };
            if (!focused()) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return focused() != nullptr; }, 5000))
                    << name.toStdString() << " lost the keyboard to "
                    << (QApplication::focusWidget()
                            ? QApplication::focusWidget()->metaObject()->className() +
                                  (" " + QApplication::focusWidget()->objectName().toStdString())
                            : std::string("nothing"));
            }
            return focused() ? focused() : root->window();
        };
        if (!field->text().isEmpty())
            QTest::keyClick(typingField(), Qt::Key_Backspace);
        for (const QChar character : text) {
            clock.advance(std::chrono::milliseconds(200));
            QTest::keyClick(typingField(), character.toLatin1());
        }
        QCoreApplication::processEvents();
    }

    QWidget *keyTarget()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : root->window();
    }

    // A key pressed by a person: a while after the previous one, so that no scanner takes it.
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

    // A scanner on a page whose text fields keep the keys while they have the keyboard.
    void scanOnPage(const QString &code)
    {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        scan(code);
    }

    // Goes where a person goes: the side navigation's entry for that place.
    void navigate(const QString &path)
    {
        NavTile *entry = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    for (NavTile *tile : root->findChildren<NavTile *>()) {
                        if (tile->isVisible() && tile->item().path == path)
                            entry = tile;
                    }
                    return entry != nullptr;
                },
                10000))
            throw std::runtime_error("no way to " + path.toStdString() + " in the navigation");
        QTest::mouseClick(entry, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The page of that type once it shows.
    template <typename Screen>
    Screen &waitForPage()
    {
        Screen *screen = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    screen = root->findChild<Screen *>();
                    return screen && screen->isVisible();
                },
                10000))
            throw std::runtime_error(std::string("a page did not open at ") +
                                     location().toStdString());
        return *screen;
    }

    template <typename Screen>
    Screen &openPage(const QString &path)
    {
        navigate(path);
        return waitForPage<Screen>();
    }

    // Signs in through the sign-in screen and waits for the role's landing page.
    void signIn(const QString &email, const QString &landing)
    {
        // A device nobody has signed in on opens on the welcome page.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return shown(QStringLiteral("loginEmail")) ||
                       shown(QStringLiteral("onboardingGetStarted"));
            },
            10000));
        if (shown(QStringLiteral("onboardingGetStarted")))
            click(QStringLiteral("onboardingGetStarted"));
        typeInto(QStringLiteral("loginEmail"), email);
        typeInto(QStringLiteral("loginPassword"), kDemoPassword);
        click(QStringLiteral("loginSubmit"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return location().startsWith(landing); }, 10000))
            << location().toStdString();
    }

    void logOut()
    {
        click(QStringLiteral("navLogout"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !context().auth->token(); }, 10000));
    }

    // --- the backend's own answers, read as the signed-in user in the main store

    QJsonDocument get(const QString &path)
    {
        QNetworkRequest request(QUrl(backend.baseUrl().toString() + path));
        request.setRawHeader("x-store-id", kStore.toUtf8());
        if (context().auth->token())
            request.setRawHeader("Authorization", "Bearer " + context().auth->token()->toUtf8());
        QNetworkReply *reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray answer = reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        EXPECT_LT(status, 300) << path.toStdString() << ": " << answer.constData();
        return QJsonDocument::fromJson(answer);
    }

    QJsonObject productOf(const QString &id)
    {
        return get(QStringLiteral("/products/") + id).object();
    }

    double stockOf(const QString &id)
    {
        return productOf(id).value(QStringLiteral("stock")).toDouble();
    }

    // The store's product of that name.
    QJsonObject productNamed(const QString &name)
    {
        for (const QJsonValue &product : get(QStringLiteral("/products?page=1&limit=100"))
                                             .object()
                                             .value(QStringLiteral("data"))
                                             .toArray()) {
            if (product[QLatin1String("name")].toString() == name)
                return product.toObject();
        }
        ADD_FAILURE() << "no product " << name.toStdString();
        return {};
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

    static QStringList saleIds(const QList<QJsonObject> &sales)
    {
        QStringList ids;
        for (const QJsonObject &sale : sales)
            ids.append(sale.value(QStringLiteral("id")).toString());
        return ids;
    }

    int pendingOutbox() { return await(context().database->pendingCount()); }

    // The day's cash movements that the backend's day close counts.
    QJsonObject drawer()
    {
        return get(QStringLiteral("/day-close"))
            .object()
            .value(QStringLiteral("breakdown"))
            .toObject();
    }

    // The cash a drawer of these movements holds without an opening float.
    static double expectedCash(const QJsonObject &breakdown)
    {
        const auto flow = [&breakdown](const char *key) {
            return breakdown.value(QLatin1String(key)).toDouble();
        };
        return flow("cashSales") + flow("cashOnCredit") + flow("cashCollections") -
               flow("cashExpenses") - flow("cashPurchases");
    }

    // --- the connection

    inline static const fake::FakeResponse kDown =
        fake::FakeResponse::error(503, "DOWN", "Try again");

    // A stormy day: answers lost, connections reset and server errors on the busiest routes,
    // from the first request to the last.
    void setWeather()
    {
        if (GetParam().weather != Weather::stormy)
            return;
        backend.fault("POST", "/sync", fake::Fault::answer(kDown).once());
        backend.fault("GET", "/sales", fake::Fault::dropped().once());
        backend.fault("GET", "/reports/summary", fake::Fault::answer(kDown).once());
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

    // The till's catalogue did not load: it says so, the cashier asks for it again and goes back
    // to the search with its key.
    // The till's first load failed. It says so and offers to try again, unless a later refresh
    // has caught up on its own meanwhile (a ring of the live catalogue after the sign-in).
    void catchUpCatalogue()
    {
        ProductGridSection *grid = nullptr;
        const auto settled = [&] {
            grid = root->findChild<ProductGridSection *>();
            return grid && (grid->state() == ProductGridSection::State::grid ||
                            grid->state() == ProductGridSection::State::error);
        };
        ASSERT_TRUE(QTest::qWaitFor(settled, 10000)) << "the till shows neither its products "
                                                        "nor why it has none";
        if (grid->state() == ProductGridSection::State::error) {
            QWidget *error = waitShown(QStringLiteral("posProductsError"));
            auto *retry = shownChild<QAbstractButton>(*error, QStringLiteral("queryErrorRetry"));
            ASSERT_TRUE(retry) << "the error offers to try again";
            QTest::mouseClick(retry, Qt::LeftButton);
        }
        till();
        press(Qt::Key_F4);
    }

    PaymentModal *checkout()
    {
        for (PaymentModal *each : root->findChildren<PaymentModal *>()) {
            if (each->isVisible())
                return each;
        }
        return nullptr;
    }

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

    // What the checkout showed and the printer printed of one sale.
    struct Sold
    {
        double total = 0;
        QString receiptNumber;
        QStringList lines;
        // The receipt's date and time.
        QString time;
    };

    // The whole job for this receipt as the print service makes it for the counter's printer:
    // the receipt drawn at the printer's width, turned to one bit, framed in ESC/POS with the
    // drawer's kick for cash and the cut the printer was set up with. The receipt carries its
    // own date text, written when the sale completed, so the same receipt makes the same bytes.
    QByteArray expectedJob(const ReceiptData &receipt, bool cash)
    {
        const std::optional<PrinterProfile> counter =
            context().printerPrefs->defaultPrinter(PrinterRole::receipt);
        if (!counter)
            throw std::runtime_error("no receipt printer");
        const ReceiptRaster raster = context().printService->renderRaster(
            receipt, context().translator->language(), PrintService::receiptDots(*counter));
        const MonoBitmap bitmap = MonoBitmap::fromRgba(raster.rgba, raster.width, raster.height);
        return PrintService::buildReceiptJob(*counter, bitmap, cash);
    }

    // The next job the printer received is `expected`, whole and once.
    void expectPrinted(const QByteArray &expected, const QString &receiptNumber)
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return printer.received.size() >= printed + expected.size(); }, 10000))
            << "the receipt " << receiptNumber.toStdString()
            << " reached the printer: " << printer.received.size() - printed << " of "
            << expected.size() << " bytes";
        const QByteArray job = printer.received.mid(printed, expected.size());
        qsizetype differs = 0;
        while (differs < job.size() && job.at(differs) == expected.at(differs))
            ++differs;
        EXPECT_EQ(differs, expected.size())
            << "the receipt " << receiptNumber.toStdString() << " printed other bytes from "
            << differs << " of " << expected.size();
        printed += expected.size();
    }

    // Completes the open checkout, prints its receipt with the keys and starts the next sale.
    Sold completeAndPrint()
    {
        PaymentModal *modal = checkout();
        if (!modal)
            throw std::runtime_error("no checkout");
        PaymentModalProvider &payment = modal->state();
        EXPECT_TRUE(QTest::qWaitFor([&] { return payment.step() == PaymentStep::success; }, 10000));
        // Printed once its number stays: the backend's, or the till's own for a sale kept
        // offline.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !payment.receiptPending() || payment.savedOffline(); }, 10000));
        // Read right before the key: nothing runs between the two.
        const ReceiptData receipt = payment.receiptData();
        const QByteArray expected = expectedJob(receipt, receipt.paymentMethod == u"CASH");
        press(Qt::Key_P, Qt::ControlModifier);
        expectPrinted(expected, receipt.receiptNumber);
        press(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !till().isPaymentOpen(); }, 5000));
        till().focusSearch();
        QStringList lines;
        for (const ReceiptItem &item : receipt.items)
            lines.append(QStringLiteral("%1 × %2").arg(item.quantity).arg(item.name));
        return {receipt.total, receipt.receiptNumber, lines, receipt.dateText};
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

    inline static const QString kScannedCode = QStringLiteral("4006381333931");
    inline static const QString kRiceCode = QStringLiteral("8901234567890");
    inline static const QString kOilCode = QStringLiteral("8901234567807");
    inline static const QString kTeaCode = QStringLiteral("8901234567817");

    // The real time on the test's clock.
    QDateTime now() const
    {
        return QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch())
                .count(),
            Qt::UTC);
    }

    fake::DemoShop shop{fake::DemoClock([this] { return now(); })};
    fake::DemoAuth auth{fake::demoAccounts(shop.owner(), shop.stores()), kDemoPassword};
    LoopbackPrinter printer;
    // How much of what the printer received the test has matched to jobs.
    qsizetype printed = 0;
    QNetworkAccessManager network;
};

} // namespace corvanta::test
