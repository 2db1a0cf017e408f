#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;
class QFrame;
class QLabel;
class QLayout;
class QString;
class QVBoxLayout;

namespace corvanta {

// The title row of a card: a blue icon and the title at the start, the actions at the end; where
// the width holds not both, the actions wrap under the title, 12 below.
class CardTitleRow : public QWidget
{
public:
    CardTitleRow(char16_t icon, QWidget *title, const QList<QWidget *> &actions,
                 QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *_row;
    QWidget *_title;
    QWidget *_actions = nullptr;
};

// A card of the new-purchase form: its title row (a blue icon, the title, and the actions at
// the row's end) above its content, `padding` from its edges. The content goes into the
// returned card's layout, a QVBoxLayout.
QFrame *purchaseFormCard(char16_t icon, QWidget *title, int padding,
                         const QList<QWidget *> &actions = {});
QFrame *purchaseFormCard(char16_t icon, const QString &title, int padding,
                         const QList<QWidget *> &actions = {});
QVBoxLayout *cardColumn(QFrame *card);

// The small upper-cased caption above a field of the form.
QLabel *purchaseFieldLabel(const QString &text);

// The round running number of a purchase line.
QLabel *itemNumberBadge(const QString &number);

// The thin line between two rows of a panel: lines, payments, allocations.
QFrame *purchaseRowDivider();
// `row` at the end of `rows`, parted by a divider from the row before it.
void addPartedRow(QLayout &rows, QWidget *row);

} // namespace corvanta
