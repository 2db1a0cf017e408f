#pragma once

#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class QWidget;

namespace corvanta {

class Preferences;
class Translator;

// Announces the translator's changes of language (the translator itself is no QObject, so that
// its tr() cannot be confused with QObject::tr()).
class TranslatorNotifier : public QObject
{
    Q_OBJECT

public:
    explicit TranslatorNotifier(const Translator &translator)
        : _translator(translator)
    {}
    const Translator &translator() const { return _translator; }

Q_SIGNALS:
    void languageChanged(const QString &language);

private:
    const Translator &_translator;
};

// Resolves translation keys ("area.key") against the translation file of one language, with
// English as the fallback. A key found in neither comes back unchanged, so a missing text shows
// up as its key instead of as an empty line.
class Translator
{
public:
    // The languages of the interface, in the order the language menus list them.
    static const QStringList &supportedLanguages();
    static constexpr QLatin1StringView kLocalePreference{"locale"};

    // The texts of a language's translation file by key ("area.key"); empty when there is none.
    static QHash<QString, QString> translationFile(const QString &language);

    explicit Translator(const QString &language = QStringLiteral("en"));
    // Starts in the language the user chose last (kept in `preferences`) when it is supported,
    // otherwise in `startLanguage`, and keeps every later choice there.
    Translator(Preferences &preferences, const QString &startLanguage);
    ~Translator();
    Translator(const Translator &) = delete;
    Translator &operator=(const Translator &) = delete;

    const QString &language() const { return _language; }

    // Loads the texts of `language` and announces the change; the same language changes nothing.
    // The choice is saved when the translator keeps preferences; a failed save is reported and
    // the new language stays.
    void setLanguage(const QString &language);

    TranslatorNotifier *notifier() const { return _notifier.get(); }

    QString tr(const QString &key) const;

    // The translation with each "{{name}}" replaced by its value, entries applied in order.
    QString trParams(const QString &key, const QList<std::pair<QString, QString>> &params) const;

    // Whether the key has a text in this language or in English.
    bool trExists(const QString &key) const;

    // Makes the translator reachable from every widget inside `root` through of().
    void attachTo(QWidget *root) const;

    // The translator attached to the context or to the nearest of its parents, or nullptr.
    // Shared widgets use it for their own few texts ("common.close", "common.cancel").
    static const Translator *of(const QWidget *context);

    // tr() of the translator of the context, or the key itself when none is attached.
    static QString trOf(const QWidget *context, const QString &key);

private:
    QString _language;
    QHash<QString, QString> _texts;
    QHash<QString, QString> _fallback;
    Preferences *_preferences = nullptr;
    std::unique_ptr<TranslatorNotifier> _notifier;
};

} // namespace corvanta
