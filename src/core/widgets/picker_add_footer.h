#pragma once

#include <QFrame>

#include <functional>

class QPushButton;

namespace corvanta {

class Translator;

// The footer of a multi-select picker: one full-width button that adds the selected items. It is
// disabled while it has no action (the pickers give none while nothing is selected).
class PickerAddFooter : public QFrame
{
    Q_OBJECT
public:
    PickerAddFooter(const Translator &translator, int count, std::function<void()> onPressed,
                    QWidget *parent = nullptr);

    void setSelection(int count, std::function<void()> onPressed);

private:
    const Translator &_translator;
    QPushButton *_button;
    std::function<void()> _onPressed;
};

} // namespace corvanta
