/*
 * Offers the till or phone layouts as tappable cards, each with a thumbnail, a title and a
 * description. LayoutChoices arranges them in one or two columns according to its width.
 * PosLayoutCard reads the current choice from the preferences when it is built; a tap then goes
 * through select(), which updates _selected, redraws the marks with render() and stores the
 * choice. The Kind decides which layouts are offered and which preference is read and written.
 */
#include "features/settings/widgets/pos_layout_cards.h"

#include "core/i18n/translator.h"
#include "core/services/pos_layout_prefs.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/tap_card.h"
#include "features/settings/widgets/layout_skeleton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QResizeEvent>

namespace corvanta {

namespace {

// The title and description keys of each layout; "shop" is named but never offered.
std::pair<QString, QString> layoutKeys(const QString &layout)
{
    // Static, so the table is built once, on the first call.
    static const QHash<QString, std::pair<QString, QString>> keys{
        {QStringLiteral("grid"),
         {QStringLiteral("pos.layoutGrid"), QStringLiteral("pos.layoutGridDesc")}},
        {QStringLiteral("counter"),
         {QStringLiteral("pos.layoutCounter"), QStringLiteral("pos.layoutCounterDesc")}},
        {QStringLiteral("cart"),
         {QStringLiteral("pos.layoutCart"), QStringLiteral("pos.layoutCartDesc")}},
        {QStringLiteral("big"),
         {QStringLiteral("pos.layoutBig"), QStringLiteral("pos.layoutBigDesc")}},
        {QStringLiteral("shop"),
         {QStringLiteral("pos.layoutShop"), QStringLiteral("pos.layoutShopDesc")}},
        {QStringLiteral("bar"),
         {QStringLiteral("pos.layoutBar"), QStringLiteral("pos.layoutBarDesc")}},
        {QStringLiteral("drawer"),
         {QStringLiteral("pos.layoutDrawer"), QStringLiteral("pos.layoutDrawerDesc")}},
    };
    // An unknown layout gives a pair of empty keys.
    return keys.value(layout);
}

// The ids name more than the options: they also look up texts in layoutKeys(), select the
// thumbnail and are what select() stores. A new id therefore needs an entry in layoutKeys() as
// well.
QStringList offeredLayouts(PosLayoutCard::Kind kind)
{
    if (kind == PosLayoutCard::Kind::phone)
        return {QStringLiteral("bar"), QStringLiteral("drawer")};
    return {QStringLiteral("grid"), QStringLiteral("counter"), QStringLiteral("cart"),
            QStringLiteral("big")};
}

} // namespace

LayoutChoices::LayoutChoices(QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
}

void LayoutChoices::addChoice(QWidget *choice)
{
    // Appended first, so that arrange() sees more choices than the grid holds and does not return
    // early.
    _choices.append(choice);
    // A count of 0 is replaced by one column, since arrange() divides by it.
    arrange(_columns == 0 ? 1 : _columns);
}

void LayoutChoices::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width() >= kTwoColumnsFrom ? 2 : 1);
}

void LayoutChoices::arrange(int columns)
{
    // The cast holds because the constructor installs a QGridLayout.
    auto *grid = static_cast<QGridLayout *>(layout());
    // Skips the work on resizes that keep the column count. The second test catches a choice just
    // added: with three in the grid and four in the list, the grid is filled anew.
    if (columns == _columns && grid->count() == _choices.size())
        return;
    _columns = columns;
    // removeWidget() takes a choice out of the layout without deleting it, so the same widgets can
    // be placed again.
    for (QWidget *choice : std::as_const(_choices))
        grid->removeWidget(choice);
    // Fills row by row: with two columns, index 3 lands in row 1, column 1.
    for (int i = 0; i < _choices.size(); ++i)
        grid->addWidget(_choices.at(i), i / columns, i % columns);
    // Covers both columns even when one is in use. Otherwise the second would keep its stretch
    // after a change from two to one and hold half the width empty.
    for (int column = 0; column < 2; ++column)
        grid->setColumnStretch(column, column < columns ? 1 : 0);
}

