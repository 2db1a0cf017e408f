/*
 * Draws one supplier's page, with the debt, contacts, unpaid purchases, history and products, from
 * the state held by a SupplierDetailProvider. A change signal from the provider, a new language or
 * a window crossing the wide breakpoint leads to scheduleBuild(), which queues a single build()
 * that deletes the old content and makes it anew. Buttons pass their action to the provider or the
 * router instead of altering the page themselves, so the next build shows the result. Only the
 * product search works in place, through fillProductRows(). Paying and editing are coroutines that
 * wait for a dialog's answer, check that the screen still exists and then hand the answer to the
 * provider.
 */
#include "features/purchases/screens/supplier_detail_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/platform/url_launcher.h"
#include "core/platform/whatsapp.h"
#include "core/providers/auth_provider.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/route_location.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/search_field.h"
#include "core/widgets/window_size.h"
#include "features/purchases/providers/supplier_detail_provider.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/utils/tel_link.h"
#include "features/purchases/widgets/bulk_pay_sheet.h"
#include "features/purchases/widgets/supplier_detail_parts.h"
#include "features/purchases/widgets/supplier_form_dialog.h"
#include "features/purchases/widgets/supplier_letter_tile.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvanta {

namespace {

// Plain text is forced because a QLabel otherwise guesses the format, and typed notes that look
// like markup would lose their tags.
QLabel *wrappedText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The frame comes back without a parent, so the caller must put it in a layout. Its own layout has
// to stay a QVBoxLayout: bookColumn() casts it to that type.
QFrame *supplierPanel()
{
    auto *frame = new QFrame;
    frame->setProperty("purchaseCard", true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    return frame;
}

// The desk's phone button: the phone mark, the number and, at its end, the smaller copy mark of
// what a press does.
class PhoneCopyButton : public QPushButton
{
public:
    // The number sits in a child label and the button has no text of its own, so the accessible
    // name has to be set by hand.
    explicit PhoneCopyButton(const QString &phone)
    {
        setAccessibleName(phone);
        _row = new QHBoxLayout(this);
        _row->setContentsMargins(10, 10, 10, 10);
        _row->setSpacing(4);
        const QColor ink(AppColors::primary);
        // A number reads left to right in every language.
        auto *number = new ElidedLabel(QChar(0x2066) + phone + QChar(0x2069));
        number->setObjectName(QStringLiteral("supplierCopyPhoneNumber"));
        number->setProperty("supplierContactText", true);
        auto *mark = new IconView(AppIcons::contentCopy, 14, ink);
        mark->setObjectName(QStringLiteral("supplierCopyPhoneMark"));
        _row->addStretch(1);
        _row->addWidget(new IconView(AppIcons::phone, 16, ink));
        _row->addWidget(number);
        _row->addWidget(mark);
        _row->addStretch(1);
        // Presses and hovering belong to the button as a whole, not to the label or icon under the
        // pointer. This runs after the parts are added, since it is the layout that makes them
        // children of the button for findChildren() to find.
        for (QWidget *part : findChildren<QWidget *>())
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // As wide as the row grants, beside the WhatsApp button of equal width; the number is cut
    // rather than widening the button.
    QSize sizeHint() const override
    {
        // QPushButton would work out its size from its own text and icon, and neither is set here,
        // so both hints are taken from the inner layout. The width is the layout's least, the
        // height its preferred one.
        return {_row->minimumSize().width(), _row->sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return _row->minimumSize(); }

private:
    // Belongs to the button as its layout; kept here so that the size hints can ask it.
    QHBoxLayout *_row;
};

} // namespace

// The order matters. The outer layout and _windowSize must exist before build(), which adds to the
// one and reads the other, and the signals are connected before load() so that no change it
// reports is missed.
SupplierDetailScreen::SupplierDetailScreen(AppContext &app, Router &router, QString supplierId,
                                           QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new SupplierDetailProvider(*app.api, *app.translator, std::move(supplierId), this))
{
    setObjectName(QStringLiteral("supplierDetailScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    followStoreSwitches(this, app.appState, [this] { followStore(); });
    // The contact buttons differ between a desk and a phone.
    _windowSize = new WindowSize(this, [this](QSize size) {
        // _wide holds the class the page was last built for, so a resize that stays on the same
        // side of the breakpoint costs nothing and only a crossing asks for a new page.
        if ((size.width() >= Breakpoints::wide) != _wide)
            scheduleBuild();
    });
    connect(_provider, &SupplierDetailProvider::changed, this,
            &SupplierDetailScreen::scheduleBuild);
    // The toast tells the figures of the finished payment as the provider reports them, not the
    // count and total that were shown when the sheet opened.
    connect(_provider, &SupplierDetailProvider::paid, this, [this](const BulkPayResult &result) {
        AppToast::success(
            this, _app.translator->trParams(
                      QStringLiteral("purchases.bulkPaidToast"),
                      {{QStringLiteral("count"), formatNumber(result.paidCount, *_app.format)},
                       {QStringLiteral("amount"), formatTotal(result.totalPaid, *_app.format)}}));
    });
    connect(_provider, &SupplierDetailProvider::payFailed, this,
            [this](const QString &problem) { AppToast::error(this, problem); });
    // The first build is made directly, so the screen has content before anything is loaded. The
    // task that load() returns can be dropped: a QCoro task starts at once and runs on without its
    // holder.
    build();
    _provider->load();
}

bool SupplierDetailScreen::paying() const
{
    return _provider->isPaying();
}

// Captions are translated while the widgets are made and are not updated afterwards, so a new
// language needs a new build.
void SupplierDetailScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        scheduleBuild();
}

// The search text goes first, so that a page drawn after the reset does not filter the new store's
// products by words typed for the old one.
void SupplierDetailScreen::followStore()
{
    _productQuery.clear();
    _provider->resetForStoreSwitch();
}

// Joins several changes into one redraw: if three signals arrive in one turn of the event loop,
// the first sets the flag and queues build(), and the other two return. The call must be queued,
// not direct, because the change often starts in a click on a button that build() deletes.
void SupplierDetailScreen::scheduleBuild()
{
    if (_buildPending)
        return;
    _buildPending = true;
    QMetaObject::invokeMethod(this, &SupplierDetailScreen::build, Qt::QueuedConnection);
}

// Leaving a tab drops the product search, while pressing the tab already open keeps it. The
// comparison has to come before setTab(), after which the old tab is no longer known.
void SupplierDetailScreen::showTab(const QString &tab)
{
    if (tab != _provider->tab())
        _productQuery.clear();
    _provider->setTab(tab);
}

// Replaces the whole content with the load state, the failure page or the supplier's page. The
// pending flag is cleared first, so that a change raised during the build queues another one and
// is not lost.
void SupplierDetailScreen::build()
{
    // The page is drawn afresh on every change: it keeps the place it was scrolled to.
    _buildPending = false;
    // Must be read before the old content is deleted. On the first build, or after a load state or
    // failure page, there is no scroll area and the new page starts at the top.
    const int scrolled = _scroll ? _scroll->verticalScrollBar()->value() : 0;
    // The scroll area and the product rows live inside the content and go with it. Both pointers
    // are cleared because only buildPage() and productsTab() set them again; a stale _productRows
    // would let fillProductRows() write into a deleted layout.
    delete _content;
    _scroll = nullptr;
    _productRows = nullptr;
    _wide = _windowSize->width() >= Breakpoints::wide;
    const Translator &translator = *_app.translator;
    const bool loading = _provider->isLoading();
    // A known supplier keeps the page up even while it is reloaded or after a reload fails.
    // Without one there is only loading or failure, so failed is passed as true throughout and
    // loading tells the two apart. A null here means that buildPage() is to run, and that needs a
    // supplier.
    _content = _provider->supplier()
                   ? nullptr
                   : makeLoadStateWidget(translator, {.loading = loading,
                                                      .failed = true,
                                                      .errorText = _provider->error(),
                                                      .onRetry = [this] { _provider->retry(); }});
    // Only the failure gets a header with the way back to the list; while loading, the load state
    // stands alone.
    if (_content && !loading)
        _content = failedPage(_content);
    if (!_content)
        _content = buildPage();
    layout()->addWidget(_content);
    // A layout shows what it is given only while the page is shown: a page rebuilt while the
    // shell hides it for a change of window class must show its content when it comes back.
    _content->show();
    // The new page has not been laid out yet, so its scroll bar has no range and would cut any
    // value down to nothing; the position is therefore set in a later turn. The guarded pointer
    // covers another build deleting the area in between. A shorter page stops at its end: 400 on a
    // bar that now reaches 250 becomes 250.
    if (_scroll) {
        QPointer scroll(_scroll);
        QMetaObject::invokeMethod(
            this,
            [scroll, scrolled] {
                if (scroll)
                    scroll->verticalScrollBar()->setValue(scrolled);
            },
            Qt::QueuedConnection);
    }
}

// Takes over the error widget by placing it in the page's layout. The title is that of the
// supplier list, since the supplier's own name is not known here.
QWidget *SupplierDetailScreen::failedPage(QWidget *errorState)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    PageHeader::Options header;
    header.title = _app.translator->tr(QStringLiteral("nav.suppliers"));
    header.backTo = QStringLiteral("/suppliers");
    header.router = &_router;
    column->addWidget(new PageHeader(*_app.translator, _app.api->cache(), header));
    column->addWidget(errorState, 1);
    return page;
}

// May be called only when the provider has a supplier, because the header and the card read it
// unchecked. The bottom bar goes below the scroll area, not inside it, so it stays in view while
// the page scrolls.
QWidget *SupplierDetailScreen::buildPage()
{
    auto *outer = new QWidget;
    auto *outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(0, 0, 0, 0);
    outerColumn->setSpacing(0);
    const CentredPage frame =
        makeCentredPage({.margins = QMargins(16, 16, 16, 24), .spacing = 14, .fitsViewport = true});
    // Kept so that the next build can read the scroll position before it deletes this page.
    _scroll = frame.scroll;
    outerColumn->addWidget(new AppRefreshIndicator(
                               _app.api->cache(),
                               [this]() -> QCoro::Task<void> { return _provider->load(); },
                               _scroll),
                           1);
    QVBoxLayout *column = frame.column;
    column->addWidget(pageHeader());

    // The casts give both branches one type, so the rest of the code can add to either layout
    // alike.
    QBoxLayout *body = _wide ? static_cast<QBoxLayout *>(new QHBoxLayout)
                             : static_cast<QBoxLayout *>(new QVBoxLayout);
    body->setSpacing(16);
    // In a wide window the card and the tabs share the width 5 to 7: of 1216 pixels, 16 go to the
    // gap, then about 500 to the card and 700 to the tabs if their minimum widths allow it.
    // Aligning to the top keeps the card at its own height beside longer tabs. Stacked in a narrow
    // window, both take their natural height, hence the factor 0.
    body->addWidget(bookColumn(), _wide ? 5 : 0, _wide ? Qt::AlignTop : Qt::Alignment());
    auto *tabs = new QWidget;
    auto *tabsColumn = new QVBoxLayout(tabs);
    tabsColumn->setContentsMargins(0, 0, 0, 0);
    tabsColumn->setSpacing(12);
    tabsColumn->addLayout(tabStrip());
    const QString &tab = _provider->tab();
    // These codes must match those in tabStrip(). Any code other than these two shows the unpaid
    // purchases.
    tabsColumn->addWidget(tab == u"purchases"  ? historyTab()
                          : tab == u"products" ? productsTab()
                                               : dueTab());
    tabsColumn->addStretch();
    body->addWidget(tabs, _wide ? 7 : 0);
    column->addLayout(body);
    column->addStretch();
    if (QWidget *bar = bottomBar())
        outerColumn->addWidget(bar);
    return outer;
}

QWidget *SupplierDetailScreen::pageHeader()
{
    const Translator &translator = *_app.translator;
    const Supplier &supplier = *_provider->supplier();
    auto *identity = new QWidget;
    auto *row = new QHBoxLayout(identity);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new SupplierLetterTile(supplier.name, false, 56));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ElidedLabel(supplier.name);
    name->setObjectName(QStringLiteral("supplierName"));
    name->setProperty("textStyle", QStringLiteral("titleLarge"));
    texts->addWidget(name);
    // A missing, empty or blank number all end up as an empty string, and the line below then
    // shows the caption of the supplier list instead.
    const QString phone = supplier.phone.value_or(QString()).trimmed();
    // A number reads left to right in every language, and stands under the name's start.
    const QChar side = layoutDirection() == Qt::RightToLeft ? QChar(0x200F) : QChar(0x200E);
    // The leading mark gives the line the page's direction, since an isolated run is passed over
    // when a text's direction is looked for. The isolate around the number keeps its own order: in
    // a right-to-left line, +1 555 0100 would otherwise have its groups reversed.
    auto *under = new QLabel(phone.isEmpty() ? translator.tr(QStringLiteral("nav.suppliers"))
                                             : side + QChar(0x2066) + phone + QChar(0x2069));
    under->setObjectName(QStringLiteral("supplierPhone"));
    under->setTextFormat(Qt::PlainText);
    under->setProperty("muted", true);
    texts->addWidget(under);
    row->addLayout(texts, 1);

    PageHeader::Options header;
    header.title = supplier.name;
    header.titleWidget = identity;
    header.compact = true;
    header.backTo = QStringLiteral("/suppliers");
    header.router = &_router;
    if (mayRecordPurchases(_app)) {
        auto *editButton = new QToolButton;
        editButton->setObjectName(QStringLiteral("supplierEdit"));
        editButton->setProperty("variant", QStringLiteral("outlined"));
        editButton->setToolTip(translator.tr(QStringLiteral("common.edit")));
        // The button bears only an icon, so the tooltip's text also serves as its name for screen
        // readers.
        editButton->setAccessibleName(editButton->toolTip());
        editButton->setIcon(IconView::toIcon(AppIcons::edit, 18, QColor(AppColors::text)));
        connect(editButton, &QToolButton::clicked, this, [this] { edit(); });
        header.actions = editButton;
    }
    header.onRefresh = [this] { return _provider->load(); };
    return new PageHeader(translator, _app.api->cache(), header);
}

// Needs a loaded supplier. What the user may not do is left out rather than greyed: without the
// right to record purchases there is neither an add-phone nor a new-purchase button.
QWidget *SupplierDetailScreen::bookColumn()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const Supplier &supplier = *_provider->supplier();
    QFrame *card = supplierPanel();
    // Holds only because supplierPanel() gives its frame a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);
    auto *owedCaption = new QLabel(translator.tr(QStringLiteral("suppliers.owed")).toUpper());
    owedCaption->setProperty("authFieldLabel", true);
    column->addWidget(owedCaption);
    // Only a balance above zero counts as debt. At 0, or at -5 after paying too much, the card
    // shows the settled text and no amount.
    const bool owes = supplier.outstanding > 0;
    QLabel *owed = owes ? new FittedLabel(formatTotal(supplier.outstanding, format))
                        : new QLabel(translator.tr(QStringLiteral("suppliers.settled")));
    owed->setObjectName(QStringLiteral("supplierOwed"));
    owed->setProperty("textStyle",
                      owes ? QStringLiteral("headlineLarge") : QStringLiteral("headlineSmall"));
    owed->setProperty("balance", owes ? QStringLiteral("owes") : QStringLiteral("settled"));
    column->addWidget(owed);
    auto *rule = new QFrame;
    rule->setProperty("rule", true);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(12);
    figures->addWidget(supplierStat(translator.tr(QStringLiteral("suppliers.totalBought")),
                                    formatTotal(supplier.totalPurchased, format),
                                    QStringLiteral("supplierTotalBought")),
                       1);
    figures->addWidget(supplierStat(translator.tr(QStringLiteral("suppliers.totalPaid")),
                                    formatTotal(supplier.totalPaid, format),
                                    QStringLiteral("supplierTotalPaid")),
                       1);
    figures->addWidget(supplierStat(translator.tr(QStringLiteral("suppliers.tabPurchases")),
                                    formatNumber(double(supplier.purchaseCount), format),
                                    QStringLiteral("supplierPurchaseCount")),
                       1);
    column->addLayout(figures);

    auto *contacts = new QHBoxLayout;
    contacts->setSpacing(8);
    const QString phone = supplier.phone.value_or(QString()).trimmed();
    // A number brings the contact buttons. Without one, a user who may record purchases gets a
    // button that opens the supplier form, and for others the row stays empty.
    if (!phone.isEmpty()) {
        addContactButtons(*contacts, phone);
    } else if (mayRecordPurchases(_app)) {
        auto *addPhone = new QPushButton(translator.tr(QStringLiteral("suppliers.addPhone")));
        addPhone->setObjectName(QStringLiteral("supplierAddPhone"));
        addPhone->setProperty("supplierContact", QStringLiteral("grey"));
        addPhone->setIcon(IconView::toIcon(AppIcons::phone, 18, QColor(AppColors::muted)));
        connect(addPhone, &QPushButton::clicked, this, [this] { edit(); });
        contacts->addWidget(addPhone, 1);
    }
    column->addLayout(contacts);
    if (mayRecordPurchases(_app)) {
        auto *buy = new QPushButton(translator.tr(QStringLiteral("suppliers.newPurchase")));
        buy->setObjectName(QStringLiteral("supplierNewPurchase"));
        buy->setIcon(IconView::toIcon(AppIcons::add, 18, QColor(AppColors::onPrimary)));
        connect(buy, &QPushButton::clicked, this,
                [this] { ReturnToNavigation::goWithReturn(_router, newPurchaseHref({})); });
        column->addWidget(buy);
    }
    // Notes of spaces alone count as none; others are shown as they were typed, untrimmed.
    if (supplier.notes && !supplier.notes->trimmed().isEmpty()) {
        QLabel *notes = wrappedText(*supplier.notes);
        notes->setObjectName(QStringLiteral("supplierNotes"));
        notes->setProperty("supplierNotes", true);
        column->addWidget(notes);
    }
    return card;
}

// The supplier must be loaded. The name and the ids are encoded one by one, so that an & in a name
// does not begin a new parameter. Ids p1 and p2 are joined to p1,p2 and passed as one value; with
// an empty list the productIds parameter is left out.
QString SupplierDetailScreen::newPurchaseHref(const QStringList &productIds) const
{
    QString href = QStringLiteral("/purchases/new?supplier=") +
                   encodeQueryComponent(_provider->supplier()->name);
    if (!productIds.isEmpty())
        href += QStringLiteral("&productIds=") + encodeQueryComponent(productIds.join(u','));
    return href;
}

// The codes here are what the provider's tab() is compared with in buildPage() and bottomBar(), so
// a new tab has to be added in those places too. The layout is returned without a parent for the
// caller to adopt.
QLayout *SupplierDetailScreen::tabStrip()
{
    const Translator &translator = *_app.translator;
    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    for (const auto &[code, key] :
         {std::pair{"due", "suppliers.tabDue"}, std::pair{"purchases", "suppliers.tabPurchases"},
          std::pair{"products", "suppliers.tabProducts"}}) {
        const QString tab = QString::fromLatin1(code);
        QString label = translator.tr(QString::fromLatin1(key));
        const QList<StockPurchase> &due = _provider->due();
        // The count is added only when something is unpaid: three purchases append (3) to the
        // caption, none leave it bare.
        if (tab == u"due" && !due.isEmpty())
            label += QStringLiteral(" (") + formatNumber(double(due.size()), *_app.format) + u')';
        auto *button = new QPushButton(label.toUpper());
        button->setObjectName(QStringLiteral("supplierTab_") + tab);
        button->setProperty("variant", QStringLiteral("choice"));
        button->setCheckable(true);
        button->setChecked(_provider->tab() == tab);
        connect(button, &QPushButton::clicked, this, [this, tab] { showTab(tab); });
        tabs->addWidget(button, 1);
    }
    return tabs;
}

// Expects a trimmed number that is not empty, which bookColumn() checks. A wide window gets a copy
// button, a narrow one a call button, and both get the chat button.
void SupplierDetailScreen::addContactButtons(QBoxLayout &row, const QString &phone)
{
    const Translator &translator = *_app.translator;
    // A desk has no phone line to dial from: the number goes to the clipboard instead.
    if (_wide) {
        auto *copy = new PhoneCopyButton(phone);
        copy->setObjectName(QStringLiteral("supplierCopyPhone"));
        copy->setProperty("supplierContact", QStringLiteral("blue"));
        copy->setToolTip(translator.tr(QStringLiteral("pay.copyNumber")));
        // The number is captured by value, because the reference passed in ends with the build
        // while the button lives on.
        connect(copy, &QPushButton::clicked, this, [this, phone] {
            QGuiApplication::clipboard()->setText(phone);
            AppToast::success(this, _app.translator->tr(QStringLiteral("pay.copied")));
        });
        row.addWidget(copy, 1);
    } else if (const std::optional<QUrl> tel = telLink(phone)) {
        // Made only when telLink() could turn the number into a link; otherwise the chat button
        // stands alone in the row.
        auto *call = new QPushButton(translator.tr(QStringLiteral("suppliers.call")));
        call->setObjectName(QStringLiteral("supplierCall"));
        call->setProperty("supplierContact", QStringLiteral("blue"));
        call->setIcon(IconView::toIcon(AppIcons::phone, 18, QColor(AppColors::primary)));
        const QUrl url = *tel;
        connect(call, &QPushButton::clicked, this, [this, url] {
            // The launcher may be null, and then a press does nothing.
            if (_app.urlLauncher)
                _app.urlLauncher->openUrl(url);
        });
        row.addWidget(call, 1);
    }
    auto *chat = new QPushButton(translator.tr(QStringLiteral("suppliers.whatsapp")));
    chat->setObjectName(QStringLiteral("supplierWhatsApp"));
    chat->setProperty("supplierContact", QStringLiteral("green"));
    chat->setIcon(IconView::toIcon(AppIcons::send, 18, QColor(AppColors::emerald600)));
    connect(chat, &QPushButton::clicked, this, [this, phone] {
        // Read at the press and not at the build, so it reflects whoever is signed in by then.
        // With no user the country is passed on as unknown.
        const std::optional<UserInfo> &user = _app.auth->user();
        // The number is dialled as the shop's organisation dials, not as the user's own phone.
        const std::optional<QString> country = user ? user->organizationCountry : std::nullopt;
        openWhatsApp(_app.urlLauncher, country, QString(), phone);
    });
    row.addWidget(chat, 1);
}

void SupplierDetailScreen::openPurchase(const QString &purchaseId)
{
    const QString target = QStringLiteral("/purchases/") + purchaseId;
    ReturnToNavigation::goWithReturn(_router, target);
}

// The loader appears only when there is nothing to show yet. During a reload the old rows stay, so
// the list does not vanish and come back; the other two tabs do the same.
QWidget *SupplierDetailScreen::dueTab()
{
    const Translator &translator = *_app.translator;
    const QList<StockPurchase> &due = _provider->due();
    if (_provider->isDueLoading() && due.isEmpty())
        return new PageLoader(translator, {});
    if (due.isEmpty())
        return supplierEmptyLine(AppIcons::checkCircle,
                                 translator.tr(QStringLiteral("suppliers.noDue")));
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Fixed for the life of this build, and captured by the rows below. While a payment runs the
    // choice is frozen, so its count and total do not shift under it; opening a purchase still
    // works.
    const bool mayPay = mayRecordPurchases(_app) && !_provider->isPaying();
    auto *head = new QHBoxLayout;
    auto *hint = new QLabel(translator.tr(QStringLiteral("suppliers.payHint")));
    hint->setObjectName(QStringLiteral("supplierPayHint"));
    hint->setProperty("formHint", true);
    hint->setWordWrap(true);
    head->addWidget(hint, 1);
    const bool all = _provider->isAllDueSelected();
    auto *selectAll = new QPushButton(translator
                                          .tr(all ? QStringLiteral("purchases.selectNone")
                                                  : QStringLiteral("purchases.selectAll"))
                                          .toUpper());
    selectAll->setObjectName(QStringLiteral("supplierSelectAllDue"));
    selectAll->setProperty("variant", QStringLiteral("outlined"));
    selectAll->setEnabled(mayPay);
    connect(selectAll, &QPushButton::clicked, _provider, &SupplierDetailProvider::toggleAllDue);
    head->addWidget(selectAll);
    column->addLayout(head);
    for (const StockPurchase &purchase : due) {
        // The id is copied because the purchase is a reference into the provider's list, which a
        // reload can replace before the row is pressed.
        const QString id = purchase.id;
        QWidget *row = supplierDueRow(
            translator, *_app.format, purchase, _provider->isSelected(id),
            [this, id, mayPay] {
                if (mayPay)
                    _provider->toggleDue(id);
            },
            [this, id] { openPurchase(id); });
        column->addWidget(row);
    }
    return tab;
}

// Shows one page of the supplier's purchases at a time; the pages are fetched by the provider as
// they are asked for.
QWidget *SupplierDetailScreen::historyTab()
{
    const Translator &translator = *_app.translator;
    const QList<StockPurchase> &history = _provider->history();
    if (_provider->isHistoryLoading() && history.isEmpty())
        return new PageLoader(translator, {});
    if (history.isEmpty())
        return supplierEmptyLine(AppIcons::receiptLong,
                                 translator.tr(QStringLiteral("purchases.empty")));
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const StockPurchase &purchase : history) {
        const QString id = purchase.id;
        column->addWidget(supplierHistoryRow(translator, *_app.format, purchase,
                                             [this, id] { openPurchase(id); }));
    }
    // A single page needs no bar. The bar is off while a page is loading, so that a second request
    // is not started on top of the first.
    if (_provider->historyPages() > 1) {
        auto *pages = new PaginationBar(translator);
        pages->setPages(_provider->historyPage(), _provider->historyPages());
        pages->setEnabled(!_provider->isHistoryLoading());
        connect(pages, &PaginationBar::pageChangeRequested, this,
                [this](int page) { _provider->loadHistory(page); });
        column->addWidget(pages, 0, Qt::AlignHCenter);
    }
    return tab;
}

