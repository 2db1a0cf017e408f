#include "core/i18n/translator.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"
#include "domain/json_reader.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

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

std::shared_ptr<std::exception> answered(int status, const QByteArray &body)
{
    return std::make_shared<ApiException>(badResponse(status, body));
}

std::shared_ptr<std::exception> unanswered(ApiErrorKind kind)
{
    return std::make_shared<ApiException>(kind, QStringLiteral("test"));
}

} // namespace

TEST(ErrorMessage, WordsEachKindOfFailure)
{
    const Translator translator;
    const QString fallback = QStringLiteral("Could not save");
    const QString noInternet = translator.tr("errors.noInternet");
    const QString unreachable = translator.tr("errors.serverUnreachable");
    const QString maintenance = translator.tr("maintenance.message");
    ApiResponse someAnswer;
    someAnswer.statusCode = 200;

    const struct
    {
        const char *name;
        std::shared_ptr<std::exception> error;
        QString want;
    } cases[] = {
        {"connection time-out", unanswered(ApiErrorKind::ConnectionTimeout), noInternet},
        {"send time-out", unanswered(ApiErrorKind::SendTimeout), noInternet},
        {"receive time-out", unanswered(ApiErrorKind::ReceiveTimeout), noInternet},
        {"connection error", unanswered(ApiErrorKind::ConnectionError), noInternet},
        {"unknown without answer", unanswered(ApiErrorKind::Unknown), noInternet},
        {"unknown with answer",
         std::make_shared<ApiException>(ApiErrorKind::Unknown, QString(), someAnswer), fallback},
        {"bad certificate", unanswered(ApiErrorKind::BadCertificate), fallback},
        {"cancelled", unanswered(ApiErrorKind::Cancelled), fallback},
        {"422 with message", answered(422, R"({"message":"  Name taken \n"})"), "Name taken"},
        {"422 blank message", answered(422, R"({"message":"   "})"), fallback},
        {"422 without body", answered(422, ""), fallback},
        {"500 without message", answered(500, R"({"code":"X"})"), unreachable},
        {"500 with message", answered(500, R"({"message":"Boom"})"), "Boom"},
        {"503 maintenance custom",
         answered(503, R"({"code":"MAINTENANCE_MODE","message":" Back at 5 ","custom":true})"),
         "Back at 5"},
        {"503 maintenance not custom",
         answered(503, R"({"code":"MAINTENANCE_MODE","message":"Back at 5"})"), maintenance},
        {"503 maintenance custom blank",
         answered(503, R"({"code":"MAINTENANCE_MODE","message":" ","custom":true})"), maintenance},
        {"503 without maintenance code", answered(503, R"({"code":"OTHER"})"), unreachable},
        {"malformed body", std::make_shared<MalformedResponseException>("id: want text"),
         unreachable},
        {"not an HTTP failure", std::make_shared<std::runtime_error>("disk full"), fallback},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeErrorMessage(translator, *c.error, fallback), c.want);
    }
}

TEST(ErrorMessage, WordsACaughtFailureWhateverItWas)
{
    const Translator translator;
    const QString fallback = QStringLiteral("Could not save");
    EXPECT_EQ(writeErrorMessage(translator,
                                std::make_exception_ptr(badResponse(422, R"({"message":"Taken"})")),
                                fallback),
              QStringLiteral("Taken"));
    EXPECT_EQ(writeErrorMessage(translator, std::make_exception_ptr(42), fallback), fallback);
}

TEST(ErrorMessage, RecognisesMaintenanceOnlyFrom503WithItsCode)
{
    const Translator translator;
    EXPECT_TRUE(isMaintenanceError(badResponse(503, R"({"code":"MAINTENANCE_MODE"})")));
    EXPECT_FALSE(isMaintenanceError(badResponse(500, R"({"code":"MAINTENANCE_MODE"})")));
    EXPECT_FALSE(isMaintenanceError(badResponse(503, R"(["MAINTENANCE_MODE"])")));
    EXPECT_FALSE(isMaintenanceError(std::runtime_error("x")));
    // Only the boolean true marks a message as custom.
    EXPECT_EQ(
        maintenanceMessageFrom(
            translator,
            badResponse(503, R"({"code":"MAINTENANCE_MODE","message":"Soon","custom":"true"})")),
        translator.tr("maintenance.message"));
    EXPECT_EQ(resolveMaintenanceMessage(translator, true, " Soon "), "Soon");
}
