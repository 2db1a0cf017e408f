#pragma once

#include <QWidget>

namespace corvanta {

// The twelve keys of a numpad sheet, three to a row: 1 2 3 / 4 5 6 / 7 8 9 / . 0 BACK. The keys
// take no keyboard focus, so that the sheet keeps it for the physical keys.
class NumpadGrid : public QWidget
{
    Q_OBJECT

public:
    explicit NumpadGrid(QWidget *parent = nullptr);

Q_SIGNALS:
    // A key was tapped: a digit, "." or "BACK".
    void keyTapped(const QString &key);
};

} // namespace corvanta
