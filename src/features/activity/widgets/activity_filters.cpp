/*
 * Builds the controls that decide what the activity feed shows: the tab strip, the period and type
 * filters, and a button that opens those same filters in a sheet. The selection lives in the
 * shared ActivityProvider; a tap writes to it, and its changed signal makes the filter content
 * rebuild and the button refresh its mark. The tab strip reads the active tab only while it is
 * built. The provider and translator are held by reference and must outlive these widgets. String
 * values such as "SALE" or "thisWeek" serve both as filter values and as parts of object names or
 * translation keys, so renaming one reaches further than this code.
 */
#include "features/activity/widgets/activity_filters.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/filter_select.h"
#include "core/widgets/filter_sheet.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "features/activity/providers/activity_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <array>

namespace corvanta {

namespace {

constexpr int kSelectWidth = 200;

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setTextFormat(Qt::PlainText);
    label->setProperty("muted", true);
    return label;
}

// The tab picks the key's prefix: "PAYMENT" under customers looks up customers.type.PAYMENT, while
// "DAMAGE" under stock looks up activity.type.DAMAGE. "all" is answered first because its word is
// the same for every tab.
QString chipLabel(const Translator &translator, const QString &tab, const QString &value)
{
    if (value == u"all")
        return translator.tr(QStringLiteral("sales.all"));
    const QString prefix =
        tab == u"customers" ? QStringLiteral("customers.type.") : QStringLiteral("activity.type.");
    return translator.tr(prefix + value);
}

// Chips say COMPLETED and VOIDED where the status select writes SALE and RETURN, so both spellings
// must light the same chip. A filter of "RETURN" checks the VOIDED chip, and so does "VOIDED"
// itself.
bool chipSelected(const QString &chip, const QString &typeFilter)
{
    return chip == typeFilter || (chip == u"VOIDED" && typeFilter == u"RETURN") ||
           (chip == u"COMPLETED" && typeFilter == u"SALE");
}

// The reverse mapping for the status select, which offers only all, SALE and RETURN. A filter it
// has no option for, such as "DAMAGE", falls back to "all", so the select is given a value from
// its own list.
QString statusValue(const QString &typeFilter)
{
    if (typeFilter == u"SALE" || typeFilter == u"COMPLETED")
        return QStringLiteral("SALE");
    if (typeFilter == u"RETURN" || typeFilter == u"VOIDED")
        return QStringLiteral("RETURN");
    return QStringLiteral("all");
}

// The scroll area takes ownership of the content. With a resizable widget the content fills the
// viewport when there is room and scrolls sideways once its minimum width no longer fits.
QWidget *horizontalScroller(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // The height is read once from the size hint, so the content must already hold its buttons
    // when it is passed in. A hint of 36 gives a scroller 50 high; with the vertical bar off,
    // later growth would be cut.
    scroll->setFixedHeight(content->sizeHint().height() + 14);
    return scroll;
}

} // namespace

namespace {

// The tabs in their order, each with the key of its label.
constexpr std::array<std::pair<const char *, const char *>, 5> kActivityTabKeys{{
    {"all", "activity.allTab"},
    {"sales", "activity.salesTab"},
    {"stock", "activity.stockTab"},
    {"customers", "activity.customersTab"},
    {"discounts", "activity.discountsTab"},
}};

} // namespace

// Built from the label table on the first call and then shared, so the order of the tabs and the
// set of names with labels cannot drift apart.
const QStringList &activityTabs()
{
    static const QStringList tabs = [] {
        QStringList names;
        for (const auto &[tab, key] : kActivityTabKeys)
            names.append(QString::fromLatin1(tab));
        return names;
    }();
    return tabs;
}

QString activityTabLabel(const Translator &translator, const QString &tab)
{
    for (const auto &[name, key] : kActivityTabKeys) {
        if (tab == QLatin1StringView(name))
            return translator.tr(QString::fromLatin1(key));
    }
    // A name outside the table is returned untranslated instead of as an empty label.
    return tab;
}

// Sales and discounts fall through to the empty list because secondControl() gives them a status
// select instead of chips.
QStringList activityTypeChips(const QString &tab)
{
    if (tab == u"customers")
        return {QStringLiteral("all"), QStringLiteral("CREDIT"), QStringLiteral("PAYMENT")};
    if (tab == u"all" || tab == u"stock") {
        return {QStringLiteral("all"),           QStringLiteral("COMPLETED"),
                QStringLiteral("VOIDED"),        QStringLiteral("MANUAL_ADD"),
                QStringLiteral("MANUAL_REMOVE"), QStringLiteral("PURCHASE"),
                QStringLiteral("DAMAGE")};
    }
    return {};
}

