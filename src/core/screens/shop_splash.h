#pragma once

#include "domain/store_info.h"
#include "domain/user_info.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QLabel;

namespace corvanta {

class Translator;

// Wraps the routed pages and, whenever the active store changes while the user has two or more
// stores, covers the window for a moment with the name of the store now in use. The overlay takes
// every click; a click, or 1.1 s, sends it away.
class ShopSplash : public QWidget
{
    Q_OBJECT

public:
    // What the overlay needs of the session.
    struct Session
    {
        std::optional<QString> activeStoreId;
        std::optional<UserInfo> user;
        QList<StoreInfo> stores;
    };

    // The store being announced.
    struct Shop
    {
        QString name;
        std::optional<QString> organizationName;
        std::optional<QString> address;
    };

    static constexpr int kShowMs = 1100;
    static constexpr int kFadeMs = 250;

    // `readSession` is asked once now (the store in use at start is not announced) and again on
    // every sessionChanged(). Takes `child` into its layout.
    ShopSplash(const Translator &translator, std::function<Session()> readSession, QWidget *child,
               QWidget *parent = nullptr);

    const std::optional<Shop> &shop() const { return _shop; }
    bool isDismissing() const { return _dismissing; }

public Q_SLOTS:
    // Connected to the session's change notification.
    void sessionChanged();
    void dismiss();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static std::optional<Shop> shopToAnnounce(const Session &session);
    void finishFade();
    void redraw();

    const Translator &_translator;
    std::function<Session()> _readSession;
    std::optional<QString> _lastStoreId;
    std::optional<Shop> _shop;
    bool _dismissing = false;
    QTimer _showTimer;
    QTimer _fadeTimer;

    QWidget *_overlay;
    QGraphicsOpacityEffect *_opacity;
    QLabel *_caption;
    QLabel *_name;
    QLabel *_details;
};

} // namespace corvanta
