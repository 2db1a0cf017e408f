#include "core/observability/secret_scrubber.h"

#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <utility>

namespace corvanta {

namespace {

const QString kRedacted = QStringLiteral("[redacted]");

// Starts before a key that is a whole word, quoted (also inside an escaped JSON text), or bare; a
// key may follow an escaped line break ("\r\n" written out, as headers are inside a JSON text).
// Capture 2 is the key, capture 3 the value: a JSON text (its end may be cut off), an escaped JSON
// text, a single-quoted text, or a bare word. The last two end at an escaped line break, which
// ends a header's value: what follows is the next header, not part of the secret.
const QRegularExpression &keyValuePattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"re((?:(?<![A-Za-z0-9_.\-\\])|(?<=\\[nr]))(\\?["']|)([A-Za-z][A-Za-z0-9_.\-]*)\1)re"
        R"re(\s*[:=]\s*("(?:[^"\\]|\\.)*"?|\\"(?:[^"\\]|\\[^"nr])*(?:\\")?|'[^']*'?)re"
        R"re(|(?:[^\s&#;,"'{}\[\]()<>\\]|\\(?![nr]))+))re"));
    return pattern;
}

QString scrubKeyValues(const QString &text)
{
    QString out;
    qsizetype copied = 0;
    qsizetype from = 0;
    QRegularExpressionMatch match;
    while ((match = keyValuePattern().match(text, from)).hasMatch()) {
        if (isSecretKey(match.capturedView(2))) {
            out.append(QStringView(text).sliced(copied, match.capturedStart(3) - copied));
            out.append(kRedacted);
            copied = match.capturedEnd(3);
            from = copied;
        } else {
            // Only the key is passed over: its value may itself be a secret key's pair.
            from = match.capturedEnd(2);
        }
    }
    out.append(QStringView(text).sliced(copied));
    return out;
}

QStringList keyWords(QStringView key)
{
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        const bool separator = c == u'_' || c == u'-' || c == u'.';
        const bool caseChange = c.isUpper() && i > 0 && key[i - 1].isLower();
        if ((separator || caseChange) && !word.isEmpty())
            words.append(std::exchange(word, QString()));
        if (!separator)
            word.append(c.toLower());
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// One-time codes the client sent, newest last; a handful covers every code still valid.
constexpr qsizetype kRememberedSecrets = 16;
// Shorter values would hide ordinary numbers; no code the backend sends is that short.
constexpr qsizetype kShortestRememberedSecret = 4;

struct SentSecrets
{
    std::mutex mutex;
    QStringList values;
};

SentSecrets &sentSecrets()
{
    static SentSecrets instance;
    return instance;
}

bool isWordCharacter(const QString &text, qsizetype at)
{
    return at >= 0 && at < text.size() && text[at].isLetterOrNumber();
}

// Each remembered value that stands as a whole word.
QString hideSentSecrets(QString text)
{
    QStringList values;
    {
        const std::lock_guard lock(sentSecrets().mutex);
        values = sentSecrets().values;
    }
    for (const QString &value : std::as_const(values)) {
        for (qsizetype at = text.indexOf(value); at >= 0; at = text.indexOf(value, at)) {
            const qsizetype end = at + value.size();
            if (isWordCharacter(text, at - 1) || isWordCharacter(text, end)) {
                at += 1;
                continue;
            }
            text.replace(at, value.size(), kRedacted);
            at += kRedacted.size();
        }
    }
    return text;
}

} // namespace

void rememberSentSecret(const QString &value)
{
    if (value.size() < kShortestRememberedSecret)
        return;
    SentSecrets &secrets = sentSecrets();
    const std::lock_guard lock(secrets.mutex);
    secrets.values.removeAll(value);
    secrets.values.append(value);
    if (secrets.values.size() > kRememberedSecrets)
        secrets.values.removeFirst();
}

bool isSecretKey(QStringView key)
{
    static const QStringList secretWords = {QStringLiteral("password"), QStringLiteral("passwd"),
                                            QStringLiteral("pwd"),      QStringLiteral("passcode"),
                                            QStringLiteral("pin"),      QStringLiteral("otp"),
                                            QStringLiteral("token"),    QStringLiteral("secret")};
    const QStringList words = keyWords(key);
    // A qualified code ("otpCode", "reset_code") is one the user was sent; the bare "code" of an
    // error answer names the error and is what a log is read for.
    if (words.size() > 1 && words.last() == u"code")
        return true;
    return std::any_of(words.begin(), words.end(),
                       [](const QString &word) { return secretWords.contains(word); });
}

QString scrubSecrets(const QString &text)
{
    static const QRegularExpression bearer(QStringLiteral(R"(\bbearer\s+[A-Za-z0-9\-._~+/]+=*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression webToken(
        QStringLiteral(R"(\beyJ[A-Za-z0-9_\-]{8,}(?:\.[A-Za-z0-9_\-]*)*)"));
    QString scrubbed = text;
    scrubbed.replace(bearer, QStringLiteral("Bearer ") + kRedacted);
    scrubbed.replace(webToken, kRedacted);
    return hideSentSecrets(scrubKeyValues(scrubbed));
}

} // namespace corvanta
