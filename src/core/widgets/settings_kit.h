#pragma once

#include "core/widgets/settings_cards.h"

#include <QColor>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace corvanta {

class ElidingButton;
class Translator;

// The titled card of the settings pages: icon box, title and description, an optional element at
// the end of the header, then the body and a footnote in small grey letters.
class SettingsCard : public SettingsSurface
{
    Q_OBJECT

public:
    SettingsCard(bool wide, char16_t icon, QColor accent, const QString &title,
                 const QString &description = {}, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &description);
    void setTrailing(QWidget *trailing);
    // The body goes between the header and the footnote.
    QVBoxLayout *body() const { return _body; }
    // Hidden while empty.
    void setFootnote(const QString &footnote);

private:
    QLabel *_title;
    QLabel *_description;
    QHBoxLayout *_header;
    QVBoxLayout *_body;
    QLabel *_footnote;
};

// One choice of a segmented control.
struct SettingsSegmentedOption
{
    QString label;
    std::optional<char16_t> icon;
    QColor colour;
    QString objectName;
};

// A choice among options drawn as equal-width buttons, in rows of `columns` when fewer than the
// options (the last row filled up with empty cells), else one row. It keeps no selection of its
// own: a tap only reports the index, and the owner marks the selection.
class SettingsSegmented : public QWidget
{
    Q_OBJECT

public:
    SettingsSegmented(QList<SettingsSegmentedOption> options, std::optional<int> columns = {},
                      bool compact = false, QWidget *parent = nullptr);

    // -1 marks none.
    void setSelected(int index);
    void setOptionsEnabled(bool enabled);

Q_SIGNALS:
    void tapped(int index);

private:
    QList<SettingsSegmentedOption> _options;
    QList<ElidingButton *> _buttons;
    int _selected = -1;
};

// The save button of the editable cards: "common.save", or a spinner while busy; it acts only
// when enabled and not busy.
class SettingsSaveButton : public QPushButton
{
    Q_OBJECT

public:
    explicit SettingsSaveButton(const Translator &translator, QWidget *parent = nullptr);

    void setState(bool enabled, bool busy);
    bool isBusy() const { return _busy; }

private:
    QString _label;
    bool _busy = false;
};

// A card tapped as a whole that leads elsewhere, with a chevron toward the end of the line.
QWidget *settingsLinkCard(char16_t icon, QColor accent, const QString &title,
                          const QString &description, std::function<void()> onTap);

// Children one under the other, under an optional caption in small grey capitals.
QWidget *settingsGroup(const QString &caption, const QList<QWidget *> &children, int spacing = 12);

// The look of the text fields inside settings cards.
void styleSettingsField(QLineEdit *field);
// A short unit ("%") shown inside the field at its end.
void addFieldSuffix(QLineEdit *field, const QString &suffix);

} // namespace corvanta
