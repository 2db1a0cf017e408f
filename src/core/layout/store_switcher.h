#pragma once

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QToolButton;

namespace corvanta {

class ApiCacheManager;
class AppStateProvider;
class AuthProvider;
class Translator;

// The store in use and, for users with several stores, the menu to work in another. Choosing
// another store makes it the session's store, empties the response cache and bumps the store
// counter that store screens watch; choosing the store in use only closes the menu.
class StoreSwitcher : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        AuthProvider &auth;
        AppStateProvider &appState;
        ApiCacheManager &cache;
        const Translator &translator;
    };

    // `onDark`: drawn for the dark navigation surface.
    StoreSwitcher(Services services, bool onDark, std::function<void()> onSwitched = nullptr,
                  QWidget *parent = nullptr);

    QMenu *menu() const { return _menu; }
    // Handles a choice from the menu. A store that the session refuses leaves everything as it
    // was and the failure propagates.
    void select(const QString &storeId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // What the switcher shows of the session: the stores and the one in use.
    QStringList shownStores() const;
    void rebuild();
    bool isWide() const;
    QWidget *staticChip(const QString &name);
    QWidget *trigger(const QString &label);

    Services _services;
    bool _onDark;
    std::function<void()> _onSwitched;
    QWidget *_content = nullptr;
    QPointer<QMenu> _menu;
    QPointer<QWidget> _watchedWindow;
    bool _builtWide = false;
    QStringList _builtStores;
};

} // namespace corvanta
