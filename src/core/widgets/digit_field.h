#pragma once

#include <QString>
#include <QStringView>

class QLineEdit;

namespace corvanta {

// The ASCII digits of a text, in order; every other character is dropped.
QString asciiDigitsOf(QStringView text);

// Makes a field keep only ASCII digits, at most `maxLength` of them: letters and signs typed or
// pasted are dropped, and digits beyond the limit are refused. Owners follow the kept text through
// textChanged (textEdited also carries what was typed before it was cut).
void restrictToDigits(QLineEdit *field, int maxLength);

} // namespace corvanta
