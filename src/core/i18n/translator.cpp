#include "core/i18n/translator.h"

#include "domain/json.h"

#include <QFile>

namespace corvanta {

namespace {

const QString kFallbackLanguage = QStringLiteral("en");

// Nested objects are areas: {"errors": {"noInternet": "..."}} gives "errors.noInternet".
void flatten(const JsonObject &object, const QString &prefix, QHash<QString, QString> &out)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = prefix.isEmpty() ? it.key().toString()
                                             : prefix + QLatin1Char('.') + it.key().toString();
        if (it.value().isMap())
            flatten(it.value().toMap(), key, out);
        else if (it.value().isString())
            out.insert(key, it.value().toString());
    }
}

QHash<QString, QString> loadTexts(const QString &language)
{
    QHash<QString, QString> texts;
    QFile file(QStringLiteral(":/translations/") + language + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    flatten(parseJson(file.readAll()).toMap(), QString(), texts);
    return texts;
}

} // namespace

Translator::Translator(const QString &language)
    : _language(language)
    , _texts(language == kFallbackLanguage ? QHash<QString, QString>() : loadTexts(language))
    , _fallback(loadTexts(kFallbackLanguage))
{}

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
    for (const auto &[name, value] : params)
        text.replace(QStringLiteral("{{") + name + QStringLiteral("}}"), value);
    return text;
}

} // namespace corvanta
