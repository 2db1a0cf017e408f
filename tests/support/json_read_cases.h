#pragma once

#include "domain/json_reader.h"

#include <QByteArray>

namespace corvanta::test {

// A row of a reader's table: a text and the start of what reading it must give.
struct ReadCase
{
    const char *name;
    QByteArray text;
    const char *expected;
};

// What a read gave, written out in full by `write`, or the kind and text of its failure.
template <typename Read, typename Write>
QByteArray readOutcome(Read read, Write write)
{
    try {
        return write(read());
    } catch (const JsonSyntaxError &error) {
        return QByteArray("not JSON: ") + error.what();
    } catch (const MalformedResponseException &error) {
        return "malformed: " + error.message().toUtf8();
    }
}

// A product's text with its required fields and the given others.
inline QByteArray productText(const QByteArray &id, const QByteArray &fields = {})
{
    return R"({"id":")" + id +
           R"(","storeId":"s1","name":"Rice","sku":"R-1","costPrice":70,)"
           R"("sellingPrice":80,"unit":"kg","isActive":true,"createdAt":"2024-03-01T08:00:00Z",)"
           R"("updatedAt":"2024-03-02T09:30:00.000001Z","isCustomBarcode":false,)"
           R"("isLooseGood":true)" +
           (fields.isEmpty() ? QByteArray() : "," + fields) + "}";
}

} // namespace corvanta::test
