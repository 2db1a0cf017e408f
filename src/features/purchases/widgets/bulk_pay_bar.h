#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

namespace corvanta {

class Translator;

// The bar pinned to the bottom of the purchases page while purchases are chosen for one payment:
// how many are chosen and what they owe, choose all or none, pay, and stop choosing. From 640
// logical pixels it is one row; below, the count and the cancel button stand over the two
// buttons.
class BulkPayBar : public QFrame
{
    Q_OBJECT
public:
    struct State
    {
        QString countText;
        QString totalText;
        bool allChosen = false;
        bool canPay = false;
        bool paying = false;
    };

    explicit BulkPayBar(const Translator &translator, QWidget *parent = nullptr);

    void setState(const State &state);
    void setWide(bool wide);

    // The height the bar takes at a width class, for the room the page leaves under its cards.
    static int reservedHeight(bool wide) { return wide ? 76 : 120; }

Q_SIGNALS:
    void toggleAllRequested();
    void payRequested();
    void cancelRequested();

private:
    void arrange();

    const Translator &_translator;
    QWidget *_text;
    QLabel *_count;
    QLabel *_total;
    QPushButton *_toggleAll;
    QPushButton *_pay;
    QToolButton *_cancel;
    bool _wide = true;
};

} // namespace corvanta
