#include "core/network/api_exception.h"
#include "core/observability/error_reporter.h"
#include "domain/json_reader.h"

#include "support/error_log_capture.h"
#include "support/qt_printers.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace corvanta;
using corvanta::test::ErrorLogCapture;

static_assert(noexcept(ErrorReporter::report(std::exception_ptr())));

namespace {

ApiResponse answer(int status, JsonValue data)
{
    ApiResponse response;
    response.statusCode = status;
    response.headers = {{"Set-Cookie", "session=s3cr3t-cookie"}};
    response.data = std::move(data);
    return response;
}

// Sets an environment variable while it exists.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : _name(name)
        , _previous(qgetenv(name))
        , _had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (_had)
            qputenv(_name, _previous);
        else
            qunsetenv(_name);
    }

private:
    const char *_name;
    QByteArray _previous;
    bool _had;
};

TEST(ErrorReporter, WritesOneLinePerErrorWithTimeContextTypeAndMessage)
{
    const struct
    {
        const char *name;
        std::exception_ptr error;
        QString context;
        QString rest; // the line after its time
    } cases[] = {
        {"an error answer",
         std::make_exception_ptr(
             ApiException(ApiErrorKind::BadResponse, "POST /sales answered 500",
                          answer(500, parseJson(R"({"code":"INTERNAL","message":"down"})")))),
         "SyncEngine.drain row=42",
         R"([SyncEngine.drain row=42] ApiException(bad response): POST /sales answered 500, )"
         R"(body: {"code":"INTERNAL","message":"down"})"},
        {"an error answer in plain text",
         std::make_exception_ptr(ApiException(ApiErrorKind::BadResponse, "GET /x answered 502",
                                              answer(502, QString("Bad gateway\r\n")))),
         "", "[-] ApiException(bad response): GET /x answered 502, body: Bad gateway  "},
        {"a failure of the transport",
         std::make_exception_ptr(
             ApiException(ApiErrorKind::ReceiveTimeout, "GET /products timed out")),
         "CatalogRefresh",
         "[CatalogRefresh] ApiException(receive time-out): GET /products timed out"},
        {"a malformed record",
         std::make_exception_ptr(MalformedResponseException(R"("id" is int, want String)")),
         "Products.load",
         R"([Products.load] MalformedResponseException: "id" is int, want String)"},
        {"a standard error, over two lines",
         std::make_exception_ptr(std::runtime_error("disk\nfull")), "",
         "[-] std::runtime_error: disk full"},
        {"an error of the program's own",
         std::make_exception_ptr(JsonSyntaxError("invalid JSON: no")), "ctx\tone",
         "[ctx one] corvanta::JsonSyntaxError: invalid JSON: no"},
        {"a value that is no exception", std::make_exception_ptr(7), "Ticker", "[Ticker] unknown"},
        {"nothing at all", std::exception_ptr(), "", "[-] unknown: no error was given"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ErrorLogCapture log;
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        ErrorReporter::report(c.error, c.context);
        const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

        const QStringList lines = log.lines();
        ASSERT_EQ(lines.size(), 1);
        const qsizetype space = lines[0].indexOf(u' ');
        const QDateTime time = QDateTime::fromString(lines[0].left(space), Qt::ISODateWithMs);
        EXPECT_TRUE(lines[0].left(space).endsWith(u'Z')) << lines[0].toStdString();
        EXPECT_TRUE(before <= time && time <= after) << lines[0].toStdString();
        EXPECT_EQ(lines[0].mid(space + 1), c.rest);
    }
}

TEST(ErrorReporter, ScrubsSecretsFromMessagesRequestsAnswersAndContexts)
{
    // Each text holds the secret "S3CRET" (or a token) once.
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.S3CRET-sig");
    const QString secretTexts[] = {
        "Authorization: Bearer S3CRET", jwt,
        R"({"password":"S3CRET"})",     "password=S3CRET",
        R"({"pin":"S3CRET"})",          R"({"securityPin":"S3CRET"})",
        R"({"otp":"S3CRET"})",          R"({"otpCode":"S3CRET"})",
        R"({"resetCode":"S3CRET"})",    R"({"verificationCode":"S3CRET"})",
        R"({"token":"S3CRET"})",        R"({"accessToken":"S3CRET"})",
        R"({"refreshToken":"S3CRET"})", "https://shop.example/api/auth?pin=S3CRET&store=1",
        "/auth/verify?otp=S3CRET",      "refresh_token=S3CRET",
    };
    for (const QString &secret : secretTexts) {
        SCOPED_TRACE(secret.toStdString());
        const std::exception_ptr errors[] = {
            // In an exception's own text.
            std::make_exception_ptr(std::runtime_error(("failed: " + secret).toStdString())),
            std::make_exception_ptr(MalformedResponseException("bad " + secret)),
            // In the request an exception names, and in the answer it carries.
            std::make_exception_ptr(ApiException(ApiErrorKind::ConnectionError,
                                                 "POST /auth/login: Error transferring " + secret)),
            std::make_exception_ptr(ApiException(ApiErrorKind::BadResponse,
                                                 "POST /auth/login answered 401",
                                                 answer(401, "echo " + secret))),
        };
        const ErrorLogCapture log;
        for (const std::exception_ptr &error : errors)
            ErrorReporter::report(error, "Login.submit " + secret);
        ErrorReporter::report(
            std::make_exception_ptr(ApiException(
                ApiErrorKind::BadResponse, "POST /auth/login answered 401",
                answer(401, parseJson(R"({"password":"S3CRET","securityPin":4821,)"
                                      R"("accessToken":"S3CRET","message":"Wrong PIN"})")))),
            {});

        const QStringList lines = log.lines();
        ASSERT_EQ(lines.size(), 5);
        for (const QString &line : lines) {
            EXPECT_FALSE(line.contains("S3CRET")) << line.toStdString();
            EXPECT_FALSE(line.contains("4821")) << line.toStdString();
            EXPECT_FALSE(line.contains("s3cr3t-cookie")) << line.toStdString();
            EXPECT_TRUE(line.contains("[redacted]")) << line.toStdString();
        }
        EXPECT_TRUE(lines[4].contains(R"("message":"Wrong PIN")")) << lines[4].toStdString();
    }
}

TEST(ErrorReporter, AnErrorAnswerKeepsItsCodeAndLosesOnlyItsSecrets)
{
    const struct
    {
        const char *body;
        const char *rest; // the line after its time
    } cases[] = {
        {R"({"code":"OUT_OF_STOCK","message":"Only 2 left"})",
         R"({"code":"OUT_OF_STOCK","message":"Only 2 left"})"},
        {R"({"code":"OTP_EXPIRED","otpCode":"771234","resetCode":"5521"})",
         R"({"code":"OTP_EXPIRED","otpCode":[redacted],"resetCode":[redacted]})"},
        {R"({"error":{"code":"E7","verificationCode":991}})",
         R"({"error":{"code":"E7","verificationCode":[redacted]}})"},
        {"{\"sent\":\"x-security-pin: 4821\\r\\nx-store-id: s1\"}",
         R"({"sent":"x-security-pin: [redacted]\r\nx-store-id: s1"})"},
        {"{\"sent\":\"password=a1\\nAuthorization: Bearer t\"}",
         R"({"sent":"password=[redacted]\nAuthorization: Bearer [redacted]"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const ErrorLogCapture log;
        ErrorReporter::report(std::make_exception_ptr(
                                  ApiException(ApiErrorKind::BadResponse, "POST /sync answered 422",
                                               answer(422, parseJson(QByteArray(c.body))))),
                              "SyncEngine.drain row=/sync");
        const QStringList lines = log.lines();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].mid(lines[0].indexOf(u' ') + 1),
                  QStringLiteral("[SyncEngine.drain row=/sync] ApiException(bad response): "
                                 "POST /sync answered 422, body: ") +
                      QString::fromUtf8(c.rest));
    }
}

