/*
 * Builds the parts of a page's header once and lays them out anew whenever the window enters
 * another width class. WindowSize calls arrange with the new width; arrange sets sizes, icons and
 * visibility, then replaces the layouts around the same widgets. Back and refresh can be started
 * by button or by key; the key handlers run the coroutines goBack and refreshNow, and the back
 * button shares goBack.
 */
#include "core/widgets/page_header.h"

#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/observability/error_reporter.h"
#include "core/router/return_to_navigation.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_action.h"
#include "core/widgets/dirty_form_guard.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/refresh_beside_actions_layout.h"
#include "core/widgets/window_size.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace corvanta {

namespace {

constexpr int kHeaderGap = 12;

// Deleting a layout leaves its widgets alive as children of their parent. The old one must go
// first, because a widget that already has a layout does not accept a second.
void dropLayoutOf(QWidget *widget)
{
    delete widget->layout();
}

} // namespace

PageHeader::PageHeader(const Translator &translator, ApiCacheManager &cache, Options options,
                       QWidget *parent)
    : QWidget(parent)
    , _cache(cache)
    , _options(std::move(options))
    , _window(new WindowSize(this, [this](QSize size) { arrange(size.width()); }))
{
    setObjectName(QStringLiteral("pageHeader"));
    // A back button that goes nowhere would leave the user on the page.
    if (_options.backTo && !_options.onBack && !_options.router)
        throw std::invalid_argument("PageHeader: a back target needs the router or onBack");
    // arrange reads the title row, the refresh button and the actions area, so all of them are
    // made before its first call below.
    buildTitleRow(translator);
    if (_options.onRefresh) {
        _refresh = new AppRefreshAction(translator, _cache, _options.onRefresh,
                                        AppRefreshAction::Options{40, 12, std::nullopt}, this);
    }
    if (_options.actions)
        _options.actions->setParent(this);
    _actionsArea = new QWidget(this);
    _actionsArea->setObjectName(QStringLiteral("pageHeaderActions"));
    // Gives the header a layout at once instead of waiting for the first change of the window's
    // size.
    arrange(_window->width());
    // The keys work at every width, also where no back or refresh button is shown.
    new PageActionBinding(
        {{PageActionKind::back, backAction()}, {PageActionKind::refresh, refreshAction()}}, this);
}

void PageHeader::buildTitleRow(const Translator &translator)
{
    _titleRow = new QWidget(this);
    auto *row = new QHBoxLayout(_titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kHeaderGap);
    if (_options.backTo) {
        // Made without a parent; adding it to the row's layout makes it a child of _titleRow.
        _back = new QToolButton;
        _back->setObjectName(QStringLiteral("pageBack"));
        _back->setAccessibleName(translator.tr(QStringLiteral("common.back")));
        _back->setToolTip(_back->accessibleName());
        connect(_back, &QToolButton::clicked, this, &PageHeader::goBack);
        row->addWidget(_back, 0, Qt::AlignVCenter);
    }
    auto *block = new QVBoxLayout;
    block->setSpacing(2);
    if (_options.titleWidget) {
        block->addWidget(_options.titleWidget);
    } else {
        _title = new ElidedLabel(_options.title);
        _title->setObjectName(QStringLiteral("pageTitle"));
        block->addWidget(_title);
    }
    // A description wins over a subtitle given with it. With neither, _secondLine stays null and
    // arrange skips it.
    if (_options.description) {
        _secondLine = _options.description;
    } else if (_options.subtitle) {
        auto *subtitle = new QLabel(*_options.subtitle);
        subtitle->setObjectName(QStringLiteral("pageSubtitle"));
        // Keeps markup characters in the subtitle as plain text, where QLabel would otherwise
        // guess the format.
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setProperty("muted", true);
        _secondLine = subtitle;
    }
    if (_secondLine)
        block->addWidget(_secondLine);
    row->addLayout(block, 1);
}