// The products are an optional: no value means they have not been fetched, an empty list that
// there are none. Once nothing is loading, both show the same empty line.
QWidget *SupplierDetailScreen::productsTab()
{
    const Translator &translator = *_app.translator;
    const std::optional<QList<SupplierProduct>> &products = _provider->products();
    if (_provider->isProductsLoading() && (!products || products->isEmpty()))
        return new PageLoader(translator, {});
    if (!products || products->isEmpty())
        return supplierEmptyLine(AppIcons::inventory,
                                 translator.tr(QStringLiteral("suppliers.noProducts")));
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Six products or fewer are shown without a search field; the seventh brings it.
    if (products->size() > 6) {
        SearchField::Options options;
        // Each build makes a new field, so the text kept in _productQuery is put back into it.
        options.initialValue = _productQuery;
        options.hint = translator.tr(QStringLiteral("common.search"));
        options.debounce = std::chrono::milliseconds(300);
        auto *search = new SearchField(translator, options);
        search->setObjectName(QStringLiteral("supplierProductSearch"));
        // Only the rows follow the search, so the field keeps the keyboard while typing.
        connect(search, &SearchField::changed, this, [this](const QString &text) {
            _productQuery = text;
            fillProductRows();
        });
        column->addWidget(search);
    }
    // Has to be set before fillProductRows() is called, which does nothing while the pointer is
    // null.
    _productRows = new QVBoxLayout;
    _productRows->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_productRows);
    fillProductRows();
    return tab;
}

