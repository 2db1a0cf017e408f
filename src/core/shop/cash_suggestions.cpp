#include "core/shop/cash_suggestions.h"

#include "core/shop/markets.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace corvanta {

namespace {

constexpr int kMaxNotes = 4;
constexpr qsizetype kMaxCashSuggestions = 6;

// Amounts are in thousandths of a currency unit so that coins below one unit add up exactly.
struct Combinations
{
    const std::vector<qint64> &notes;
    qint64 base;
    qint64 rest;
    std::set<qint64> &found;

    // Adds notes of the same or a larger value until the rest is reached; the combination counts
    // when it overshoots by less than its first, smallest note.
    void walk(size_t index, qint64 sum, int count, qint64 first) const
    {
        if (sum >= rest) {
            if (sum - rest < first)
                found.insert(base + sum);
            return;
        }
        if (count == kMaxNotes)
            return;
        for (size_t next = index; next < notes.size(); ++next)
            walk(next, sum + notes[next], count + 1, first);
    }
};

} // namespace

const QList<double> &denominationsFor(const std::optional<QString> &country)
{
    return marketFor(country).cashNotes;
}

QList<double> cashSuggestions(const std::optional<QString> &country, double total)
{
    if (!std::isfinite(total) || total <= 0)
        return {};
    std::vector<qint64> notes;
    for (const double note : denominationsFor(country)) {
        const qint64 thousandths = std::llround(note * 1000);
        if (thousandths > 0)
            notes.push_back(thousandths);
    }
    if (notes.empty())
        return {};
    std::sort(notes.begin(), notes.end());

    const qint64 amount = std::llround(total * 1000);
    const qint64 largest = notes.back();
    // Largest notes that certainly go into the payment; only the rest is made up of notes.
    const qint64 base = largest * std::max<qint64>(0, amount / largest - 1);
    std::set<qint64> found = {amount};
    const Combinations combinations{notes, base, amount - base, found};
    for (size_t first = 0; first < notes.size(); ++first)
        combinations.walk(first, notes[first], 1, notes[first]);

    QList<double> suggestions;
    for (const qint64 value : found) {
        if (suggestions.size() == kMaxCashSuggestions)
            break;
        suggestions.append(double(value) / 1000);
    }
    return suggestions;
}

} // namespace corvanta
