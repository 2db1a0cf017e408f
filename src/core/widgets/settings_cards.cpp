/*
 * Builds the cards, rows and labels of the settings pages as ready-made widgets. The builder
 * functions return widgets without a parent, so the caller must put them into a layout or
 * otherwise take ownership. Current values are read once, when a widget is built; later changes go
 * through showRoles for a badge and showSoundChoice for the sound card. The language and sound
 * cards report taps by index, so the order of their options is part of how they work.
 */
#include "core/widgets/settings_cards.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/settings_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The light tint of an icon box and the stronger line around it, as shares of 255 of its colour.
constexpr int kIconBoxTintAlpha = 30;
constexpr int kIconBoxEdgeAlpha = 70;

// The languages in their own scripts, in the order the choices show.
const QList<std::pair<QString, QString>> &languageNames()
{
    // The position in this list is also the button index in languageCard, which builds its options
    // from it and maps a tap back through it. Being static, the list lets callers keep references
    // to its entries.
    static const QList<std::pair<QString, QString>> names{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("bn"), QStringLiteral("বাংলা")},
        {QStringLiteral("hi"), QStringLiteral("हिन्दी")},
        {QStringLiteral("ne"), QStringLiteral("नेपाली")},
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("ur"), QStringLiteral("اردو")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
    };
    return names;
}

} // namespace

// The layout is installed on the frame itself, so widgets added through column() become its
// children and are deleted with it.
SettingsSurface::SettingsSurface(bool wide, QWidget *parent)
    : QFrame(parent)
    , _column(new QVBoxLayout(this))
{
    setProperty("card", true);
    const int padding = wide ? 24 : 16;
    _column->setContentsMargins(padding, padding, padding, padding);
    _column->setSpacing(16);
}

QWidget *settingsCardTitle(const QString &title, const QString &description)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *heading = new ElidedLabel(title.toUpper(), 2);
    heading->setObjectName(QStringLiteral("settingsCardTitle"));
    heading->setProperty("textStyle", QStringLiteral("titleMedium"));
    column->addWidget(heading);
    // Without a description no second label is made, so the heading is not followed by an empty
    // line and its spacing.
    if (!description.isEmpty()) {
        auto *text = new ElidedLabel(description, 3);
        text->setProperty("muted", true);
        column->addWidget(text);
    }
    return box;
}

// Corner radius and icon scale with the box by integer division: a size of 40 gives a radius of 10
// and an icon of 20, and 42 gives 10 and 21.
QWidget *settingsIconBox(char16_t icon, QColor colour, int size)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("settingsIconBox"));
    box->setFixedSize(size, size);
    QColor tint = colour;
    tint.setAlpha(kIconBoxTintAlpha);
    QColor edge = colour;
    edge.setAlpha(kIconBoxEdgeAlpha);
    // HexArgb keeps the alpha in the colour text, so the tint's 30 is written as 1e at the front;
    // the default format would drop it and paint a solid box. The selector names the object so
    // that the border is not inherited by the icon inside.
    box->setStyleSheet(QStringLiteral("QFrame#settingsIconBox { background: %1; border: 1px solid "
                                      "%2; border-radius: %3px; }")
                           .arg(tint.name(QColor::HexArgb), edge.name(QColor::HexArgb))
                           .arg(size / 4));
    auto *centre = new QHBoxLayout(box);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(new IconView(icon, size / 2, colour), 0, Qt::AlignCenter);
    return box;
}

// The row's layout takes ownership of value. The divider flag is stored as a dynamic property,
// which a style sheet can select on.
QWidget *settingsInfoRow(const QString &label, QWidget *value, bool divider)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("settingsInfoRow"));
    row->setProperty("divider", divider);
    // Makes a plain QWidget paint its background through the style, so that style-sheet rules for
    // the row can show.
    row->setAttribute(Qt::WA_StyledBackground);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 12, 0, 12);
    auto *caption = new QLabel(label.toUpper());
    caption->setObjectName(QStringLiteral("settingsInfoLabel"));
    line->addWidget(caption);
    line->addStretch(1);
    line->addWidget(value);
    return row;
}

// A wire text of FLOOR_LEAD would look up "staff.floor_lead" and, if that key is missing, show
// "FLOOR LEAD". No role gives an empty string.
QString roleLabel(const Translator &translator, std::optional<Role> role)
{
    if (!role)
        return {};
    const QString wire = roleWire(*role);
    const QString key = QStringLiteral("staff.") + wire.toLower();
    // replace changes the string in place, so it works on a copy of the const wire text.
    return translator.trExists(key) ? translator.tr(key) : QString(wire).replace(u'_', u' ');
}

