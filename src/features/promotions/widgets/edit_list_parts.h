#pragma once

#include "core/theme/style_state.h"

#include <QColor>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace corvanta {

// A label of outside text, in a text style of the theme when one is named.
QLabel *plainLabel(const QString &text, const char *textStyle = nullptr);
// A small tinted tag; hidden while its text is empty.
void setChip(QLabel *label, const QString &text, QRgb colour);
// Empties a list's layout to be filled again; the input that had the keyboard gets it back,
// with its cursor, from the new rows once `restore` runs.
class KeptFocus
{
public:
    KeptFocus(QWidget *list, QVBoxLayout *layout);
    void restore() const;

private:
    QWidget *_list;
    QString _name;
    int _cursor = -1;
};

} // namespace corvanta