// Called by productsTab() for a new page and by the search field as its text changes. It works on
// the filtered list, so the select-all button acts on the matches and not on the whole list.
void SupplierDetailScreen::fillProductRows()
{
    if (!_productRows)
        return;
    // The rows are drawn anew in a box of their own, which replaces the one before.
    if (QLayoutItem *before = _productRows->takeAt(0)) {
        // The layout holds at most this one box. It is hidden at once because deleteLater() leaves
        // it alive until control returns to the event loop, and until then it would lie over the
        // new one. takeAt() hands the layout item to the caller, and deleting that item does not
        // delete the widget.
        before->widget()->hide();
        before->widget()->deleteLater();
        delete before;
    }
    auto *box = new QWidget;
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    _productRows->addWidget(box);
    const Translator &translator = *_app.translator;
    const QList<SupplierProduct> shown = _provider->productsMatching(_productQuery);
    auto *head = new QHBoxLayout;
    auto *hint = new QLabel(translator.tr(QStringLiteral("suppliers.reorderHint")));
    hint->setObjectName(QStringLiteral("supplierReorderHint"));
    hint->setProperty("formHint", true);
    hint->setWordWrap(true);
    head->addWidget(hint, 1);
    // The check for an empty list matters beyond looks: all_of() is true for no elements, so the
    // button would offer to unselect nothing.
    if (!shown.isEmpty()) {
        const QStringList &chosen = _provider->selectedProducts();
        // Looks only at the products shown. If a search leaves 3 of 10 and those 3 are chosen, the
        // button reads as select none, whatever the state of the other 7.
        const bool all = std::all_of(shown.begin(), shown.end(), [&chosen](const auto &product) {
            return chosen.contains(product.productId);
        });
        auto *selectAll = new QPushButton(translator
                                              .tr(all ? QStringLiteral("purchases.selectNone")
                                                      : QStringLiteral("purchases.selectAll"))
                                              .toUpper());
        selectAll->setObjectName(QStringLiteral("supplierSelectAllProducts"));
        selectAll->setProperty("variant", QStringLiteral("outlined"));
        // The list is captured by value, so a press toggles the very products this button was
        // drawn for.
        connect(selectAll, &QPushButton::clicked, this,
                [this, shown] { _provider->toggleProducts(shown); });
        head->addWidget(selectAll);
    }
    rows->addLayout(head);
    if (shown.isEmpty()) {
        rows->addWidget(
            supplierEmptyLine(AppIcons::search, translator.tr(QStringLiteral("common.noData"))));
        return;
    }
    for (const SupplierProduct &product : shown) {
        const QString id = product.productId;
        rows->addWidget(supplierProductRow(translator, *_app.format, product,
                                           _provider->selectedProducts().contains(id),
                                           [this, id] { _provider->toggleProduct(id); }));
    }
}

