/*
 * Lets the user narrow the purchases list by payment status and by a custom period. The provider
 * holds the filters: taps and picked dates are written to it, and its change signal makes the
 * widgets here read it again, so none of them keeps a filter of its own. On narrow windows the
 * button opens a sheet whose content shows the chips and the reset. The sheet and the date picker
 * are awaited in coroutines, during which the widget that opened them or the provider may go away.
 */
#include "features/purchases/widgets/purchases_filter_sheet.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/date_pickers.h"
#include "core/widgets/date_range_filter_bar.h"
#include "core/widgets/filter_sheet.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/painted_icon.h"
#include "features/purchases/providers/purchases_provider.h"
#include "features/purchases/widgets/purchase_status_badge.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The colour is captured by value, so the painting does not lean on this call's parameter.
QIcon statusDot(QColor colour)
{
    return paintedIcon(8, [colour](QPainter &painter, const QRect &box) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(box);
    });
}

QLabel *filterCaption(const QString &text)
{
    auto *caption = new QLabel(text.toUpper());
    caption->setProperty("authFieldLabel", true);
    return caption;
}

} // namespace

std::optional<DateRange> purchaseCustomRange(const PurchasesProvider &provider)
{
    return isoDateRange(provider.customFrom(), provider.customTo());
}

// The chips show the filter as it is at this call and do not listen for later changes. A caller
// that stays open has to build a new row when the provider changes, as
// PurchasesFilterContent::render() does. The holder is returned without a parent, for the caller
// to place.
QWidget *purchaseStatusChips(PurchasesProvider &provider, const Translator &translator, bool filled)
{
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("purchasesStatusChips"));
    auto *flow = new FlowLayout(holder, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const char *status : {"ALL", "PAID", "PARTIAL", "UNPAID"}) {
        const QString code = QString::fromLatin1(status);
        const bool all = code == u"ALL";
        const bool chosen = provider.statusFilter() == code;
        const QString label = all ? translator.tr(QStringLiteral("common.all"))
                                  : translator.tr(QStringLiteral("purchases.status.") + code);
        auto *chip = new QPushButton(label.toUpper());
        chip->setObjectName(QStringLiteral("status_") + code);
        chip->setProperty("variant", QStringLiteral("choice"));
        setStyleState(chip, "filled", filled);
        chip->setCheckable(true);
        chip->setChecked(chosen);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setIconSize(QSize(8, 8));
        // "ALL" stands for no single status and so has no dot.
        if (!all)
            chip->setIcon(statusDot(filled && chosen ? QColor(AppColors::onPrimary)
                                                     : purchaseStatusMark(code)));
        // Qt has already flipped a checkable button when it sends clicked, so a tap on the chosen
        // chip would leave it off without the line that checks it again. The provider is the
        // context object of the connection, so the captured reference is not used once the
        // provider is gone.
        QObject::connect(chip, &QPushButton::clicked, &provider, [&provider, code, chip] {
            // A chip stays chosen when tapped again.
            chip->setChecked(true);
            // This comes last because the change it causes may replace the whole row, this chip
            // included.
            provider.setStatusFilter(code);
        });
        flow->addWidget(chip);
    }
    return holder;
}

PurchasesFilterButton::PurchasesFilterButton(PurchasesProvider &provider,
                                             const Translator &translator, QWidget *parent)
    : FilterSheetButton(IconView::toIcon(AppIcons::filterList, 20, QColor(AppColors::slate600)),
                        QColor(AppColors::primary), parent)
    , _provider(provider)
    , _translator(translator)
{
    setObjectName(QStringLiteral("purchasesFilterButton"));
    setAccessibleName(translator.tr(QStringLiteral("sales.filters")));
    setToolTip(accessibleName());
    // Only the status counts for the mark; a custom period alone leaves the button unmarked.
    const auto follow = [this] { setMarked(_provider.statusFilter() != u"ALL"); };
    connect(&provider, &PurchasesProvider::changed, this, follow);
    follow();
    // The returned task is dropped here, and the coroutine goes on by itself until the sheet has
    // closed.
    connect(this, &QPushButton::clicked, this, [this] { openSheet(); });
}

