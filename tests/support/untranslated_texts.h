#pragma once

#include <QStringList>

class QWidget;

namespace corvanta {
class Translator;
}

namespace corvanta::test {

// The translator of the program a test started, for windows that are not inside its root (screens
// a test builds on their own); nothing after the program has gone.
void setProgramTranslator(const Translator *translator);

// The English texts a window shows although its language is another one: every shown label,
// button text and field hint that equals an English translation (as written, or in capitals as
// headings write them) whose text in the window's language differs. Outside data (product names,
// numbers) equals no translation and is left alone. The window's language is that of the
// translator attached to it, else the program's; empty for English or without a translator.
// `dataTexts` are shown as they came (a ticket's subject as its writer sent it) and left alone.
QStringList untranslatedTexts(const QWidget &window, const QStringList &dataTexts = {});

} // namespace corvanta::test
