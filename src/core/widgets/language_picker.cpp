/*
 * A button showing the current language, which opens a popup menu to choose another. Each opening
 * builds a fresh menu and closing it destroys it, so the rows need no updating when the language
 * changes. A chosen row goes through select() to the translator, whose languageChanged signal
 * leads back to refresh() for the button's label. The picker itself keeps no copy of the language.
 */
#include "core/widgets/language_picker.h"

#include "core/i18n/language_options.h"
#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/popup_placement.h"
#include "core/widgets/start_alignment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kTriggerHeight = 36;
constexpr int kLanguageBadgeSide = 32;

// Lets the mouse through to the button beneath. Without this, labels lying on a button could take
// the hover and clicks meant for it.
QLabel *passive(QLabel *label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel *textLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = passive(new QLabel(text, parent));
    label->setObjectName(objectName);
    return label;
}

// A row of the menu: the short label on a badge, the native name over the English name, and a
// check mark when the language is the current one.
QPushButton *menuItem(const LanguageOption &option, bool selected, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("languageOption_") + option.code);
    // A dynamic property, which a style sheet can select on. It is set once, as the row lives only
    // as long as its menu.
    row->setProperty("selected", selected);
    row->setFixedWidth(LanguagePicker::kMenuWidth);
    row->setFixedHeight(52);

    auto *badge = textLabel(QStringLiteral("languageBadge"), option.shortLabel, row);
    badge->setProperty("selected", selected);
    badge->setFixedSize(kLanguageBadgeSide, kLanguageBadgeSide);
    badge->setAlignment(Qt::AlignCenter);

    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    for (QLabel *name :
         {textLabel(QStringLiteral("languageNativeName"), option.nativeName, row),
          textLabel(QStringLiteral("languageEnglishName"), option.englishName, row)}) {
        // The direction is read from the menu, the parent that the row is being built for.
        alignToStart(name, parent->layoutDirection());
        names->addWidget(name);
    }

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(12);
    layout->addWidget(badge);
    layout->addLayout(names, 1);
    if (selected) {
        auto *check = new IconView(AppIcons::check, 18, QColor(AppColors::primary), row);
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(check);
    }
    return row;
}

} // namespace

LanguagePicker::LanguagePicker(Translator &translator, QWidget *parent)
    : QPushButton(parent)
    , _translator(translator)
    , _label(textLabel(QStringLiteral("languagePickerLabel"), QString(), this))
    , _chevron(new IconView(AppIcons::expandMore, 18, this))
{
    // The button has no text or icon of its own; its child widgets in the layout below make up its
    // face, all passing the mouse through.
    setObjectName(QStringLiteral("languagePicker"));
    setFixedHeight(kTriggerHeight);
    setCursor(Qt::PointingHandCursor);
    auto *tile = new IconView(AppIcons::language, 16, QColor(AppColors::primary), this);
    QColor tint(AppColors::primary);
    tint.setAlphaF(0.1f);
    tile->setBadge({tint, 24, 6});
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    _chevron->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 8, 0);
    layout->setSpacing(6);
    layout->addWidget(tile);
    layout->addWidget(_label);
    layout->addWidget(_chevron);

    connect(this, &QPushButton::clicked, this, &LanguagePicker::toggleMenu);
    connect(_translator.notifier(), &TranslatorNotifier::languageChanged, this,
            &LanguagePicker::refresh);
    // The label was created empty, so this first call fills it.
    refresh();
}

LanguagePicker::~LanguagePicker()
{
    // Deleted here, while the chevron still exists, because the menu's destroyed signal sets the
    // chevron's glyph. Left to the base class, the menu could go after the chevron.
    delete _menu;
}

QSize LanguagePicker::sizeHint() const
{
    // QPushButton would measure its own text and icon, which are not used here, so the width comes
    // from the layout of the child widgets.
    return {layout()->sizeHint().width(), kTriggerHeight};
}

void LanguagePicker::toggleMenu()
{
    if (isMenuOpen())
        _menu->close();
    else
        openMenu();
}

void LanguagePicker::openMenu()
{
    // Brought to its canonical form so that it can be compared with the codes of the options.
    const QString current = canonicalLanguageCode(_translator.language());
    // The popup flag makes the frame a window of its own that closes on a click outside, while the
    // picker stays its parent and owner.
    auto *menu = new QFrame(this, Qt::Popup);
    menu->setObjectName(QStringLiteral("languageMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    auto *caption = new QLabel(_translator.tr(QStringLiteral("settings.language")).toUpper(), menu);
    caption->setObjectName(QStringLiteral("languageMenuCaption"));
    caption->setContentsMargins(16, 4, 16, 8);
    column->addWidget(caption);
    for (const LanguageOption &option : kLanguageOptions()) {
        QPushButton *row = menuItem(option, option.code == current, menu);
        // The code is copied into the lambda, since the loop's reference should not be relied on
        // when the click comes later. The click closes the menu that holds the row, which works
        // because Qt defers the deletion on close until the signal has been handled.
        connect(row, &QPushButton::clicked, this, [this, code = option.code] { select(code); });
        column->addWidget(row);
    }
    // Tied to the menu's end rather than to a click, so the chevron turns back however the menu
    // was closed: by a choice, by the button or by a click outside.
    connect(menu, &QObject::destroyed, this, [this] { _chevron->setGlyph(AppIcons::expandMore); });
    _menu = menu;
    _chevron->setGlyph(AppIcons::expandLess);
    menu->show();
    // Placed once shown, when the style sheet's border has given the menu its final size. The
    // picker ends its bar, so the menu opens from the picker's end edge toward the middle.
    menu->move(popupPosition(this, menu->size(), PopupEdge::end));
}

void LanguagePicker::select(const QString &code)
{
    if (_menu)
        _menu->close();
    // Choosing the current language only closes the menu and leaves the translator alone.
    if (code == canonicalLanguageCode(_translator.language()))
        return;
    _translator.setLanguage(code);
}

void LanguagePicker::refresh()
{
    _label->setText(languageOptionFor(_translator.language()).shortLabel);
    // Short labels differ in width, so the layout around the picker has to ask for its size hint
    // again.
    updateGeometry();
}

} // namespace corvanta
