#include "core/widgets/country_picker_sheet.h"

#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/utils/markets.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/picker_sheet_frame.h"

#include <QFontDatabase>
#include <QVBoxLayout>

#include <algorithm>

namespace corvanta {

namespace {

// The regional indicator "A" minus the letter "A".
constexpr char32_t kRegionalIndicatorOffset = 127397;

} // namespace

QString flagEmoji(const QString &countryCode)
{
    const QString code = countryCode.toUpper();
    if (code.size() != 2)
        return QStringLiteral("🌍");
    const char32_t symbols[] = {code.at(0).unicode() + kRegionalIndicatorOffset,
                                code.at(1).unicode() + kRegionalIndicatorOffset};
    return QString::fromUcs4(symbols, 2);
}

QString countryBadgeText(const QString &countryCode)
{
    // Flags are pictures in a colour emoji font; without one they would show as empty boxes.
    static const bool canDrawFlags = [] {
        const QStringList families = QFontDatabase::families();
        return std::any_of(families.begin(), families.end(), [](const QString &family) {
            return family.contains(QLatin1String("Emoji"), Qt::CaseInsensitive);
        });
    }();
    return canDrawFlags ? flagEmoji(countryCode) : countryCode.toUpper();
}

CountryPickerSheet::CountryPickerSheet(const Translator &translator, const QString &selectedCountry,
                                       QWidget *parent)
    : QWidget(parent)
    , _selectedCountry(selectedCountry)
    , _frame(new PickerSheetFrame(translator, translator.tr(QStringLiteral("auth.country")),
                                  translator.tr(QStringLiteral("Search...")), this))
{
    setObjectName(QStringLiteral("countryPickerSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);
    connect(_frame, &PickerSheetFrame::searchChanged, this, &CountryPickerSheet::showMarkets);
    showMarkets(QString());
}

QCoro::Task<std::optional<QString>>
CountryPickerSheet::pick(QWidget *context, const Translator &translator, QString selectedCountry)
{
    auto *sheet = new ModalSheet(context, {.sheetMaxHeight = 0.5});
    auto *picker = new CountryPickerSheet(translator, selectedCountry);
    connect(picker, &CountryPickerSheet::selected, sheet,
            [sheet](const QString &name) { sheet->closeWith(name); });
    sheet->setBody(picker);
    sheet->open();
    const QVariant value = co_await sheet->result();
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

void CountryPickerSheet::showMarkets(const QString &needle)
{
    _frame->clearRows();
    bool any = false;
    for (const Market &market : kMarketsInDisplayOrder()) {
        if (!needle.isEmpty() && !market.name.toLower().contains(needle))
            continue;
        auto *row = new PickerRow({.text = countryBadgeText(market.code)}, market.name, QString(),
                                  market.name == _selectedCountry);
        row->setObjectName(QStringLiteral("country_") + market.code);
        connect(row, &PickerRow::clicked, this,
                [this, name = market.name] { Q_EMIT selected(name); });
        _frame->addRow(row);
        any = true;
    }
    if (!any)
        _frame->addEmptyNotice(AppIcons::search, QStringLiteral("No country found"));
}

} // namespace corvanta
