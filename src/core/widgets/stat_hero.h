#pragma once

#include "core/widgets/tap_card.h"

#include <QList>
#include <QString>

#include <functional>

namespace corvanta {

// A secondary figure on a hero card.
struct StatChip
{
    char16_t icon = 0;
    QString label;
    QString value;
};

// The headline figure of a summary screen on a blue-to-violet card, with chips of secondary
// figures.
class StatHero : public TapCard
{
    Q_OBJECT
public:
    struct Options
    {
        char16_t icon = 0;
        QString label;
        QString value;
        // Short text in a pill at the top end.
        QString pill;
        QList<StatChip> chips;
        std::function<void()> onTap;
    };

    explicit StatHero(Options options, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *chip(const StatChip &chip) const;
};

} // namespace corvanta