TEST(ErrorReporter, RollsTheLogOverBeforeItOutgrowsItsCap)
{
    const ErrorLogCapture log;
    const auto writeFile = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QByteArray old(ErrorReporter::kMaxLogSize - 40, 'o');
    writeFile(log.path(), old);
    writeFile(log.path() + ".1", "older\n");

    ErrorReporter::report(std::make_exception_ptr(std::runtime_error("first")), "A");
    QFile rolled(log.path() + ".1");
    ASSERT_TRUE(rolled.open(QIODevice::ReadOnly));
    EXPECT_EQ(rolled.readAll(), old);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].endsWith("[A] std::runtime_error: first"));

    ErrorReporter::report(std::make_exception_ptr(std::runtime_error("second")), "B");
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines()[1].endsWith("[B] std::runtime_error: second"));
}

TEST(ErrorReporter, LinesFromManyThreadsStayWhole)
{
    const ErrorLogCapture log;
    constexpr int kThreads = 8;
    constexpr int kReports = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kReports; ++i) {
                ErrorReporter::report(std::make_exception_ptr(std::runtime_error("boom")),
                                      QStringLiteral("thread %1 report %2").arg(t).arg(i));
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();

    const QStringList lines = log.lines();
    EXPECT_EQ(lines.size(), kThreads * kReports);
    const QRegularExpression whole(
        QStringLiteral(R"(^\S+Z \[thread \d+ report \d+\] std::runtime_error: boom$)"));
    for (const QString &line : lines)
        EXPECT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
}

TEST(ErrorReporter, WritesToTheConsoleWhenAskedAndNeverFails)
{
    const ErrorLogCapture log;
    const std::exception_ptr error = std::make_exception_ptr(std::runtime_error("token=S3CRET"));
    {
        const ScopedEnv console("CORVANTA_ERRORS_TO_STDERR", "1");
        testing::internal::CaptureStderr();
        ErrorReporter::report(error, "Console");
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_EQ(printed, log.lines()[0].toStdString() + "\n");
        EXPECT_EQ(printed.find("S3CRET"), std::string::npos);
    }
    {
        const ScopedEnv console("CORVANTA_ERRORS_TO_STDERR", "0");
        testing::internal::CaptureStderr();
        ErrorReporter::report(error, "Quiet");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(log.lines().size(), 2);
    }

    // A log that cannot be written loses the line, and nothing else happens.
    ErrorReporter::setLogPath(log.path() + "/inside/a/file.log");
    ErrorReporter::report(error, "Unwritable");
    EXPECT_EQ(log.lines().size(), 2);
}

} // namespace
