/*
 * Flattens JSON translation resources into key-to-text tables and answers lookups from two of
 * them, the current language first and English second. Changing the language replaces only the
 * first table, tries to store the choice and then signals through the notifier. Widgets reach a
 * translator through a dynamic property on themselves or an ancestor; it holds a guarded pointer
 * to the notifier, since the translator itself is no QObject.
 */
#include "core/i18n/translator.h"

#include "core/observability/error_reporter.h"
#include "core/platform/preferences.h"
#include "domain/json.h"

#include <QFile>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace corvanta {

namespace {

const QString kFallbackLanguage = QStringLiteral("en");
constexpr const char *kAttachedProperty = "corvantaTranslator";

// Nested objects are areas: {"errors": {"noInternet": "..."}} gives "errors.noInternet".
void flatten(const JsonObject &object, const QString &prefix, QHash<QString, QString> &out)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = prefix.isEmpty() ? it.key().toString()
                                             : prefix + QLatin1Char('.') + it.key().toString();
        // Values that are neither objects nor strings are dropped, so a lookup treats their keys
        // as missing.
        if (it.value().isMap())
            flatten(it.value().toMap(), key, out);
        else if (it.value().isString())
            out.insert(key, it.value().toString());
    }
}

// The texts of the language itself; English has none besides the fallback.
QHash<QString, QString> ownTexts(const QString &language)
{
    // English already fills the fallback table, so an empty table here saves loading the same file
    // twice.
    return language == kFallbackLanguage ? QHash<QString, QString>()
                                         : Translator::translationFile(language);
}

QString savedOrStart(const Preferences &preferences, const QString &startLanguage)
{
    const std::optional<QString> saved =
        preferences.getString(QString(Translator::kLocalePreference));
    // A stored code outside the supported list is ignored; `startLanguage` is returned without
    // that check.
    if (saved && Translator::supportedLanguages().contains(*saved))
        return *saved;
    return startLanguage;
}

} // namespace

const QStringList &Translator::supportedLanguages()
{
    static const QStringList languages = {
        QStringLiteral("en"), QStringLiteral("bn"), QStringLiteral("hi"),
        QStringLiteral("ne"), QStringLiteral("ar"), QStringLiteral("ur"),
        QStringLiteral("es"), QStringLiteral("it"), QStringLiteral("pt"),
    };
    return languages;
}

QHash<QString, QString> Translator::translationFile(const QString &language)
{
    QHash<QString, QString> texts;
    QFile file(QStringLiteral(":/translations/") + language + QStringLiteral(".json"));
    if (file.open(QIODevice::ReadOnly))
        flatten(parseJson(file.readAll()).toMap(), QString(), texts);
    return texts;
}

Translator::Translator(const QString &language)
    : _language(language)
    , _texts(ownTexts(language))
    , _fallback(translationFile(kFallbackLanguage))
    , _notifier(std::make_unique<TranslatorNotifier>(*this))
{}

Translator::Translator(Preferences &preferences, const QString &startLanguage)
    : Translator(savedOrStart(preferences, startLanguage))
{
    // Only the pointer is kept, so the preferences must outlive later setLanguage() calls. The
    // start language is not written back.
    _preferences = &preferences;
}

Translator::~Translator() = default;

void Translator::setLanguage(const QString &language)
{
    if (language == _language)
        return;
    _language = language;
    _texts = ownTexts(language);
    if (_preferences) {
        try {
            // An exception must not leave here, or the listeners below would miss a change already
            // made to `_texts`.
            _preferences->setString(QString(kLocalePreference), language);
        } catch (...) {
            ErrorReporter::report(std::current_exception(),
                                  QStringLiteral("Translator.setLanguage"));
        }
    }
    // Emitted last, so that a listener calling tr() already gets the new texts.
    Q_EMIT _notifier->languageChanged(language);
}

QString Translator::tr(const QString &key) const
{
    if (auto it = _texts.constFind(key); it != _texts.constEnd())
        return *it;
    return _fallback.value(key, key);
}

QString Translator::trParams(const QString &key,
                             const QList<std::pair<QString, QString>> &params) const
{
    QString text = tr(key);
    // Later entries also see text put in by earlier ones: with a = "{{b}}" followed by b = "x",
    // "{{a}}" ends as "x".
    for (const auto &[name, value] : params)
        text.replace(QStringLiteral("{{") + name + QStringLiteral("}}"), value);
    return text;
}

bool Translator::trExists(const QString &key) const
{
    return _texts.contains(key) || _fallback.contains(key);
}

void Translator::attachTo(QWidget *root) const
{
    // The QPointer turns null when the notifier dies with its translator, so a widget that
    // outlives both holds no dangling pointer.
    root->setProperty(kAttachedProperty, QVariant::fromValue(QPointer<QObject>(_notifier.get())));
}

const Translator *Translator::of(const QWidget *context)
{
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        const QVariant attached = widget->property(kAttachedProperty);
        if (!attached.isValid())
            continue;
        const auto *notifier =
            qobject_cast<const TranslatorNotifier *>(attached.value<QPointer<QObject>>().data());
        // The nearest attachment decides: if its translator is gone the answer is nullptr, and
        // ancestors further up are not asked.
        return notifier ? &notifier->translator() : nullptr;
    }
    return nullptr;
}

QString Translator::trOf(const QWidget *context, const QString &key)
{
    const Translator *translator = of(context);
    return translator ? translator->tr(key) : key;
}

} // namespace corvanta
