#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class PickerSheetFrame;
class Translator;

// The flag of a two-letter country code as two regional-indicator symbols; "🌍" for any other
// code.
QString flagEmoji(const QString &countryCode);

// What stands for a country in a badge: its flag where a font can draw flags, else its code.
QString countryBadgeText(const QString &countryCode);

// Picks a country of the market table by its English name, with a search by name. It tells its
// owner the pick and leaves closing to it.
class CountryPickerSheet : public QWidget
{
    Q_OBJECT

public:
    CountryPickerSheet(const Translator &translator, const QString &selectedCountry,
                       QWidget *parent = nullptr);

    // Opens the picker as a sheet over the window of `context`: the English name of the picked
    // country, or nothing when it was dismissed.
    static QCoro::Task<std::optional<QString>> pick(QWidget *context, const Translator &translator,
                                                    QString selectedCountry);

    PickerSheetFrame *frame() const { return _frame; }

Q_SIGNALS:
    void selected(const QString &countryName);

private:
    void showMarkets(const QString &needle);

    QString _selectedCountry;
    PickerSheetFrame *_frame;
};

} // namespace corvanta
