#include "core/i18n/translator.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"
#include "domain/json_reader.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace corvanta;

namespace {

ApiException badResponse(int status, const QByteArray &body)
{
    ApiResponse response;
    response.statusCode = status;
    response.data = body.isEmpty() ? JsonValue(JsonValue::Null) : parseJson(body);
    return ApiException(ApiErrorKind::BadResponse, QStringLiteral("test"), response);
}

ApiException transportFailure(ApiErrorKind kind)
{
    return ApiException(kind, QStringLiteral("test"));
}

} // namespace

TEST(ErrorMessage, WordsEachKindOfFailure)
{
    const Translator translator;
    const QString fallback = QStringLiteral("Could not save");
    const QString noInternet = translator.tr("errors.noInternet");
    const QString unreachable = translator.tr("errors.serverUnreachable");
    const QString maintenance = translator.tr("maintenance.message");
    ApiResponse unknownAnswer;
    unknownAnswer.statusCode = 200;

    const struct
    {
        const char *name;
        std::function<std::unique_ptr<std::exception>()> error;
        QString want;
    } cases[] = {
        {"connection time-out",
         [] {
             return std::make_unique<ApiException>(
                 transportFailure(ApiErrorKind::ConnectionTimeout));
         },
         noInternet},
        {"receive time-out",
         [] {
             return std::make_unique<ApiException>(transportFailure(ApiErrorKind::ReceiveTimeout));
         },
         noInternet},
        {"connection error",
         [] {
             return std::make_unique<ApiException>(transportFailure(ApiErrorKind::ConnectionError));
         },
         noInternet},
        {"unknown without answer",
         [] { return std::make_unique<ApiException>(transportFailure(ApiErrorKind::Unknown)); },
         noInternet},
        {"unknown with answer",
         [&] {
             return std::make_unique<ApiException>(ApiErrorKind::Unknown, QString(), unknownAnswer);
         },
         fallback},
        {"bad certificate",
         [] {
             return std::make_unique<ApiException>(transportFailure(ApiErrorKind::BadCertificate));
         },
         fallback},
        {"cancelled",
         [] { return std::make_unique<ApiException>(transportFailure(ApiErrorKind::Cancelled)); },
         fallback},
        {"422 with message",
         [] {
             return std::make_unique<ApiException>(
                 badResponse(422, R"({"message":"  Name taken \n"})"));
         },
         QStringLiteral("Name taken")},
        {"422 blank message",
         [] { return std::make_unique<ApiException>(badResponse(422, R"({"message":"   "})")); },
         fallback},
        {"422 without body", [] { return std::make_unique<ApiException>(badResponse(422, "")); },
         fallback},
        {"500 without message",
         [] { return std::make_unique<ApiException>(badResponse(500, R"({"code":"X"})")); },
         unreachable},
        {"500 with message",
         [] { return std::make_unique<ApiException>(badResponse(500, R"({"message":"Boom"})")); },
         QStringLiteral("Boom")},
        {"503 maintenance custom",
         [] {
             return std::make_unique<ApiException>(badResponse(
                 503, R"({"code":"MAINTENANCE_MODE","message":" Back at 5 ","custom":true})"));
         },
         QStringLiteral("Back at 5")},
        {"503 maintenance not custom",
         [] {
             return std::make_unique<ApiException>(
                 badResponse(503, R"({"code":"MAINTENANCE_MODE","message":"Back at 5"})"));
         },
         maintenance},
        {"503 maintenance custom blank",
         [] {
             return std::make_unique<ApiException>(
                 badResponse(503, R"({"code":"MAINTENANCE_MODE","message":" ","custom":true})"));
         },
         maintenance},
        {"503 without maintenance code",
         [] { return std::make_unique<ApiException>(badResponse(503, R"({"code":"OTHER"})")); },
         unreachable},
        {"malformed body",
         [] {
             return std::make_unique<MalformedResponseException>(QStringLiteral("id: want text"));
         },
         unreachable},
        {"not an HTTP failure", [] { return std::make_unique<std::runtime_error>("disk full"); },
         fallback},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeErrorMessage(translator, *c.error(), fallback), c.want);
    }
}

TEST(ErrorMessage, RecognisesMaintenanceOnlyFrom503WithItsCode)
{
    const Translator translator;
    EXPECT_TRUE(isMaintenanceError(badResponse(503, R"({"code":"MAINTENANCE_MODE"})")));
    EXPECT_FALSE(isMaintenanceError(badResponse(500, R"({"code":"MAINTENANCE_MODE"})")));
    EXPECT_FALSE(isMaintenanceError(badResponse(503, R"(["MAINTENANCE_MODE"])")));
    EXPECT_FALSE(isMaintenanceError(std::runtime_error("x")));
    EXPECT_EQ(
        maintenanceMessageFrom(
            translator,
            badResponse(503, R"({"code":"MAINTENANCE_MODE","message":"Soon","custom":"true"})")),
        translator.tr("maintenance.message"));
    EXPECT_EQ(resolveMaintenanceMessage(translator, true, " Soon "), "Soon");
}
