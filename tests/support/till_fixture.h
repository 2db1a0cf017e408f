#pragma once

#include "core/i18n/translator.h"
#include "core/printing/printer_prefs.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/screens/pos_screen.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "features/pos/widgets/product_grid_section.h"
#include "support/await.h"
#include "support/catalog_products.h"
#include "support/checked_picture.h"
#include "support/manual_clock.h"
#include "support/settled_layout.h"
#include "support/shop_fixture.h"
#include "support/test_output.h"
#include "support/wedge_burst.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace corvanta::test {

// A receipt printer on the loopback network that keeps every byte it is sent.
class LoopbackPrinter : public QObject
{
public:
    LoopbackPrinter()
    {
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *peer = _server.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, this,
                    [this, peer] { received += peer->readAll(); });
            connect(peer, &QTcpSocket::disconnected, this, [this] { ++closed; });
        });
        _server.listen(QHostAddress::LocalHost);
    }

    int port() const { return _server.serverPort(); }

    QByteArray received;
    // Connections the till has closed: a job's last byte has come by then.
    int closed = 0;

private:
    QTcpServer _server;
};

// Makes the printer the default receipt printer: a network printer that kicks the drawer and cuts.
inline void useAsReceiptPrinter(AppContext &context, const LoopbackPrinter &printer)
{
    PrinterProfile counter;
    counter.id = QStringLiteral("counter");
    counter.name = QStringLiteral("Counter");
    counter.address = QStringLiteral("127.0.0.1:%1").arg(printer.port());
    counter.drawerKick = true;
    counter.autoCut = true;
    context.printerPrefs->saveProfile(counter);
    context.printerPrefs->setDefaultPrinter(PrinterRole::receipt, counter.id);
}

// The shop's program showing the till at "/pos" over a small catalogue.
class TillTest : public ShopTest
{
protected:
    TillTest()
    {
        Product lentils = tillProduct("p3", "Red Lentils", nullptr, 120, 20);
        lentils.unit = QStringLiteral("kg");
        lentils.isLooseGood = true;
        catalog = {tillProduct("p1", "Miniket Rice", "8901234567890", 40),
                   tillProduct("p2", "Black Tea", "TEA-0001", 12.5), lentils,
                   tillProduct("p4", "Soybean Oil", "8901234567807", 189, 3)};
    }

    // The catalogue's change feed answers with `catalog`.
    void serveCatalog()
    {
        JsonArray products;
        for (const Product &product : catalog)
            products.append(product.toJson());
        const JsonObject page{
            {"changed", products},
            {"deletedIds", JsonArray()},
            {"cursor", JsonObject{{"updatedAt", "2025-01-01T00:00:00Z"}, {"id", "c"}}},
            {"hasMore", false}};
        backend.on("GET", "/products/sync", fake::FakeResponse::json(toJsonBytes(page)));
    }

    // Starts the program on the till and waits until its catalogue shows.
    PosScreen &openTill(int width = kDesktopWidth, const QString &location = QStringLiteral("/pos"))
    {
        serveCatalog();
        start();
        root->show();
        resize(width, width >= kDesktopWidth ? 860 : 800);
        app().router().go(location);
        if (!QTest::qWaitFor([this] { return till() != nullptr; }, 5000))
            throw std::runtime_error("the till did not open");
        // The grid may show the browse order from stored rows first: the till has opened once
        // the whole catalogue is in too, so that its late changes do not land in a test's steps.
        if (!catalog.isEmpty() &&
            !QTest::qWaitFor(
                [this] {
                    return grid().state() == ProductGridSection::State::grid &&
                           till()->products().hasCatalog() && !till()->products().isLoading();
                },
                10000))
            throw std::runtime_error("the catalogue did not show");
        waitForSettledLayout(*root);
        return *till();
    }

    PosScreen *till() { return root->findChild<PosScreen *>(); }
    ProductGridSection &grid() { return *till()->findChild<ProductGridSection *>(); }
    CartProvider &cart() { return till()->cart(); }
    PosKeyboard &keyboard() { return till()->keyboard(); }

    // A key pressed by a person: a while after the previous one.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        clock.advance(std::chrono::milliseconds(200));
        QWidget *target =
            QApplication::focusWidget() ? QApplication::focusWidget() : root->window();
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    void type(const QString &text)
    {
        for (const QChar character : text) {
            clock.advance(std::chrono::milliseconds(200));
            QWidget *target =
                QApplication::focusWidget() ? QApplication::focusWidget() : root->window();
            QTest::keyClick(target, character.toLatin1());
            QCoreApplication::processEvents();
        }
    }

    // A keyboard-wedge scanner: the code's keys in one burst, then Enter; waits until the burst
    // has settled.
    void scan(const QString &code)
    {
        wedgeScan(clock, QApplication::focusWidget() ? QApplication::focusWidget() : root->window(),
                  code);
    }

    double quantityOf(const char *productId)
    {
        return cart().getQuantity(QString::fromUtf8(productId));
    }

    void saveShot(const QString &name)
    {
        waitForSettledLayout(*root);
        saveCheckedPicture(*root, QStringLiteral("till-") + name + QStringLiteral(".png"));
    }

    QList<Product> catalog;
};

} // namespace corvanta::test
