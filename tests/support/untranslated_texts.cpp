/*
 * Finds English text left on a window in another language by looking up what its widgets show in a
 * table made from the translation files. The translator attached to the window decides the
 * language, and the one set for the program steps in when there is none.
 */
#include "support/untranslated_texts.h"

#include "core/i18n/translator.h"
#include "support/layout_check.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace corvanta::test {

namespace {

// Borrowed, not owned: it has to be reset before the translator is destroyed.
const Translator *programTranslator = nullptr;

// English texts by the keys that translate them; texts that the language writes the same way
// (brand names, "UPI", a bare parameter) are left out.
QHash<QString, QString> englishOnly(const QString &language)
{
    // Kept for the whole run, so the translation files are read once per language.
    static QHash<QString, QHash<QString, QString>> byLanguage;
    auto found = byLanguage.constFind(language);
    if (found != byLanguage.cend())
        return *found;
    const QHash<QString, QString> english = Translator::translationFile(QStringLiteral("en"));
    const QHash<QString, QString> own = Translator::translationFile(language);
    QHash<QString, QString> texts;
    for (auto each = english.cbegin(); each != english.cend(); ++each) {
        const QString text = each.value().trimmed();
        // A text with a {{ parameter is filled in before it is shown, so its raw form could not
        // match.
        if (text.isEmpty() || text.contains(QStringLiteral("{{")) ||
            own.value(each.key()).trimmed() == text)
            continue;
        texts.insert(text, each.key());
        // With this second entry "Save" is also found when a heading shows "SAVE".
        texts.insert(text.toUpper(), each.key());
    }
    return *byLanguage.insert(language, texts);
}

QString shownText(const QWidget &widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        return label->text();
    // The & marks the shortcut letter and is not drawn: "&Save" counts as "Save".
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        return QString(button->text()).remove(u'&');
    // Typed text is data, so a field counts just by its hint, while that is visible.
    if (const auto *field = qobject_cast<const QLineEdit *>(&widget))
        return field->text().isEmpty() ? field->placeholderText() : QString();
    return {};
}

} // namespace

void setProgramTranslator(const Translator *translator)
{
    programTranslator = translator;
}

QStringList untranslatedTexts(const QWidget &window, const QStringList &dataTexts)
{
    const Translator *attached = Translator::of(&window);
    const Translator *translator = attached ? attached : programTranslator;
    if (!translator || translator->language() == u"en")
        return {};
    const QHash<QString, QString> english = englishOnly(translator->language());
    QStringList found;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!drawnWithin(*widget, window))
            continue;
        const QString text = shownText(*widget).trimmed();
        // The shown text is already trimmed here, so entries of dataTexts match without outer
        // blanks.
        if (dataTexts.contains(text))
            continue;
        if (const auto key = english.constFind(text); !text.isEmpty() && key != english.cend())
            found.append(QStringLiteral("%1 \"%2\" (%3)")
                             .arg(widget->objectName().isEmpty()
                                      ? QString::fromLatin1(widget->metaObject()->className())
                                      : widget->objectName(),
                                  text, *key));
    }
    return found;
}

} // namespace corvanta::test