PosLayoutCard::PosLayoutCard(const Translator &translator, PosLayoutPrefs &prefs, Kind kind,
                             bool wide, QWidget *parent)
    : SettingsCard(wide, kind == Kind::till ? AppIcons::viewModule : AppIcons::menu,
                   QColor(AppColors::primary),
                   translator.tr(kind == Kind::till ? QStringLiteral("settings.posLayout")
                                                    : QStringLiteral("settings.mobileLayout")),
                   translator.tr(kind == Kind::till ? QStringLiteral("settings.posLayoutDesc")
                                                    : QStringLiteral("settings.mobileLayoutDesc")),
                   parent)
    , _prefs(prefs)
    , _kind(kind)
    , _selected(kind == Kind::till ? prefs.layout() : prefs.mobileLayout())
{
    setObjectName(kind == Kind::till ? QStringLiteral("posLayoutCard")
                                     : QStringLiteral("mobileLayoutCard"));
    const QString prefix = kind == Kind::till ? QStringLiteral("pos-layout-option-")
                                              : QStringLiteral("mobile-layout-option-");
    auto *choices = new LayoutChoices;
    for (const QString &layout : offeredLayouts(kind)) {
        // Captures the id by value, as the list being looped over is gone by the time of a tap.
        auto *option = new TapCard([this, layout] { select(layout); });
        option->setObjectName(prefix + layout);
        option->setProperty("layoutOption", true);
        // Without this attribute a plain QWidget subclass does not paint a background set by a
        // style sheet.
        option->setAttribute(Qt::WA_StyledBackground);
        const auto [titleKey, descriptionKey] = layoutKeys(layout);
        option->setAccessibleName(translator.tr(titleKey));
        auto *row = new QHBoxLayout(option);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        row->addWidget(new LayoutSkeleton(kind == Kind::till ? LayoutSkeleton::Kind::till
                                                             : LayoutSkeleton::Kind::phone,
                                          layout),
                       0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *titleRow = new QHBoxLayout;
        auto *title = new QLabel(translator.tr(titleKey));
        title->setProperty("textStyle", QStringLiteral("titleSmall"));
        titleRow->addWidget(title, 1);
        auto *check = new IconView(AppIcons::checkCircle, 16, QColor(AppColors::primary));
        // The options share this name for their marks; render() searches within one option at a
        // time, so it finds the right one.
        check->setObjectName(QStringLiteral("layoutSelectedMark"));
        titleRow->addWidget(check);
        texts->addLayout(titleRow);
        auto *description = new QLabel(translator.tr(descriptionKey));
        description->setProperty("muted", true);
        description->setWordWrap(true);
        texts->addWidget(description);
        row->addLayout(texts, 1);
        choices->addChoice(option);
        _options.append({layout, option});
    }
    body()->addWidget(choices);
    // Needed once here, since the marks start out visible until render() hides those of the other
    // options.
    render();
}

void PosLayoutCard::select(const QString &layout)
{
    _selected = layout;
    // Redrawn from _selected before the preference is written, so the card does not depend on a
    // signal from the preferences.
    render();
    if (_kind == Kind::till)
        _prefs.setLayout(layout);
    else
        _prefs.setMobileLayout(layout);
}

void PosLayoutCard::render()
{
    // Relies on the constructor having put a skeleton and a mark into each option, as the lookups
    // are used without a null check. If _selected is not among those offered, such as "shop", no
    // option is marked.
    for (const auto &[layout, option] : std::as_const(_options)) {
        const bool selected = layout == _selected;
        setStyleState(option, "selected", selected);
        option->findChild<LayoutSkeleton *>()->setSelected(selected);
        option->findChild<QWidget *>(QStringLiteral("layoutSelectedMark"))->setVisible(selected);
    }
}

} // namespace corvanta
