/*
 * Builds the row of period buttons and the text for a span of custom days. The constructor reads
 * the chosen period and custom days from the provider once, to decide which button is checked and
 * what the custom one says; nothing here listens to the provider, so a later change shows only on
 * a newly made toggle. Clicks go the other way: a fixed period is set straight on the provider,
 * while the custom button hands over to the caller's callback.
 */
#include "features/reports/widgets/period_toggle.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "features/reports/providers/reports_provider.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>

#include <algorithm>

namespace corvanta {

namespace {

// Two checks are needed: text can split into a year, a month and a day and still name no real
// date. The numbers of 30 February pass the first step and fail at isValid.
std::optional<QDate> dayOf(const QString &text)
{
    const auto parts = parseYmd(text);
    if (!parts)
        return std::nullopt;
    const QDate day(std::get<0>(*parts), std::get<1>(*parts), std::get<2>(*parts));
    return day.isValid() ? std::optional(day) : std::nullopt;
}

} // namespace

std::optional<QString> customRangeLabel(const QString &from, const QString &to)
{
    const std::optional<QDate> first = dayOf(from);
    const std::optional<QDate> last = dayOf(to);
    if (!first || !last)
        return std::nullopt;
    // The locale is fixed, so the month names follow neither the shop's language nor the system's.
    // The pattern leaves out the year: a range over New Year reads "Dec 28 - Jan 03".
    const QLocale english(QLocale::English);
    const QString pattern = QStringLiteral("MMM dd");
    return english.toString(*first, pattern) + QStringLiteral(" - ") +
           english.toString(*last, pattern);
}

ReportPeriodToggle::ReportPeriodToggle(const Translator &translator, ReportsProvider &provider,
                                       bool expand, std::function<void()> onPickCustom,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportPeriodToggle"));
    setProperty("periodToggle", true);
    // A plain QWidget subclass does not paint a stylesheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    const std::pair<const char *, const char *> options[] = {{"today", "reports.today"},
                                                             {"week", "reports.thisWeek"},
                                                             {"month", "reports.thisMonth"},
                                                             {"custom", "common.custom"}};
    for (const auto &[key, labelKey] : options) {
        const QString name = QLatin1String(key);
        const bool custom = name == u"custom";
        const QString ownLabel = translator.tr(QLatin1String(labelKey));
        QString label = ownLabel;
        // Days that do not read as dates leave the button with its ordinary translated label.
        if (custom && provider.period() == u"custom") {
            if (const auto days = customRangeLabel(provider.customFrom(), provider.customTo()))
                label = *days;
        }
        auto *button = new QPushButton(label.toUpper());
        button->setObjectName(QStringLiteral("reportPeriod_") + name);
        button->setProperty("periodButton", true);
        button->setCheckable(true);
        button->setChecked(provider.period() == name);
        button->setCursor(Qt::PointingHandCursor);
        if (custom) {
            const QColor ink(provider.period() == name ? AppColors::onPrimary : AppColors::muted);
            button->setIcon(IconView::toIcon(AppIcons::schedule, 16, ink));
            // The icon after the label.
            button->setLayoutDirection(layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft
                                                                            : Qt::LeftToRight);
        }
        if (custom) {
            // The click has already flipped the checkable button, though no custom days are chosen
            // yet. Its state is put back from the provider first, so leaving the picker without a
            // choice does not leave the wrong button checked.
            connect(button, &QPushButton::clicked, this, [button, onPickCustom, &provider] {
                button->setChecked(provider.period() == u"custom");
                onPickCustom();
            });
        } else {
            connect(button, &QPushButton::clicked, &provider,
                    [&provider, name] { provider.setPeriod(name); });
        }
        // Ignored takes the size hint out of the reckoning, so the widths follow the shares alone.
        // A share is the label's length, at least 5, plus 2, and 3 more for the custom button's
        // icon: a five-letter label gets 7, a six-letter custom label 11. Counting ownLabel keeps
        // the shares the same when the custom button shows days. Without `expand` the share stays
        // 0.
        int share = 0;
        if (expand) {
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            share = std::max(int(ownLabel.size()), 5) + 2 + (custom ? 3 : 0);
        }
        row->addWidget(button, share);
    }
}

} // namespace corvanta
