#pragma once

#include "core/widgets/refresh_from_server.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvanta {

class ApiCacheManager;
class CartProvider;
class PosKeyboard;
class ProductProvider;
class Translator;
struct FormatContext;

// A quick action that the till offers the signed-in user beside its search field.
struct PosQuickAction
{
    // Already translated.
    QString label;
    char16_t icon = 0;
    QRgb color = 0;
    std::function<void()> onTap;
};

// The top of the till's product pane: the product search field, the keyboard's pending
// multiplier, the quick actions, the refresh button (desktop) or the camera toggle (phones), the
// loose-goods filter chips and the phone's view toggle, and on desktop how many products are
// listed. The field belongs to the till, which also clears it and decides when typing starts a
// search: a scanner types into it too.
class PosSearchBar : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        bool isDesktop = true;
        bool scannerOpen = false;
        std::function<void()> onToggleScanner;
        QList<PosQuickAction> quickActions;
        QString mobileView = QStringLiteral("grid");
        std::function<void()> onToggleMobileView;
        ReloadOperation onRefresh;
        // The field's text was typed.
        std::function<void()> onSearchTyped;
    };

    PosSearchBar(ProductProvider &products, CartProvider &cart, PosKeyboard &keyboard,
                 const Translator &translator, const FormatContext &format, ApiCacheManager &cache,
                 QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    QLineEdit *field() const { return _field; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildFieldFrame();
    void rebuildQuickActions();
    void runQuickAction(int index);
    void refresh();
    void refreshHint();

    ProductProvider &_products;
    CartProvider &_cart;
    PosKeyboard &_keyboard;
    const Translator &_translator;
    const FormatContext &_format;
    Inputs _inputs;
    QWidget *_fieldFrame = nullptr;
    QLineEdit *_field = nullptr;
    QToolButton *_clear = nullptr;
    QPushButton *_multiplier = nullptr;
    QWidget *_quickActions = nullptr;
    QWidget *_refresh = nullptr;
    QToolButton *_scanner = nullptr;
    QWidget *_chipRow = nullptr;
    QPushButton *_allChip = nullptr;
    QPushButton *_looseChip = nullptr;
    QPushButton *_viewToggle = nullptr;
    QWidget *_countRow = nullptr;
    QLabel *_count = nullptr;
};

} // namespace corvanta
