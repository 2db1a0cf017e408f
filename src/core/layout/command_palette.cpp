/*
 * Draws the search box with its grouped rows and leads from a chosen row to the router. Typed text
 * goes to the provider, whose changed signal rebuilds the list while activeChanged only moves the
 * highlight. The rows are derived afresh from the provider's state by groups(), and drawing, arrow
 * keys and Enter all follow its order, so one flat index means the same row in each. Choosing a
 * row emits closeRequested before it navigates, and open() ties that signal to the sheet around
 * the palette.
 */
#include "core/layout/command_palette.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/offline/cached_products.h"
#include "core/providers/auth_provider.h"
#include "core/router/nav_items.h"
#include "core/router/route_access.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/tap_card.h"
#include "domain/role.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// In pixels; caps the palette's width and height and is also passed to the sheet in open().
constexpr int kMaxSize = 520;

// The id completes the translation key, target is where the row leads, and access is the route
// checked against the roles. The last two are separate because a target may carry a query string:
// newCustomer leads to "/customers?newCustomer=open" but is checked as "/customers".
struct PaletteAction
{
    const char *id;
    const char *target;
    const char *access;
    char16_t icon;
};

constexpr PaletteAction kActions[] = {
    {"newProduct", "/products/new", "/products/new", AppIcons::add},
    {"newPurchase", "/purchases/new", "/purchases/new", AppIcons::add},
    {"newCustomer", "/customers?newCustomer=open", "/customers", AppIcons::add},
    {"newExpense", "/expenses?action=add-expense", "/expenses", AppIcons::add},
    {"newSupplier", "/suppliers?addSupplier=open", "/suppliers", AppIcons::add},
    {"dayClose", "/reports?dayClose=open", "/reports", AppIcons::visibilityOff},
};

// A row of the list: highlighted when active; the pointer makes it active, a click runs it.
class PaletteRow : public TapCard
{
public:
    PaletteRow(const CommandPalette::Row &row, bool active, std::function<void()> onHover,
               std::function<void()> onClick)
        : TapCard(std::move(onClick))
        , _onHover(std::move(onHover))
    {
        setObjectName(QStringLiteral("paletteRow"));
        setProperty("active", active);
        setProperty("target", row.target);
        // Lets a style sheet paint the background of a custom widget class.
        setAttribute(Qt::WA_StyledBackground);
        setAttribute(Qt::WA_Hover);
        // The query field keeps the keyboard focus.
        setFocusPolicy(Qt::NoFocus);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(10);
        line->addWidget(new IconView(row.icon, 18, QColor(AppColors::muted)));
        auto *title = new ElidedLabel(row.title);
        title->setObjectName(QStringLiteral("paletteRowTitle"));
        line->addWidget(title, 1);
        if (row.subtitle) {
            auto *subtitle = new QLabel(*row.subtitle);
            subtitle->setObjectName(QStringLiteral("paletteRowSubtitle"));
            // QLabel guesses the format by default, so a subtitle that looks like markup would
            // otherwise be rendered as rich text.
            subtitle->setTextFormat(Qt::PlainText);
            line->addWidget(subtitle);
        }
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QWidget::enterEvent(event);
        _onHover();
    }

private:
    std::function<void()> _onHover;
};

} // namespace

