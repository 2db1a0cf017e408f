#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace corvanta {

// The section card that holds each list of the dashboard; content goes into `column`.
class HomeCard : public QFrame
{
    Q_OBJECT
public:
    explicit HomeCard(QWidget *parent = nullptr);
    QVBoxLayout *column() const { return _column; }

private:
    QVBoxLayout *_column;
};

// The dark blue-to-violet card of today's figures; smaller corners and padding when compact.
class HeroCard : public QWidget
{
    Q_OBJECT
public:
    explicit HeroCard(bool compact, QWidget *parent = nullptr);
    QVBoxLayout *column() const { return _column; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _compact;
    QVBoxLayout *_column;
};

// White at an opacity (0 to 255): text and fills on the dark hero card.
QColor onHero(int alpha = 255);
// A colour as a style sheet value, with its opacity.
QString cssColour(const QColor &colour);

// A rounded square of a colour with a white icon at half its size.
QWidget *homeBadge(char16_t icon, QColor colour, int size);

// A square tinted with the colour around the stock icon.
QWidget *homeIconBox(QColor colour);

// A section's empty state: a centred line in small grey type.
QWidget *homeEmptyLine(const QString &text);

// A section's title row: badge, title, an optional grey count and an optional action pill that
// shows only when it has both a label and an action.
struct HomeSectionHeaderOptions
{
    QString title{};
    char16_t icon = 0;
    QColor accent{};
    std::optional<QString> count{};
    std::optional<QString> actionLabel{};
    std::function<void()> onAction{};
    QString objectName{};
};
QWidget *homeSectionHeader(const HomeSectionHeaderOptions &options);

// A placeholder bar: translucent white on a dark card, light grey elsewhere. Motion is off in the
// whole program, so placeholders stand still.
QWidget *homeSkeletonBox(std::optional<int> width, int height, int radius, bool onDark);
// `count` full-width placeholder rows.
QWidget *homeSkeletonRows(int count, int rowHeight);

} // namespace corvanta
