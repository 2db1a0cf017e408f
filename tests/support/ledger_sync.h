#pragma once

#include "fake_backend/fake_backend.h"

#include "demo_sales.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace corvanta::test {

// The till's sales answered as the dev server answers them: each one written into its store's
// ledger and numbered R-000001, R-000002, … in the order they arrive.
inline void sendSalesToLedger(fake::FakeBackend &backend, fake::DemoSalesLedger ledger)
{
    auto sent = std::make_shared<int>(0);
    backend.on("POST", "/sync", [ledger, sent](const fake::RecordedRequest &request) {
        const QJsonObject sale = QJsonDocument::fromJson(request.body).object();
        const QString id = sale[QLatin1String("offlineSyncId")].toString();
        const QString receipt = QStringLiteral("R-%1").arg(++*sent, 6, 10, QLatin1Char('0'));
        ledger.recordSale(QString::fromUtf8(request.header("x-store-id").value_or("")), sale,
                          receipt, id);
        return fake::FakeResponse::json(
            QJsonDocument(QJsonObject{{"receiptNumber", receipt}, {"id", id}}).toJson(), 201);
    });
}

} // namespace corvanta::test