// Each value is passed to setDateFilter() and is also appended to "sales." for its label, so a new
// period needs a translation under that prefix as well as support in the provider.
const QStringList &activityPeriods()
{
    static const QStringList periods{QStringLiteral("all"), QStringLiteral("today"),
                                     QStringLiteral("yesterday"), QStringLiteral("thisWeek"),
                                     QStringLiteral("thisMonth")};
    return periods;
}

ActivityTabSwitcher::ActivityTabSwitcher(const Translator &translator, ActivityProvider &provider,
                                         bool compact, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityTabs"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *strip = new QWidget;
    strip->setProperty("periodToggle", true);
    strip->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    for (const QString &tab : activityTabs()) {
        auto *button = new QPushButton(activityTabLabel(translator, tab));
        button->setObjectName(QStringLiteral("activityTab_") + tab);
        button->setProperty("periodButton", true);
        button->setCheckable(true);
        button->setChecked(provider.activeTab() == tab);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, &provider, [&provider, tab, button] {
            // A checkable button has already flipped itself when clicked arrives, so a tap on the
            // active tab would leave it unchecked. This restores the state the provider holds
            // before the new tab is requested, and the button is not touched afterwards.
            button->setChecked(provider.activeTab() == tab);
            provider.setActiveTab(tab);
        });
        row->addWidget(button, compact ? 1 : 0);
    }
    // The strip goes into the scroller only after the loop, since the scroller's height comes from
    // the filled strip.
    outer->addWidget(horizontalScroller(strip), 1);
}

ActivityFilterContent::ActivityFilterContent(const Translator &translator,
                                             ActivityProvider &provider, bool inPanel,
                                             QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _provider(provider)
    , _inPanel(inPanel)
{
    setObjectName(inPanel ? QStringLiteral("activityFilterPanel")
                          : QStringLiteral("activityInlineFilters"));
    // rebuild() casts the layout to QHBoxLayout whenever _inPanel is false, so this choice and
    // that cast must stay in step.
    if (inPanel)
        new QVBoxLayout(this);
    else
        new QHBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->setSpacing(12);
    // The panel follows the provider while open.
    connect(&provider, &ActivityProvider::changed, this, &ActivityFilterContent::rebuild,
            Qt::QueuedConnection);
    // The first fill is a direct call, so the controls exist as soon as the widget does. Later
    // fills come through the queued connection, after the click handler that changed the provider
    // has returned, so a control is not replaced while its own handler runs.
    rebuild();
}

// Returns a widget without a parent; the caller has to add it to a layout, which then takes it
// over.
QWidget *ActivityFilterContent::secondControl()
{
    // The handlers below capture this pointer by value instead of this, so they depend on the
    // provider and not on the filter content.
    ActivityProvider *provider = &_provider;
    const QString tab = _provider.activeTab();
    if (tab == u"sales" || tab == u"discounts") {
        auto *status = new FilterSelect(
            AppIcons::list,
            {{QStringLiteral("all"), _translator.tr(QStringLiteral("sales.all"))},
             {QStringLiteral("SALE"), _translator.tr(QStringLiteral("sales.completed"))},
             {QStringLiteral("RETURN"), _translator.tr(QStringLiteral("sales.voided"))}},
            statusValue(_provider.typeFilter()),
            [provider](const QString &value) { provider->setTypeFilter(value); });
        status->setObjectName(QStringLiteral("activityStatusSelect"));
        if (!_inPanel)
            status->setFixedWidth(kSelectWidth);
        return status;
    }
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("activityTypeChips"));
    QLayout *flow = nullptr;
    const bool wrap = _inPanel;
    // The panel has height to spare and wraps its chips onto further lines; the inline form keeps
    // them in one row.
    if (wrap)
        flow = new FlowLayout(chips, 8);
    else {
        flow = new QHBoxLayout(chips);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->setSpacing(8);
    }
    for (const QString &value : activityTypeChips(tab)) {
        auto *chip = new QPushButton(chipLabel(_translator, tab, value).toUpper());
        chip->setObjectName(QStringLiteral("activityChip_") + value);
        chip->setProperty("variant", QStringLiteral("choice"));
        chip->setCheckable(true);
        chip->setChecked(chipSelected(value, _provider.typeFilter()));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, chip, [provider, value, chip] {
            // Undoes the button's own toggle, as in the tab strip: tapping the selected chip
            // leaves it checked.
            chip->setChecked(chipSelected(value, provider->typeFilter()));
            provider->setTypeFilter(value);
        });
        flow->addWidget(chip);
    }
    // Wrapped chips need no sideways scrolling, and the customers tab has just three. The seven
    // chips of the all and stock tabs get a scroller when inline.
    if (wrap || tab == u"customers")
        return chips;
    return horizontalScroller(chips);
}