// An absent list and an empty one both give an empty string. Order and duplicates are kept as they
// come.
QString rolesLabel(const Translator &translator, const std::optional<QList<Role>> &roles)
{
    QStringList labels;
    for (Role role : roles.value_or(QList<Role>{}))
        labels.append(roleLabel(translator, role));
    return labels.join(QStringLiteral(" · "));
}

QLabel *roleBadge(const Translator &translator, const std::optional<QList<Role>> &roles)
{
    auto *badge = new QLabel;
    badge->setObjectName(QStringLiteral("roleBadge"));
    showRoles(badge, translator, roles);
    return badge;
}

// roleBadge fills its label through this function too, so a new badge and an updated one show the
// same text for the same roles.
void showRoles(QLabel *badge, const Translator &translator, const std::optional<QList<Role>> &roles)
{
    badge->setText(rolesLabel(translator, roles).toUpper());
}

// The translator is captured by reference in the tap handler and must outlive the card.
QWidget *languageCard(Translator &translator, bool wide)
{
    auto *card = new SettingsCard(wide, AppIcons::language, QColor(AppColors::primary),
                                  translator.tr(QStringLiteral("settings.languagePref")),
                                  translator.tr(QStringLiteral("settings.languagePrefDesc")));
    card->setObjectName(QStringLiteral("languageCard"));
    QList<SettingsSegmentedOption> options;
    // Stays at -1, which marks no button, when the current language is not in the list.
    int current = -1;
    for (const auto &[code, name] : languageNames()) {
        // The size is read before the append, so it equals the index this option is about to get.
        if (translator.language() == code)
            current = int(options.size());
        options.append(
            {name, std::nullopt, QColor(AppColors::primary), QStringLiteral("language_") + code});
    }
    // Three columns put the nine languages in three full rows.
    auto *choices = new SettingsSegmented(options, 3, true);
    choices->setSelected(current);
    QObject::connect(choices, &SettingsSegmented::tapped, card, [&translator](int index) {
        const QString &code = languageNames().at(index).first;
        // Tapping the language already in use does nothing, which avoids a needless switch.
        if (code != translator.language())
            translator.setLanguage(code);
    });
    card->body()->addWidget(choices);
    return card;
}

// onChanged must hold a callable, since an empty std::function throws when it is called. It runs
// on each tap, including one on the choice already marked.
QWidget *soundCard(const Translator &translator, bool wide, bool enabled,
                   std::function<void(bool)> onChanged)
{
    auto *card = new SettingsCard(wide, AppIcons::volumeUp, QColor(AppColors::primary),
                                  translator.tr(QStringLiteral("settings.soundPref")),
                                  translator.tr(QStringLiteral("settings.soundPrefDesc")));
    card->setObjectName(QStringLiteral("soundCard"));
    auto *onOff =
        new SettingsSegmented({{translator.tr(QStringLiteral("settings.on")), AppIcons::volumeUp,
                                QColor(AppColors::primary), QStringLiteral("soundOn")},
                               {translator.tr(QStringLiteral("settings.off")), AppIcons::volumeOff,
                                QColor(AppColors::error), QStringLiteral("soundOff")}});
    // On is option 0 and off is option 1. The tap handler below and showSoundChoice rely on the
    // same order, so the three must change together.
    onOff->setSelected(enabled ? 0 : 1);
    // The handler does not move the mark itself; the owner does that through showSoundChoice. With
    // the card as context, the connection ends when the card is destroyed.
    QObject::connect(onOff, &SettingsSegmented::tapped, card,
                     [onChanged](int index) { onChanged(index == 0); });
    card->body()->addWidget(onOff);
    return card;
}

void showSoundChoice(QWidget *soundCard, bool enabled)
{
    // Finds the control by its type, so the widget passed in must contain a SettingsSegmented, as
    // a card from soundCard does. Calling setSelected directly does not run the tap handler here,
    // so onChanged is not called back by it.
    soundCard->findChild<SettingsSegmented *>()->setSelected(enabled ? 0 : 1);
}

QWidget *settingsCopyright(const Translator &translator, int year)
{
    // The year is inserted as plain digits without group separators, so 2031 reads "2031".
    // Upper-casing comes last and covers the whole filled-in sentence.
    auto *line = new QLabel(translator
                                .trParams(QStringLiteral("settings.copyright"),
                                          {{QStringLiteral("year"), QString::number(year)}})
                                .toUpper());
    line->setObjectName(QStringLiteral("settingsCopyright"));
    line->setAlignment(Qt::AlignCenter);
    line->setContentsMargins(0, 32, 0, 0);
    return line;
}

} // namespace corvanta
