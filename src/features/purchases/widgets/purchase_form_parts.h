#pragma once

#include <QList>

class QFrame;
class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

namespace corvanta {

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

} // namespace corvanta