void ActivityFilterContent::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so both are disposed of here. The
    // widget is hidden at once because deleteLater() waits for the event loop, and the old
    // controls would otherwise stay visible beside the new ones. A stretch has no widget, hence
    // the check.
    while (QLayoutItem *item = layout()->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    ActivityProvider *provider = &_provider;
    QList<FilterOption> periods;
    for (const QString &period : activityPeriods())
        periods.append({period, _translator.tr(QStringLiteral("sales.") + period)});
    auto *date =
        new FilterSelect(AppIcons::schedule, periods, _provider.dateFilter(),
                         [provider](const QString &value) { provider->setDateFilter(value); });
    date->setObjectName(QStringLiteral("activityDateSelect"));
    const QString tab = _provider.activeTab();
    if (!_inPanel) {
        date->setFixedWidth(kSelectWidth);
        auto *row = static_cast<QHBoxLayout *>(layout());
        row->addWidget(date);
        QWidget *second = secondControl();
        // Two fixed-width selects are packed at the start by a trailing stretch, while chips take
        // all the width left beside the date select.
        if (tab == u"sales" || tab == u"discounts") {
            row->addWidget(second);
            row->addStretch();
        } else {
            row->addWidget(second, 1);
        }
        return;
    }
    layout()->addWidget(caption(_translator.tr(QStringLiteral("sales.date"))));
    layout()->addWidget(date);
    QString secondCaption = QStringLiteral("activity.stockTab");
    if (tab == u"customers")
        secondCaption = QStringLiteral("customers.title");
    else if (tab == u"sales")
        secondCaption = QStringLiteral("sales.status");
    layout()->addWidget(caption(_translator.tr(secondCaption)));
    layout()->addWidget(secondControl());
    auto *reset = new QPushButton(_translator.tr(QStringLiteral("sales.clearArchives")).toUpper());
    reset->setObjectName(QStringLiteral("activityResetFilters"));
    reset->setProperty("variant", QStringLiteral("outlined"));
    reset->setIcon(IconView::toIcon(AppIcons::refresh, 18, QColor(AppColors::text)));
    // Any rebuild caused by clearing is queued, so this button and the content are still alive
    // when resetDone is emitted and the sheet closes.
    connect(reset, &QPushButton::clicked, this, [this] {
        _provider.clearFilters();
        Q_EMIT resetDone();
    });
    layout()->addWidget(reset);
}

FilterSheetButton *activityFilterButton(const Translator &translator, ActivityProvider &provider)
{
    auto *button =
        new FilterSheetButton(IconView::toIcon(AppIcons::filterList, 20, QColor(AppColors::text)),
                              QColor(AppColors::rose500));
    button->setObjectName(QStringLiteral("activityFilterButton"));
    button->setAccessibleName(translator.tr(QStringLiteral("activity.filterTitle")));
    // Run once now for the initial state and again on each change. The button is the context of
    // both connections, so they end with it.
    const auto mark = [button, &provider] { button->setMarked(provider.hasActiveFilters()); };
    mark();
    QObject::connect(&provider, &ActivityProvider::changed, button, mark);
    QObject::connect(button, &QPushButton::clicked, button, [button, &translator, &provider] {
        openFilterSheet(translator, button, translator.tr(QStringLiteral("activity.filterTitle")),
                        [&translator, &provider](ModalSheet &sheet) -> QWidget * {
                            // The content is created anew at each opening and so starts from the
                            // provider's current filters.
                            auto *content = new ActivityFilterContent(translator, provider, true);
                            QObject::connect(content, &ActivityFilterContent::resetDone, &sheet,
                                             [&sheet] { sheet.closeWith({}); });
                            return content;
                        });
    });
    return button;
}

} // namespace corvanta
