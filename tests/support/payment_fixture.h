/*
 * Opens the checkout over a started shop and works it as a cashier would, by clicks, typed text
 * and keys. The constructor brings up the program and the cart; tests fill the cart with addLine
 * and call open, which sets the modal that the lookup and input helpers then work on. The sale
 * that results is read back from the database with queuedSale.
 */
#pragma once

#include "core/db/app_database.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/payment_modal.h"
#include "support/checked_picture.h"
#include "support/settled_layout.h"
#include "support/shop_fixture.h"
#include "support/shown_widgets.h"
#include "support/test_output.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <optional>

namespace corvanta::test {

// The checkout opened over the shop's running program, with the till's carts.
class PaymentTest : public ShopTest
{
protected:
    static constexpr int kPhoneWidth = 400;

    PaymentTest()
    {
        // Registered before start(), so that a customer request made while the program comes up
        // already has its answer.
        backend.on("GET", QStringLiteral("/customers"), fake::FakeResponse::json(R"([
                {"id":"c1","storeId":"s1","name":"Rahim Uddin","phone":"01711000001",
                 "totalDue":250.5,"createdAt":"2025-01-01T00:00:00Z","updatedAt":"2025-01-01T00:00:00Z"},
                {"id":"c2","storeId":"s1","name":"Karim Mia","phone":null,"totalDue":0,
                 "createdAt":"2025-01-01T00:00:00Z","updatedAt":"2025-01-01T00:00:00Z"}])"));
        start();
        root->show();
        resizeWindow(kDesktopWidth);
        cart = std::make_unique<CartProvider>(*context().preferences, *context().clock);
    }

    // The carts keep their draft in the program's preferences: they go first.
    ~PaymentTest() override { cart.reset(); }

    void resizeWindow(int width) { resize(width, width >= kDesktopWidth ? 860 : 820); }

    void addLine(const char *id, double price, double quantity = 1)
    {
        // The cost is half the price: a price of 80 gives a cost of 40.
        cart->addItem({.productId = QString::fromUtf8(id),
                       .productName = QStringLiteral("Product ") + QString::fromUtf8(id),
                       .unitPrice = price,
                       .costPrice = price / 2,
                       .quantity = quantity,
                       .unit = QStringLiteral("pcs")});
    }

    // Opens the checkout as the till does and waits until it shows.
    PaymentModal &open(PaymentModalOptions options = {})
    {
        // Each opening gets a flag of its own, so the late end of an earlier checkout cannot mark
        // this one as closed.
        closedFlag = std::make_shared<bool>(false);
        // The returned task need not be kept: a QCoro coroutine starts at once and runs on after
        // its task object is dropped.
        noteClosed(
            showPaymentModal(root.get(), context(), *cart, std::move(options), &app().router()),
            closedFlag);
        modal = nullptr;
        // A checkout that has closed may still be among the children until it is deleted, so only
        // a visible one counts.
        for (PaymentModal *each : root->findChildren<PaymentModal *>()) {
            if (each->isVisible())
                modal = each;
        }
        if (!modal)
            throw std::runtime_error("the checkout did not open");
        QCoreApplication::processEvents();
        return *modal;
    }

    // Needs a living checkout: the pointer is not checked here, so call open() first.
    PaymentModalProvider &state() { return modal->state(); }

    template <typename T>
    T *find(const QString &name)
    {
        return shownChild<T>(*modal, name);
    }

    void click(const QString &name) { clickShown(*modal, name); }

    void typeInto(const QString &name, const QString &text)
    {
        auto *field = find<QLineEdit>(name);
        if (!field)
            throw std::runtime_error("no field " + name.toStdString());
        field->setFocus();
        // Clears the old text by key, as a user would; otherwise typing 50 could add to what is
        // there instead of replacing it.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QCoreApplication::processEvents();
    }

    // A key as the hardware keyboard sends it, to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // With no focus the key goes to the top-level window, as keyClick needs a widget to send
        // to.
        QWidget *target =
            QApplication::focusWidget() ? QApplication::focusWidget() : root->window();
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    QString text(const QString &name)
    {
        // A label that is not found gives an empty string, just like a blank one; use find() to
        // tell them apart.
        auto *label = find<QLabel>(name);
        return label ? label->text() : QString();
    }

    bool waitForStep(PaymentStep step)
    {
        // The modal is tested on each round because events run while waiting and may delete it;
        // the result is then false after five seconds.
        return QTest::qWaitFor([&] { return modal && state().step() == step; }, 5000);
    }

    // The n-th sale the checkout queued (from 1), as the outbox keeps it.
    JsonObject queuedSale(qint64 n)
    {
        // n is used as the row id, so it matches the sale's place only while nothing else has
        // added rows to the outbox.
        const std::optional<OutboxData> row = await(context().database->rowById(n));
        if (!row)
            throw std::runtime_error("no sale was queued");
        return row->payload();
    }

    void saveShot(const QString &name)
    {
        waitForSettledLayout(*root);
        saveCheckedPicture(*root, QStringLiteral("payment-") + name + QStringLiteral(".png"));
    }

    std::unique_ptr<CartProvider> cart;
    // Turns null by itself when the checkout is deleted.
    QPointer<PaymentModal> modal;
    // Set once the last opened checkout has closed.
    std::shared_ptr<bool> closedFlag = std::make_shared<bool>(false);
    bool closed() const { return *closedFlag; }

private:
    // Static and with its own share of the flag, so it touches nothing of the fixture when it
    // resumes.
    static QCoro::Task<> noteClosed(QCoro::Task<> shown, std::shared_ptr<bool> flag)
    {
        co_await std::move(shown);
        *flag = true;
    }
};

inline JsonObject paymentDetailsOf(const JsonObject &sale)
{
    // A sale without this entry gives an empty object rather than a failure.
    return sale.value(QStringLiteral("paymentDetails")).toMap();
}

} // namespace corvanta::test
