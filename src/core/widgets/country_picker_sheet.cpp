/*
 * Lists the markets with a search by name and gives back the English name of the one chosen.
 * pick() puts the picker in a modal sheet and leaves the waiting to pickIn, while a click on a row
 * emits selected with that market's name. showRows builds the rows afresh for a search text; the
 * constructor calls it once with an empty one, which lets every market through.
 */
#include "core/widgets/country_picker_sheet.h"

#include "core/i18n/translator.h"
#include "core/shop/markets.h"
#include "core/theme/app_icons.h"
#include "core/widgets/modal_sheet.h"

#include <QFontDatabase>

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
    // For "BD", B is 66 and becomes 127463 (U+1F1E7), D is 68 and becomes 127465 (U+1F1E9); the
    // pair is drawn as one flag.
    const char32_t symbols[] = {code.at(0).unicode() + kRegionalIndicatorOffset,
                                code.at(1).unicode() + kRegionalIndicatorOffset};
    return QString::fromUcs4(symbols, 2);
}

QString countryBadgeText(const QString &countryCode)
{
    // Flags are pictures in a colour emoji font; without one they would show as empty boxes.
    static const bool canDrawFlags = [] {
        // Runs on the first call only, as the static keeps the result; a font added later is not
        // noticed.
        const QStringList families = QFontDatabase::families();
        return std::any_of(families.begin(), families.end(), [](const QString &family) {
            return family.contains(QLatin1String("Emoji"), Qt::CaseInsensitive);
        });
    }();
    return canDrawFlags ? flagEmoji(countryCode) : countryCode.toUpper();
}

CountryPickerSheet::CountryPickerSheet(const Translator &translator, const QString &selectedCountry,
                                       QWidget *parent)
    : PickerSheet(translator, translator.tr(QStringLiteral("auth.country")),
                  translator.tr(QStringLiteral("Search...")), parent)
    , _selectedCountry(selectedCountry)
{
    setObjectName(QStringLiteral("countryPickerSheet"));
    // During construction this virtual call reaches this class's own showRows.
    showRows(QString());
}

QCoro::Task<std::optional<QString>>
CountryPickerSheet::pick(QWidget *context, const Translator &translator, QString selectedCountry)
{
    auto *sheet = new ModalSheet(context, {.sheetMaxHeight = 0.5});
    auto *picker = new CountryPickerSheet(translator, selectedCountry);
    return pickIn(sheet, picker);
}

void CountryPickerSheet::showRows(const QString &needle)
{
    frame()->clearRows();
    bool any = false;
    for (const Market &market : kMarketsInDisplayOrder()) {
        // Only the market's name is lowered here, so the needle must already be in lower case to
        // match.
        if (!needle.isEmpty() && !market.name.toLower().contains(needle))
            continue;
        auto *row = new PickerRow({.text = countryBadgeText(market.code)}, market.name, QString(),
                                  market.name == _selectedCountry);
        row->setObjectName(QStringLiteral("country_") + market.code);
        connect(row, &PickerRow::clicked, this,
                [this, name = market.name] { Q_EMIT selected(name); });
        frame()->addRow(row);
        any = true;
    }
    if (!any)
        frame()->addEmptyNotice(AppIcons::search, QStringLiteral("No country found"));
}

} // namespace corvanta
