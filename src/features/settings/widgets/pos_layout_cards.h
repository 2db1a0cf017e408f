#pragma once

#include "core/widgets/settings_kit.h"

namespace corvanta {

class PosLayoutPrefs;
class TapCard;
class Translator;

// The layout choices of one card, two to a row when the card is at least 420 wide inside.
class LayoutChoices : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTwoColumnsFrom = 420;

    explicit LayoutChoices(QWidget *parent = nullptr);
    void addChoice(QWidget *choice);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int columns);

    QList<QWidget *> _choices;
    int _columns = 0;
};

// The till layout used on wide screens; the open till follows a choice at once.
class PosLayoutCard : public SettingsCard
{
    Q_OBJECT

public:
    enum class Kind { till, phone };

    PosLayoutCard(const Translator &translator, PosLayoutPrefs &prefs, Kind kind, bool wide,
                  QWidget *parent = nullptr);

private:
    void select(const QString &layout);
    void render();

    PosLayoutPrefs &_prefs;
    Kind _kind;
    QString _selected;
    QList<std::pair<QString, TapCard *>> _options;
};

} // namespace corvanta
