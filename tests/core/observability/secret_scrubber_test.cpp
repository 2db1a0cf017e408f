#include "core/observability/secret_scrubber.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

TEST(SecretScrubber, HidesTokensAndTheValuesOfSecretKeys)
{
    const struct
    {
        const char *text;
        const char *want;
    } cases[] = {
        // Bearer tokens, whatever their case and whatever follows.
        {"Authorization: Bearer abc.DEF-ghi_~+/==; next", "Authorization: Bearer [redacted]; next"},
        {"bearer   x1", "Bearer [redacted]"},
        // Web tokens alone, cut short, or inside another value.
        {"sent eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl now", "sent [redacted] now"},
        {"cut eyJhbGciOiJIUzI1NiJ9.eyJzdW", "cut [redacted]"},
        {"{\"session\":\"eyJhbGciOiJIUzI1NiJ9.e30.\"}", "{\"session\":\"[redacted]\"}"},
        // JSON pairs: texts (escaped quotes included), numbers, spaces, cut texts.
        {R"({"password":"hun\"ter2","name":"Rahim"})", R"({"password":[redacted],"name":"Rahim"})"},
        {R"({"pin" : 4821, "store":"S1"})", R"({"pin" : [redacted], "store":"S1"})"},
        {R"({"securityPin":"4821","otp":"771234","otpCode":"771234"})",
         R"({"securityPin":[redacted],"otp":[redacted],"otpCode":[redacted]})"},
        // Codes the user was sent go by qualified keys; the bare "code" names an error.
        {R"({"code":"OTP_INVALID","resetCode":"1","verificationCode":"2","verification_code":"3"})",
         R"({"code":"OTP_INVALID","resetCode":[redacted],"verificationCode":[redacted],)"
         R"("verification_code":[redacted]})"},
        {"code=E42 reset-code=99", "code=E42 reset-code=[redacted]"},
        {R"({"token":"t1","accessToken":"t2","refreshToken":"t3"})",
         R"({"token":[redacted],"accessToken":[redacted],"refreshToken":[redacted]})"},
        {R"({"newPassword":"a b c)", R"({"newPassword":[redacted])"},
        {R"(body {\"password\":\"hunter2\",\"id\":1})",
         R"(body {\"password\":[redacted],\"id\":1})"},
        {"{'pin': '4821'}", "{'pin': [redacted]}"},
        // Query strings, form fields and plain "key: value" texts.
        {"GET /x?store=1&access_token=t-1&pin=4821#top",
         "GET /x?store=1&access_token=[redacted]&pin=[redacted]#top"},
        {"password=hunter2 token = abc", "password=[redacted] token = [redacted]"},
        {"note: password: hunter2", "note: password: [redacted]"},
        {"SECURITY_PIN=1 Pin=2 otpCode=3 client.secret=4",
         "SECURITY_PIN=[redacted] Pin=[redacted] otpCode=[redacted] client.secret=[redacted]"},
        // Headers inside a JSON text: a hidden value ends at the escaped line break, and a key
        // right after one is still found.
        {R"({"headers":"x-security-pin: 4821\r\nx-store-id: s1\r\nAuthorization: Bearer t"})",
         R"({"headers":"x-security-pin: [redacted]\r\nx-store-id: s1\r\n)"
         R"(Authorization: Bearer [redacted]"})"},
        {R"(a: 1\npassword: hunter2\nnext: 2)", R"(a: 1\npassword: [redacted]\nnext: 2)"},
        {R"(body {\"otpCode\":\"771234\r\nHost: x)", R"(body {\"otpCode\":[redacted]\r\nHost: x)"},
        {R"(password=ab\cd\ next)", R"(password=[redacted] next)"},
        // What only looks like them stays.
        {"SyncEngine.drain row=42", "SyncEngine.drain row=42"},
        {R"({"barcode":"2000000000015","pinned":true,"spin":1})",
         R"({"barcode":"2000000000015","pinned":true,"spin":1})"},
        {"at 2024-05-01T10:00:00Z, https://shop.example/api",
         "at 2024-05-01T10:00:00Z, https://shop.example/api"},
        {"eyJ alone, keyJ", "eyJ alone, keyJ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scrubSecrets(QString::fromUtf8(c.text)), QString::fromUtf8(c.want));
    }
}

} // namespace
