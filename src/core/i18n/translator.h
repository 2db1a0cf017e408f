#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace corvanta {

// Resolves translation keys ("area.key") against the translation file of one language, with
// English as the fallback. A key found in neither comes back unchanged, so a missing text shows
// up as its key instead of as an empty line.
class Translator
{
public:
    explicit Translator(const QString &language = QStringLiteral("en"));

    const QString &language() const { return _language; }

    QString tr(const QString &key) const;

    // The translation with each "{{name}}" replaced by its value, entries applied in order.
    QString trParams(const QString &key, const QList<std::pair<QString, QString>> &params) const;

private:
    QString _language;
    QHash<QString, QString> _texts;
    QHash<QString, QString> _fallback;
};

} // namespace corvanta
