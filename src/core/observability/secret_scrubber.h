#pragma once

#include <QString>

namespace corvanta {

// Hides what must never reach a log: bearer tokens ("Bearer …"), anything that looks like a JSON
// web token ("eyJ…", with or without its other parts), and the values of keys that name a secret —
// a password, PIN, one-time password, token, secret or code — written as JSON ("pin":"1234"), as a
// query or form field (password=x) or as "key: value". Each hidden part reads "[redacted]". A text
// cut short still loses the secret it was cut in.
QString scrubSecrets(const QString &text);

// Whether a key's value is a secret: one of its words (split at "_", "-", "." and lower-to-upper
// case changes) is password, passwd, pwd, passcode, pin, otp, token or secret, or its last word is
// code ("securityPin", "refresh_token", "otpCode").
bool isSecretKey(QStringView key);

} // namespace corvanta
