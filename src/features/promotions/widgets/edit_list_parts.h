#pragma once

#include "core/theme/style_state.h"

#include <QColor>
#include <QString>

#include <initializer_list>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace corvanta {

// A label of outside text, in a text style of the theme when one is named.
QLabel *plainLabel(const QString &text, const char *textStyle = nullptr);
// A small tinted tag; hidden while its text is empty.
void setChip(QLabel *label, const QString &text, QRgb colour);
class Translator;

// One column of an edit list's table header: its title's key (none for an untitled column),
// its share of the width and where its title stands.
struct EditColumn
{
    const char *key = nullptr;
    int stretch = 1;
    Qt::Alignment alignment = Qt::AlignLeading;
};
// The muted titles above an edit list's table rows.
QWidget *editTableHeader(const Translator &translator, std::initializer_list<EditColumn> columns);
// An edit list's row frame with its line of cells (a table row) or column of parts (a card).
QFrame *editTableRow(QHBoxLayout *&cells);
QFrame *editCard(QVBoxLayout *&parts);

// An editor's scrolling page, at most 1280 wide and centred, with margins for the window's width,
// and its column of parts.
QScrollArea *editPage(int windowWidth, QVBoxLayout *&column);
// The card that holds an editor's search and list.
QFrame *editPanel(QVBoxLayout *&parts);
// A save button: enabled while there is something to save and no save runs, busy while one does.
void showSaveState(QPushButton *button, bool canSave, bool saving);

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
