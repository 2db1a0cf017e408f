#pragma once

#include <QString>

namespace corvanta {

// Hides what must never reach a log: bearer tokens ("Bearer …"), anything that looks like a JSON
// web token ("eyJ…", with or without its other parts), and the values of keys that name a secret —
// a password, PIN, one-time password, token, secret or a code the user was sent — written as JSON
// ("pin":"1234"), as a query or form field (password=x) or as "key: value". Each hidden part reads
// "[redacted]". A text cut short still loses the secret it was cut in; a bare value ends at an
// escaped line break ("\n" written out), so the header after it stays readable. Values given to
// rememberSentSecret are hidden wherever they stand as a whole word.
QString scrubSecrets(const QString &text);

// A one-time code the client sends under a key that also names an error ("code"): an error answer
// may echo the request, and the code may still be valid (a reset refused for a weak password).
// From now on scrubSecrets hides the value under any key; the last few values are kept.
void rememberSentSecret(const QString &value);

// Whether a key's value is a secret: one of its words (split at "_", "-", "." and lower-to-upper
// case changes) is password, passwd, pwd, passcode, pin, otp, token or secret, or its last word is
// code after another word ("securityPin", "refresh_token", "otpCode", "resetCode"). The bare
// "code" is no secret: error answers name their error with it.
bool isSecretKey(QStringView key);

} // namespace corvanta
