/*
 * Keeps the layout direction in step with the language and has the interface rebuilt when the
 * language or the user's market changes. Both kinds of change lead to one queued rebuild, which
 * emits a signal and then sends a language change event to the root's children.
 */
#include "core/i18n/locale_scopes.h"

#include "core/i18n/translator.h"
#include "core/printing/pdf_fonts.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace corvanta {

namespace {

const QString kMissingField = QStringLiteral("null");

void followWritingDirection(const QString &language)
{
    QApplication::setLayoutDirection(isRtlLanguage(language) ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace

void rebuildAllChildren(QObject *root)
{
    // A widget passes the event on to its own children.
    const QObjectList children = root->children();
    // Looping over a copy of the list keeps the iteration valid when a handler adds or removes
    // children.
    for (QObject *child : children) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(child, &change);
    }
}

LocaleScopes::LocaleScopes(const Translator &translator, QWidget *root, QObject *parent)
    : QObject(parent)
    , _root(root)
    , _lastLanguage(translator.language())
{
    followWritingDirection(_lastLanguage);
    connect(translator.notifier(), &TranslatorNotifier::languageChanged, this,
            &LocaleScopes::languageChanged);
}

std::optional<QString> LocaleScopes::marketKeyOf(const std::optional<UserInfo> &user)
{
    if (!user)
        return std::nullopt;
    QStringList fields;
    // A missing field keeps its place in the key, as in "BD|null|Asia/Dhaka", so one that is
    // filled in later changes the key.
    for (const std::optional<QString> &field :
         {user->organizationCountry, user->organizationCurrency, user->organizationTimezone})
        fields.append(field.value_or(kMissingField));
    return fields.join(u'|');
}

void LocaleScopes::setMarketKey(const std::optional<QString> &key)
{
    // Only a change from one known key to another rebuilds; the first key, or one that follows an
    // empty one, is just remembered.
    if (_lastMarketKey && key && *_lastMarketKey != *key)
        scheduleRebuild();
    _lastMarketKey = key;
}

void LocaleScopes::languageChanged(const QString &language)
{
    if (language == _lastLanguage)
        return;
    _lastLanguage = language;
    followWritingDirection(language);
    scheduleRebuild();
}

void LocaleScopes::scheduleRebuild()
{
    // Never while the change is still being handled, and once however many changes came.
    if (_rebuildPending)
        return;
    _rebuildPending = true;
    QMetaObject::invokeMethod(this, &LocaleScopes::rebuild, Qt::QueuedConnection);
}

void LocaleScopes::rebuild()
{
    // Cleared before the signal, so that a change made during the rebuild can queue another one.
    _rebuildPending = false;
    Q_EMIT rebuildRequested();
    if (_root)
        rebuildAllChildren(_root);
}

} // namespace corvanta
