/*
 * Maps the colour names of expense categories to fixed sets of shades, draws the category dot as a
 * widget or an icon, and chooses the labels for categories and payment methods. One table feeds
 * both the list of names and the style lookup, so a colour added there reaches both. The labels
 * prefer a translation and fall back to the stored text.
 */
#include "core/theme/category_styles.h"

#include "core/i18n/translator.h"

#include <QPainter>
#include <QPixmap>

#include <utility>

namespace corvanta {

namespace {

struct PaletteEntry
{
    QString name;
    CategoryColorStyle style;
};

// Six arguments of one type, so the compiler cannot notice a swap; the order is that of the
// CategoryColorStyle fields. QColor ignores the alpha byte of a QRgb, so the shades are opaque.
CategoryColorStyle shades(QRgb dot, QRgb tint, QRgb tintStrong, QRgb ink, QRgb icon, QRgb border)
{
    return {QColor(dot), QColor(tint), QColor(tintStrong),
            QColor(ink), QColor(icon), QColor(border)};
}

// The first entry is the fallback of categoryColorStyle() and the order is what
// categoryColorNames() returns, so new colours belong after "slate".
const QList<PaletteEntry> &palette()
{
    static const QList<PaletteEntry> entries{
        {QStringLiteral("slate"),
         shades(0x64748B, 0xF8FAFC, 0xF1F5F9, 0x334155, 0x475569, 0xE2E8F0)},
        {QStringLiteral("amber"),
         shades(0xF59E0B, 0xFFFBEB, 0xFEF3C7, 0x92400E, 0xD97706, 0xFDE68A)},
        {QStringLiteral("sky"), shades(0x0EA5E9, 0xF0F9FF, 0xE0F2FE, 0x075985, 0x0284C7, 0xBAE6FD)},
        {QStringLiteral("violet"),
         shades(0x8B5CF6, 0xF5F3FF, 0xEDE9FE, 0x5B21B6, 0x7C3AED, 0xDDD6FE)},
        {QStringLiteral("emerald"),
         shades(0x10B981, 0xECFDF5, 0xD1FAE5, 0x065F46, 0x059669, 0xA7F3D0)},
        {QStringLiteral("orange"),
         shades(0xF97316, 0xFFF7ED, 0xFFEDD5, 0x9A3412, 0xEA580C, 0xFED7AA)},
        {QStringLiteral("rose"),
         shades(0xF43F5E, 0xFFF1F2, 0xFFE4E6, 0x9F1239, 0xE11D48, 0xFECDD3)},
        {QStringLiteral("indigo"),
         shades(0x6366F1, 0xEEF2FF, 0xE0E7FF, 0x3730A3, 0x4F46E5, 0xC7D2FE)},
        {QStringLiteral("lime"),
         shades(0x84CC16, 0xF7FEE7, 0xECFCCB, 0x3F6212, 0x65A30D, 0xD9F99D)},
        {QStringLiteral("fuchsia"),
         shades(0xD946EF, 0xFDF4FF, 0xFAE8FF, 0x86198F, 0xC026D3, 0xF5D0FE)},
        {QStringLiteral("teal"),
         shades(0x14B8A6, 0xF0FDFA, 0xCCFBF1, 0x115E59, 0x0D9488, 0x99F6E4)},
        {QStringLiteral("cyan"),
         shades(0x06B6D4, 0xECFEFF, 0xCFFAFE, 0x155E75, 0x0891B2, 0xA5F3FC)},
    };
    return entries;
}

} // namespace

const QStringList &categoryColorNames()
{
    // Filled once, on the first call, and then shared, which is why a reference can be returned.
    static const QStringList names = [] {
        QStringList list;
        for (const PaletteEntry &entry : palette())
            list.append(entry.name);
        return list;
    }();
    return names;
}

CategoryColorStyle categoryColorStyle(const std::optional<QString> &colorName)
{
    if (colorName) {
        for (const PaletteEntry &entry : palette()) {
            if (entry.name == *colorName)
                return entry.style;
        }
    }
    // Reached without a name and for an unknown one: "Sky" does not equal "sky" and ends up here.
    return palette().first().style;
}

CategoryDot::CategoryDot(const QString &colorName, int diameter, QWidget *parent)
    : QWidget(parent)
    , _color(categoryColorStyle(colorName).dot)
{
    setFixedSize(diameter, diameter);
}

void CategoryDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_color);
    painter.drawEllipse(rect());
}

QIcon categoryDotIcon(const QString &colorName, int diameter)
{
    // Two pixels for each unit of size keep the dot smooth on dense screens: a diameter of 12 is
    // painted on 24 by 24 pixels and still shown as 12.
    constexpr int kScale = 2;
    QPixmap pixmap(diameter * kScale, diameter * kScale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(categoryColorStyle(colorName).dot);
    painter.drawEllipse(pixmap.rect());
    // Painting has to end before the pixmap is altered and copied into the icon.
    painter.end();
    // Set only after drawing, so the ellipse above is measured in real pixels; set earlier, the
    // painter would double its coordinates and the dot would run off the pixmap.
    pixmap.setDevicePixelRatio(kScale);
    return QIcon(pixmap);
}

QString categoryDisplayName(const Translator &translator, const std::optional<QString> &name,
                            const std::optional<QString> &slug)
{
    if (!name)
        return QString(QChar(0x2014));
    // Without a slug there is no key to look up.
    if (!slug)
        return *name;
    const QString key = QStringLiteral("category.") + *slug;
    return translator.trExists(key) ? translator.tr(key) : *name;
}

QString expensePaymentLabel(const Translator &translator, const QString &method)
{
    // Matched in capitals only and given its own key; other methods are lower-cased into a
    // "payment." key, so "CASH" looks up "payment.cash".
    if (method == QStringLiteral("SPLIT"))
        return translator.tr(QStringLiteral("expenses.split"));
    const QString key = QStringLiteral("payment.") + method.toLower();
    const QString text = translator.tr(key);
    // A result equal to the key is taken as a missing translation, and the method is shown as
    // stored.
    return text == key ? method : text;
}

} // namespace corvanta
