/*
 * Registers the bundled font files with Qt and builds the fonts that name their families.
 * Registration goes through one cache keyed by path, so a file is handed to Qt once however often
 * it is asked for. The interface faces have to be loaded before text or icon fonts can resolve to
 * them, while the monospace faces are loaded when a monospace font is first built.
 */
#include "core/theme/app_fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace corvanta::AppFonts {

namespace {

const QString kTextFamily = QStringLiteral("Open Sans");
const QString kHeadingFamily = QStringLiteral("Poppins");
const QString kMonoFamily = QStringLiteral("Roboto Mono");

// Fallbacks in the order the text family misses them; the same faces serve PDF documents.
const QStringList kScriptFamilies = {QStringLiteral("Noto Sans Bengali"),
                                     QStringLiteral("Noto Sans Devanagari"),
                                     QStringLiteral("Noto Naskh Arabic")};

// The Roboto Mono files are absent here because monoFont() loads them itself.
const QStringList kInterfaceFontFiles = {
    QStringLiteral(":/fonts/OpenSans-Regular.ttf"),
    QStringLiteral(":/fonts/OpenSans-Semibold.ttf"),
    QStringLiteral(":/fonts/OpenSans-Bold.ttf"),
    QStringLiteral(":/fonts/OpenSans-ExtraBold.ttf"),
    QStringLiteral(":/fonts/Poppins-SemiBold.ttf"),
    QStringLiteral(":/fonts/Poppins-Bold.ttf"),
    QStringLiteral(":/fonts/Poppins-ExtraBold.ttf"),
    QStringLiteral(":/fonts/NotoSansBengali-Regular.ttf"),
    QStringLiteral(":/fonts/NotoSansBengali-Bold.ttf"),
    QStringLiteral(":/fonts/NotoSansDevanagari-Regular.ttf"),
    QStringLiteral(":/fonts/NotoSansDevanagari-Bold.ttf"),
    QStringLiteral(":/fonts/NotoNaskhArabic-Regular.ttf"),
    QStringLiteral(":/fonts/NotoNaskhArabic-Bold.ttf"),
    QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"),
};

} // namespace

std::optional<QStringList> load(const QString &path)
{
    // Failures are cached too: a path that gave no font keeps answering nullopt and is not tried
    // again while the program runs.
    static QHash<QString, std::optional<QStringList>> loaded;
    if (const auto found = loaded.constFind(path); found != loaded.constEnd())
        return *found;
    const int id = QFontDatabase::addApplicationFont(path);
    std::optional<QStringList> families;
    if (id >= 0)
        families = QFontDatabase::applicationFontFamilies(id);
    loaded.insert(path, families);
    return families;
}

bool loadInterfaceFonts()
{
    bool all = true;
    // load() stands left of && so that it runs for the remaining files even after one has failed;
    // swapped, the first failure would skip them.
    for (const QString &path : kInterfaceFontFiles)
        all = load(path).has_value() && all;
    return all;
}

QStringList textFamilies()
{
    return QStringList{kTextFamily} + kScriptFamilies;
}

QStringList headingFamilies()
{
    return QStringList{kHeadingFamily} + kScriptFamilies;
}

QString iconFamily()
{
    // Has to match the family name inside MaterialIcons-Regular.ttf, since Qt finds the loaded
    // face by that name.
    return QStringLiteral("Material Icons");
}

const QStringList &monoFontFiles()
{
    static const QStringList files = {QStringLiteral(":/fonts/RobotoMono-Regular.ttf"),
                                      QStringLiteral(":/fonts/RobotoMono-Bold.ttf")};
    return files;
}

QFont textFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(textFamilies());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont monoFont(int pixelSize)
{
    // After the first call these are mere cache lookups. The result is ignored: if a file fails,
    // Qt falls back to another family.
    for (const QString &path : monoFontFiles())
        load(path);
    QFont font;
    font.setFamilies(QStringList{kMonoFamily} + kScriptFamilies);
    font.setPixelSize(pixelSize);
    return font;
}

QFont iconFont(int pixelSize)
{
    QFont font(iconFamily());
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace corvanta::AppFonts
