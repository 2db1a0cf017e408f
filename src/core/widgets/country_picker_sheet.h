#pragma once

#include "core/widgets/picker_sheet_frame.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class Translator;

// The flag of a two-letter country code as two regional-indicator symbols; "🌍" for any other
// code.
QString flagEmoji(const QString &countryCode);

// What stands for a country in a badge: its flag where a font can draw flags, else its code.
QString countryBadgeText(const QString &countryCode);

// Picks a country of the market table by its English name, with a search by name.
class CountryPickerSheet : public PickerSheet
{
    Q_OBJECT

public:
    CountryPickerSheet(const Translator &translator, const QString &selectedCountry,
                       QWidget *parent = nullptr);

    // Opens the picker as a sheet over the window of `context`: the English name of the picked
    // country, or nothing when it was dismissed.
    static QCoro::Task<std::optional<QString>> pick(QWidget *context, const Translator &translator,
                                                    QString selectedCountry);

private:
    void showRows(const QString &needle) override;

    QString _selectedCountry;
};

} // namespace corvanta