QCoro::Task<> PurchasesFilterButton::openSheet()
{
    // The builder captures these two pointers and not the button, so the sheet's content does not
    // depend on the button staying alive.
    PurchasesProvider *provider = &_provider;
    const Translator *translator = &_translator;
    FilterSheetBuilder builder = [provider, translator](ModalSheet &sheet) {
        auto *content = new PurchasesFilterContent(*provider, *translator);
        // The sheet is the context object, so the connection ends with it and the captured
        // reference cannot outlast it.
        QObject::connect(content, &PurchasesFilterContent::resetDone, &sheet,
                         [&sheet] { sheet.closeWith({}); });
        // The sheet lives over the window; the list it filters may close first.
        QObject::connect(provider, &QObject::destroyed, &sheet, [&sheet] { sheet.closeWith({}); });
        return content;
    };
    const QString title = translator->tr(QStringLiteral("sales.filters"));
    // The sheet's result is not used: the chips and the reset have written to the provider by
    // then. Nothing after the wait touches a member, since the button may be gone.
    co_await showAppFilterSheet<bool>(*translator, this, title, std::move(builder));
}

PurchasesFilterContent::PurchasesFilterContent(PurchasesProvider &provider,
                                               const Translator &translator, QWidget *parent)
    : QWidget(parent)
    , _provider(provider)
    , _translator(translator)
{
    setObjectName(QStringLiteral("purchasesFilterContent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(filterCaption(translator.tr(QStringLiteral("purchases.paymentStatus"))));
    auto *reset =
        new QPushButton(translator.tr(QStringLiteral("inventory.clearFilters")).toUpper());
    reset->setObjectName(QStringLiteral("purchasesFilterReset"));
    reset->setProperty("variant", QStringLiteral("outlined"));
    // The filters are cleared first and the signal is sent last, because the sheet closes on it
    // and this content goes with the sheet.
    connect(reset, &QPushButton::clicked, this, [this] {
        _provider.clearFilters();
        Q_EMIT resetDone();
    });
    column->addWidget(reset);
    connect(&provider, &PurchasesProvider::changed, this, &PurchasesFilterContent::render);
    // The caption and the reset button are already in the column, which render() counts on when it
    // puts the chips between them.
    render();
}

void PurchasesFilterContent::render()
{
    // The chip that was tapped may be telling of the tap right now.
    if (_chips) {
        // Deletion waits for the event loop, so the tapped chip can finish its signal. Hiding
        // takes the old row off the screen and out of the layout's space at once, so the two rows
        // are not seen together.
        _chips->hide();
        _chips->deleteLater();
    }
    _chips = purchaseStatusChips(_provider, _translator, true);
    // The caption is at 0, so 1 is the place right under it. An old row that still waits for
    // deletion moves to 2, ahead of the reset button.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, _chips);
}

PurchasesCustomRangeField::PurchasesCustomRangeField(PurchasesProvider &provider,
                                                     const Translator &translator,
                                                     const Clock &clock, QWidget *parent)
    : QPushButton(parent)
    , _provider(provider)
    , _translator(translator)
    , _clock(clock)
{
    setObjectName(QStringLiteral("purchasesCustomRange"));
    setProperty("variant", QStringLiteral("outlined"));
    setCursor(Qt::PointingHandCursor);
    setIcon(IconView::toIcon(AppIcons::schedule, 16, QColor(AppColors::muted)));
    // The text follows the provider, so a range picked here shows up through the same signal as
    // one set or cleared elsewhere.
    connect(&provider, &PurchasesProvider::changed, this, &PurchasesCustomRangeField::render);
    connect(this, &QPushButton::clicked, this, [this] { pick(); });
    render();
}

void PurchasesCustomRangeField::render()
{
    setText(customPeriodText(purchaseCustomRange(_provider), _translator));
    // Dark once a start is set, grey like a placeholder before.
    setStyleState(this, "placeholder", _provider.customFrom().isEmpty());
}

QCoro::Task<> PurchasesCustomRangeField::pick()
{
    // The range goes to the list even when the field went meanwhile, while the list is open.
    const QPointer<PurchasesProvider> provider(&_provider);
    // The members are read before the wait, while the field is certain to exist.
    const std::optional<DateRange> initial = purchaseCustomRange(_provider);
    const std::optional<DateRange> picked =
        co_await showAppDateRangePicker(_translator, _clock, this, initial);
    // From here on only locals are used, because the field may have been deleted during the wait.
    // The pointer turns null if the provider went too, and an empty result leaves the custom dates
    // as they were.
    if (!provider || !picked)
        co_return;
    // Both days go back as ISO texts, the form that purchaseCustomRange() reads them in.
    provider->setCustomRange(picked->start.toString(Qt::ISODate),
                             picked->end.toString(Qt::ISODate));
}

} // namespace corvanta