// Returns null when the open tab has nothing chosen or the user may not record purchases, and
// buildPage() then adds no bar. A choice made on another tab does not bring it up.
QWidget *SupplierDetailScreen::bottomBar()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const QString &tab = _provider->tab();
    const QStringList &chosenProducts = _provider->selectedProducts();
    // Here paying means that unpaid purchases are chosen on the due tab, not that a payment is
    // running; that is inProgress below. The two flags ask for different tabs, so at most one is
    // true, and past the return the else branches can rely on buying.
    const bool paying = tab == u"due" && _provider->selectedCount() > 0;
    const bool buying = tab == u"products" && !chosenProducts.isEmpty();
    if ((!paying && !buying) || !mayRecordPurchases(_app))
        return nullptr;
    auto *bar = new QFrame;
    bar->setObjectName(paying ? QStringLiteral("supplierPayBar")
                              : QStringLiteral("supplierBuyBar"));
    bar->setProperty("supplierBar", true);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const int count = paying ? _provider->selectedCount() : int(chosenProducts.size());
    const QString countText =
        translator.trParams(QStringLiteral("purchases.bulkPayCount"),
                            {{QStringLiteral("count"), formatNumber(count, format)}});
    if (paying) {
        auto *counted = new QLabel(countText);
        counted->setProperty("muted", true);
        texts->addWidget(counted);
        auto *total = new QLabel(formatTotal(_provider->selectedTotal(), format));
        total->setObjectName(QStringLiteral("supplierPayTotal"));
        total->setProperty("textStyle", QStringLiteral("titleLarge"));
        total->setProperty("tone", QStringLiteral("success"));
        texts->addWidget(total);
    } else {
        auto *name = new ElidedLabel(_provider->supplier()->name);
        name->setProperty("textStyle", QStringLiteral("titleSmall"));
        texts->addWidget(name);
        auto *counted = new QLabel(countText);
        counted->setObjectName(QStringLiteral("supplierBuyCount"));
        counted->setProperty("muted", true);
        texts->addWidget(counted);
    }
    row->addLayout(texts, 1);
    if (paying) {
        auto *pay = new QPushButton(translator.tr(QStringLiteral("purchases.markPaid")));
        pay->setObjectName(QStringLiteral("supplierPayDue"));
        pay->setProperty("tone", QStringLiteral("success"));
        const bool inProgress = _provider->isPaying();
        // The icon is a picture made at build time, so the ring gives way to the check mark only
        // when the bar is built again.
        pay->setIcon(
            inProgress ? ProgressRing::toIcon(16, 2, QColor(AppColors::onPrimary))
                       : IconView::toIcon(AppIcons::checkCircle, 18, QColor(AppColors::onPrimary)));
        // Off until the reload after a payment has finished: nothing is paid twice.
        pay->setEnabled(!inProgress && !_provider->isDueLoading());
        connect(pay, &QPushButton::clicked, this, [this] { payDue(); });
        row->addWidget(pay);
    } else {
        auto *buy = new QPushButton(translator.tr(QStringLiteral("suppliers.buySelected")));
        buy->setObjectName(QStringLiteral("supplierBuyAgain"));
        buy->setIcon(IconView::toIcon(AppIcons::shoppingCart, 18, QColor(AppColors::onPrimary)));
        // The chosen products are read at the press, so the link carries the choice as it stands
        // then.
        connect(buy, &QPushButton::clicked, this, [this] {
            ReturnToNavigation::goWithReturn(_router,
                                             newPurchaseHref(_provider->selectedProducts()));
        });
        row->addWidget(buy);
    }
    return bar;
}

