#pragma once

#include <QList>
#include <QPushButton>
#include <QString>

#include <functional>
#include <utility>

namespace corvanta {

// One choice of a list filter: the value it sets and the words it shows.
struct FilterOption
{
    QString value;
    QString label;
};

// A list filter's select: a white button with an icon, the current choice's words on one line and
// a chevron; a tap opens a menu of every choice, the current one in bold, and hands the picked
// value to `onPick`. A current value that is no option shows the first option.
class FilterSelect : public QPushButton
{
    Q_OBJECT
public:
    FilterSelect(char16_t icon, QList<FilterOption> options, const QString &current,
                 std::function<void(const QString &)> onPick, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _shown;
    char16_t _icon;
};

} // namespace corvanta
