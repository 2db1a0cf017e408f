/*
 * Holds the shortcuts as one list of rows and answers by id, by section, or for a key event. The
 * list and the hash by id are each built on first use, the hash from the list, and stay unchanged
 * after that. matchesShortcut() goes from the id to its key text through shortcutSpec() and leaves
 * the comparison to matchesKeys(). Nothing here settles which of two shortcuts with the same keys
 * wins; that depends on which id the caller asks about.
 */
#include "core/keyboard/shortcut_table.h"

#include "core/keyboard/key_matcher.h"

#include <stdexcept>

namespace corvanta {

namespace {

// The texts are read as Latin-1, so characters outside it cannot be used in the table.
ShortcutSpec row(const char *id, const char *keys, const char *section, const char *platform)
{
    return {QString::fromLatin1(id), QString::fromLatin1(keys), QString::fromLatin1(section),
            QString::fromLatin1(platform)};
}

// An id must be unique across all sections, because the hash keeps one row per id. The help sheet
// builds the label's translation key from "shortcuts." plus the id, and shows only the sections it
// lists itself. Keys may repeat: "escape" stands in "global", "posSearch", "posCart" and
// "payment", each time under another id.
QList<ShortcutSpec> buildShortcutTable()
{
    return {
        row("palette", "mod+k", "global", "both"),
        row("help", "mod+/ | ?", "global", "both"),
        row("search", "/", "global", "both"),
        row("new", "alt+n", "global", "both"),
        row("save", "mod+s", "global", "both"),
        row("submit", "mod+enter", "global", "both"),
        row("print", "mod+p", "global", "both"),
        row("close", "escape", "global", "both"),
        row("back", "alt+arrowleft", "global", "desktop"),
        row("refresh", "f5", "global", "desktop"),
        row("navHome", "g h", "nav", "both"),
        row("navPos", "g p", "nav", "both"),
        row("navSales", "g s", "nav", "both"),
        row("navCustomers", "g c", "nav", "both"),
        row("navProducts", "g o", "nav", "both"),
        row("navInventory", "g i", "nav", "both"),
        row("navPurchases", "g u", "nav", "both"),
        row("navExpenses", "g e", "nav", "both"),
        row("navReports", "g r", "nav", "both"),
        row("navActivity", "g a", "nav", "both"),
        row("navSettings", "g t", "nav", "both"),
        row("focusSearch", "f4", "posSearch", "both"),
        row("resultMove", "arrowup | arrowdown", "posSearch", "both"),
        row("addResult", "enter", "posSearch", "both"),
        row("multiplier", "digits *", "posSearch", "both"),
        row("clearSearch", "escape", "posSearch", "both"),
        row("toCart", "mod+arrowdown | tab", "posSearch", "both"),
        row("lineMove", "arrowup | arrowdown", "posCart", "both"),
        row("lineEnds", "home | end", "posCart", "both"),
        row("qtyUp", "+", "posCart", "both"),
        row("qtyDown", "-", "posCart", "both"),
        row("qtySet", "digits enter", "posCart", "both"),
        row("qtyEdit", "enter", "posCart", "both"),
        row("lineRemove", "delete | backspace", "posCart", "both"),
        row("toSearch", "escape | f4", "posCart", "both"),
        row("tender1", "f1", "posActions", "both"),
        row("tender2", "f2", "posActions", "both"),
        row("tender3", "f3", "posActions", "both"),
        row("pay", "mod+enter", "posActions", "both"),
        row("cart1", "alt+1", "posActions", "both"),
        row("cart2", "alt+2", "posActions", "both"),
        row("cart3", "alt+3", "posActions", "both"),
        row("newCart", "alt+n", "posActions", "both"),
        row("quickSale", "alt+q", "posActions", "both"),
        row("quickExpense", "alt+x", "posActions", "both"),
        row("receive", "alt+r", "posActions", "both"),
        row("discount", "alt+i", "posActions", "both"),
        row("discountMode", "alt+shift+i", "posActions", "both"),
        row("customer", "alt+c", "posActions", "both"),
        row("dayClose", "mod+shift+d", "posActions", "both"),
        row("clearCart", "mod+shift+backspace", "posActions", "both"),
        row("exactCash", "f1", "payment", "both"),
        row("payTender2", "f2", "payment", "both"),
        row("payTender3", "f3", "payment", "both"),
        row("amount", "digits", "payment", "both"),
        row("complete", "enter", "payment", "both"),
        row("payCustomer", "alt+c", "payment", "both"),
        row("stepBack", "escape", "payment", "both"),
        row("newSale", "enter", "payment", "both"),
        row("receiptPrint", "mod+p", "payment", "both"),
        row("rowMove", "arrowup | arrowdown", "lists", "both"),
        row("rowOpen", "enter", "lists", "both"),
        row("periodPrev", "[", "lists", "both"),
        row("periodNext", "]", "lists", "both"),
    };
}

} // namespace

const QList<ShortcutSpec> &shortcutTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<ShortcutSpec> table = buildShortcutTable();
    return table;
}

const QHash<QString, ShortcutSpec> &shortcutsById()
{
    static const QHash<QString, ShortcutSpec> byId = [] {
        QHash<QString, ShortcutSpec> map;
        // Of two rows with the same id the later one would replace the earlier here, while the
        // list would still hold both.
        for (const ShortcutSpec &spec : shortcutTable())
            map.insert(spec.id, spec);
        return map;
    }();
    return byId;
}

const ShortcutSpec &shortcutSpec(const QString &id)
{
    const auto found = shortcutsById().constFind(id);
    // Throwing makes a mistyped id show up at its first use, rather than as a key that silently
    // never matches.
    if (found == shortcutsById().constEnd())
        throw std::invalid_argument("unknown shortcut: " + id.toStdString());
    return *found;
}

QString shortcutKeys(const QString &id)
{
    return shortcutSpec(id).keys;
}

// Reads the list and not the hash, because a QHash keeps no order.
QList<ShortcutSpec> shortcutsIn(const QString &section)
{
    QList<ShortcutSpec> rows;
    for (const ShortcutSpec &spec : shortcutTable()) {
        if (spec.section == section)
            rows.append(spec);
    }
    return rows;
}

// An id that the table lacks throws here instead of giving false. An id whose keys are a sequence,
// such as "navHome" with "g h", gives false for every event.
bool matchesShortcut(const QKeyEvent &event, const char *id)
{
    return matchesKeys(event, shortcutKeys(QString::fromLatin1(id)));
}

} // namespace corvanta