// Asks for the payment method and then lets the provider pay. The outcome is not handled here: it
// arrives through the paid and payFailed signals connected in the constructor.
QCoro::Task<> SupplierDetailScreen::payDue()
{
    const int count = _provider->selectedCount();
    // The button's state dates from the last build, so the conditions are checked again before a
    // sheet is opened.
    if (count == 0 || _provider->isPaying())
        co_return;
    // The screen can be destroyed while the sheet is open. The guarded pointer must be tested
    // after the wait and before any member is used.
    QPointer self(this);
    const double total = _provider->selectedTotal();
    // No value means that the sheet gave no method, and nothing is paid. The count and total go
    // only to the sheet; pay() receives just the method.
    const std::optional<QString> method = co_await showBulkPaySheet(this, _app, count, total);
    if (!self || !method)
        co_return;
    const QString code = *method;
    co_await _provider->pay(code);
}

// Opens the supplier form, both for the edit button and for adding a phone number.
QCoro::Task<> SupplierDetailScreen::edit()
{
    QPointer self(this);
    // Copied, not referenced, because the provider may replace its supplier while the form is
    // open.
    const std::optional<Supplier> shown = _provider->supplier();
    const std::optional<Supplier> saved = co_await SupplierFormDialog::show(this, _app, shown);
    // Stops if the screen is gone or the form returned no supplier. Otherwise the saved supplier
    // is handed straight to the provider, without a reload from here.
    if (!self || !saved)
        co_return;
    _provider->replaceSupplier(*saved);
}

} // namespace corvanta
