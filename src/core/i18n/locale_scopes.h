#pragma once

#include "domain/user_info.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace corvanta {

class Translator;

// Sends QEvent::LanguageChange to everything below `root` (not to `root` itself): every widget
// re-reads its texts and amounts in its changeEvent().
void rebuildAllChildren(QObject *root);

// Keeps every screen's texts and amounts in step with the language and with the organisation's
// country, currency and time zone. After a change of either, once the current event has been
// handled, it emits rebuildRequested() and rebuilds all children of the root. Screens follow the
// convention of a retranslate() member that changeEvent() calls on QEvent::LanguageChange.
// Arabic and Urdu turn the whole program's layout right to left at once.
class LocaleScopes : public QObject
{
    Q_OBJECT

public:
    // The first language and the first market key seen trigger nothing.
    LocaleScopes(const Translator &translator, QWidget *root, QObject *parent = nullptr);

    // "country|currency|time zone" of the signed-in user's organisation, such as
    // BD|BDT|Asia/Dhaka, with "null" for a missing field; nothing when signed out.
    static std::optional<QString> marketKeyOf(const std::optional<UserInfo> &user);

    // Called whenever the session changes. Signing in or out rebuilds nothing; a change of key
    // between two signed-in states does.
    void setMarketKey(const std::optional<QString> &key);

Q_SIGNALS:
    void rebuildRequested();

private:
    void languageChanged(const QString &language);
    void scheduleRebuild();
    void rebuild();

    QPointer<QWidget> _root;
    QString _lastLanguage;
    std::optional<QString> _lastMarketKey;
    bool _rebuildPending = false;
};

} // namespace corvanta