// The translator and the format are kept as references, so both must outlive the palette. The
// provider is a child of the palette and is destroyed with it.
CommandPalette::CommandPalette(CommandPaletteProvider::Sources sources, QStringList roles,
                               const Translator &translator, const FormatContext &format,
                               std::function<void(const QString &)> go, QWidget *parent)
    : QWidget(parent)
    , _provider(new CommandPaletteProvider(std::move(sources), std::move(roles), this))
    , _translator(translator)
    , _format(format)
    , _go(std::move(go))
    , _field(new QLineEdit)
    , _scroll(new QScrollArea)
{
    setObjectName(QStringLiteral("commandPalette"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(16, 8, 16, 8);
    top->setSpacing(8);
    top->addWidget(new IconView(AppIcons::search, 20, QColor(AppColors::muted)));
    _field->setObjectName(QStringLiteral("paletteQuery"));
    _field->setPlaceholderText(translator.tr(QStringLiteral("palette.placeholder")));
    _field->installEventFilter(this);
    top->addWidget(_field, 1);
    column->addLayout(top);
    auto *divider = new QFrame;
    divider->setProperty("rule", true);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    _scroll->setObjectName(QStringLiteral("paletteList"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(_scroll, 1);
    setMaximumSize(kMaxSize, kMaxSize);

    // textEdited fires for the user's typing but not for setText(), so text set from code does not
    // start a search.
    connect(_field, &QLineEdit::textEdited, _provider, &CommandPaletteProvider::setQuery);
    connect(_provider, &CommandPaletteProvider::changed, this, &CommandPalette::redraw);
    // Rows stay as they are: the pointer that moved the highlight is still over one of them.
    connect(_provider, &CommandPaletteProvider::activeChanged, this, &CommandPalette::highlight);
    // No signal arrives before the first edit, so the first list is drawn here: with an empty
    // query, the pages and actions open to the roles. This call also sets _list, which highlight()
    // uses without a null check.
    redraw();
}

// The order is fixed as products, customers, pages, actions, and a group without rows is left out.
// Product and customer hits are taken as the provider holds them, while pages and actions are
// matched here: the lower-cased query must occur in the lower-cased translated label, and an empty
// query matches them all.
QList<CommandPalette::Group> CommandPalette::groups() const
{
    const QString search = _provider->query().toLower();
    const QStringList &roles = _provider->roles();
    QList<Group> result;
    if (!_provider->products().isEmpty()) {
        Group products{_translator.tr(QStringLiteral("palette.products")), {}};
        for (const Product &product : _provider->products())
            products.rows.append(
                {AppIcons::inventory, product.name, formatMoney(product.sellingPrice, _format),
                 QStringLiteral("/products/") + product.id + QStringLiteral("/edit")});
        result.append(products);
    }
    if (!_provider->customers().isEmpty()) {
        Group customers{_translator.tr(QStringLiteral("palette.customers")), {}};
        for (const Customer &customer : _provider->customers())
            customers.rows.append({AppIcons::person, customer.name, customer.phone,
                                   QStringLiteral("/customers/") + customer.id});
        result.append(customers);
    }
    Group pages{_translator.tr(QStringLiteral("palette.pages")), {}};
    for (const NavItem &item : visibleNavItems(roles)) {
        const QString label = _translator.tr(item.labelKey);
        if (search.isEmpty() || label.toLower().contains(search))
            pages.rows.append({item.icon, label, std::nullopt, item.path});
    }
    if (!pages.rows.isEmpty())
        result.append(pages);
    Group actions{_translator.tr(QStringLiteral("palette.actions")), {}};
    for (const PaletteAction &action : kActions) {
        const QString label =
            _translator.tr(QStringLiteral("palette.") + QString::fromLatin1(action.id));
        if (canAccessRoute(QString::fromLatin1(action.access), roles) &&
            (search.isEmpty() || label.toLower().contains(search)))
            actions.rows.append(
                {action.icon, label, std::nullopt, QString::fromLatin1(action.target)});
    }
    if (!actions.rows.isEmpty())
        result.append(actions);
    return result;
}

// Entry i is the row that redraw() builds with index i, because both walk groups() in the same
// order and titles take no index.
QList<CommandPalette::Row> CommandPalette::flatRows() const
{
    QList<Row> rows;
    for (const Group &group : groups())
        rows += group.rows;
    return rows;
}

void CommandPalette::run(const Row &row)
{
    // Closing may destroy the palette and the row passed in, so the callback and the target are
    // copied before the signal, and nothing of either is touched after it.
    const auto go = _go;
    const QString target = row.target;
    Q_EMIT closeRequested();
    go(target);
}

void CommandPalette::redraw()
{
    // On the first call _list is null and the delete does nothing. Later it destroys the old rows,
    // so a redraw must not be started from a row's own event handler; hovering only reaches
    // highlight().
    delete _list;
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("paletteRows"));
    auto *column = new QVBoxLayout(_list);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    const QList<Group> all = groups();
    int index = 0;
    for (const Group &group : all) {
        auto *title = new QLabel(group.title);
        title->setObjectName(QStringLiteral("paletteGroupTitle"));
        column->addWidget(title);
        for (const Row &row : group.rows) {
            // The index runs on across the groups: with 2 products and 1 customer, the first page
            // row gets index 3.
            const int at = index++;
            column->addWidget(new PaletteRow(
                row, at == _provider->activeIndex(), [this, at] { _provider->setActive(at); },
                [this, row] { run(row); }));
        }
    }
    // After the loop, index equals the number of rows, so 0 means that no group had anything to
    // show.
    if (index == 0) {
        auto *empty = new QLabel(_translator.tr(QStringLiteral("palette.empty")));
        empty->setObjectName(QStringLiteral("paletteEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
    }
    column->addStretch(1);
    // The scroll area takes ownership of the list. It is handed over last because QScrollArea
    // needs the widget's layout to be in place by then.
    _scroll->setWidget(_list);
}

void CommandPalette::highlight()
{
    // The rows are children of _list in the order they were added, so their position here is the
    // flat index. The object name keeps the titles out.
    const QList<QWidget *> rows = _list->findChildren<QWidget *>(QStringLiteral("paletteRow"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        setStyleState(rows[i], "active", i == _provider->activeIndex());
    }
    // The index can lie past the end when a shorter list has replaced the one it was set on; then
    // no row is highlighted and nothing scrolls.
    if (const auto index = _provider->activeIndex(); index >= 0 && index < rows.size())
        _scroll->ensureWidgetVisible(rows[index]);
}

bool CommandPalette::eventFilter(QObject *watched, QEvent *event)
{
    // The field holds the keyboard focus, so the list's keys are caught here. Returning true keeps
    // a key from the line edit; other keys pass through as normal typing.
    if (watched != _field || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        // The rows are counted at each key press, since hits may have arrived since the last one.
        _provider->moveActive(key->key() == Qt::Key_Down ? 1 : -1, int(flatRows().size()));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QList<Row> rows = flatRows();
        // The active index may outlast a longer list: index 7 with 3 rows left runs row 2. The
        // empty check has to come first, because with no rows the upper bound would be -1, below
        // the lower one, which std::clamp does not allow.
        if (!rows.isEmpty())
            run(rows.at(std::clamp(_provider->activeIndex(), 0, int(rows.size()) - 1)));
        return true;
    }
    case Qt::Key_Escape:
        Q_EMIT closeRequested();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

QCoro::Task<> CommandPalette::open(QWidget *context, AppContext &app, Router &router)
{
    CommandPaletteProvider::Sources sources{
        [products = app.cachedProducts](QString text) { return products->search(text); },
        [api = app.api](QString text) { return fetchPaletteCustomers(api, text); },
    };
    const std::optional<UserInfo> &user = app.auth->user();
    // Without a user the palette works with the CASHIER role, so pages and actions are still
    // filtered by access.
    const QStringList roles =
        user ? roleWires(user->roles()) : QStringList{QStringLiteral("CASHIER")};
    auto *sheet = new ModalSheet(context, {0, kMaxSize, 1.0});
    sheet->setObjectName(QStringLiteral("commandPaletteSheet"));
    Router *target = &router;
    auto *palette = new CommandPalette(std::move(sources), roles, *app.translator, *app.format,
                                       [target](const QString &location) { target->go(location); });
    // With the sheet as context object, the connection ends when the sheet is destroyed.
    connect(palette, &CommandPalette::closeRequested, sheet, [sheet] { sheet->closeWith({}); });
    sheet->setBody(palette);
    sheet->open();
    // The rows refuse focus, so from here on the keys reach the field and, through it,
    // eventFilter().
    palette->field()->setFocus(Qt::PopupFocusReason);
    co_await sheet->result();
}

} // namespace corvanta