void PageHeader::arrange(int windowWidth)
{
    const WidthClass width = windowWidth >= Breakpoints::large    ? WidthClass::large
                             : windowWidth >= Breakpoints::wide   ? WidthClass::wide
                             : windowWidth >= Breakpoints::medium ? WidthClass::medium
                                                                  : WidthClass::narrow;
    // Resizing within one class changes nothing. _arranged starts empty, so the first call goes
    // through whatever the width.
    if (_arranged == width)
        return;
    _arranged = width;
    const bool medium = width != WidthClass::narrow;
    const bool wide = width == WidthClass::wide || width == WidthClass::large;

    if (_back) {
        const int side = medium ? 40 : 36;
        _back->setFixedSize(side, side);
        // Back points towards the start of the reading direction, so the arrow is swapped in
        // right-to-left layouts.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        _back->setIcon(glyphIcon(rtl ? AppIcons::arrowForward : AppIcons::arrowBack,
                                 QColor(AppColors::text), medium ? 22 : 20));
        _back->setIconSize(QSize(medium ? 22 : 20, medium ? 22 : 20));
    }
    // Index 2 serves both wide and large windows, 1 medium and 0 narrow ones. With a titleWidget
    // there is no _title, and that widget keeps its own font.
    if (_title)
        _title->setFont(AppFonts::textFont(_options.titleSizes[wide     ? 2
                                                               : medium ? 1
                                                                        : 0],
                                           QFont::ExtraBold));
    if (_secondLine)
        _secondLine->setVisible(wide && !_options.compact);

    // The actions area: refresh beside the actions, or whichever of the two there is.
    const bool refresh = _refresh && width == WidthClass::large;
    dropLayoutOf(_actionsArea);
    if (refresh && _options.actions) {
        new RefreshBesideActionsLayout(_refresh, _options.actions, _actionsArea);
    } else if (refresh || _options.actions) {
        auto *row = new QHBoxLayout(_actionsArea);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(refresh ? static_cast<QWidget *>(_refresh) : _options.actions);
    }
    const bool hasArea = refresh || _options.actions;
    _actionsArea->setVisible(hasArea);

    // The outer layout turns from row to column between classes, so it is rebuilt, while _titleRow
    // and _actionsArea are kept and added again.
    dropLayoutOf(this);
    QBoxLayout *outer = nullptr;
    if (_options.compact || medium) {
        outer = new QHBoxLayout(this);
        outer->addWidget(_titleRow, 1);
        if (hasArea)
            outer->addWidget(_actionsArea, 0, Qt::AlignVCenter);
    } else {
        outer = new QVBoxLayout(this);
        outer->addWidget(_titleRow);
        // An empty alignment lets the area fill the header's width; AlignLeading keeps it at its
        // own size on the leading side.
        if (hasArea)
            outer->addWidget(_actionsArea, 0,
                             _options.actionsFillNarrow ? Qt::Alignment() : Qt::AlignLeading);
    }
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(kHeaderGap);
}

std::function<void()> PageHeader::backAction()
{
    if (!_options.backTo)
        return {};
    // The task is dropped here: a QCoro task starts at once and runs on without being held.
    return [this] { goBack(); };
}

std::function<void()> PageHeader::refreshAction()
{
    if (!_options.onRefresh)
        return {};
    return [this] { refreshNow(); };
}

QCoro::Task<void> PageHeader::goBack()
{
    // onBack takes over completely, so the question about a changed form below is not asked for
    // it.
    if (_options.onBack) {
        _options.onBack();
        co_return;
    }
    // The shell asked before leaving a changed form; the header's back must as well.
    QPointer self(this);
    const bool leave = co_await confirmLeaveDirtyForm(this);
    // The header may be destroyed while the question is open, hence self. Both pointers can be
    // dereferenced: goBack is reached with backTo set, and the constructor demands a router when
    // onBack is missing.
    if (self && leave)
        ReturnToNavigation::goBackOr(*_options.router, *_options.backTo);
}

QCoro::Task<void> PageHeader::refreshNow()
{
    // No caller awaits this task, so a failure of the reload would be lost if it were not caught
    // and reported here.
    try {
        co_await refreshFromServer(_cache, _options.onRefresh);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("PageHeader.refresh"));
    }
}

} // namespace corvanta
