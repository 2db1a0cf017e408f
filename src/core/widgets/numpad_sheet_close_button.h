#pragma once

#include <QToolButton>

namespace corvanta {

class Translator;

// The round cross in a numpad sheet's header: closes the sheet without a result.
class NumpadSheetCloseButton : public QToolButton
{
    Q_OBJECT

public:
    explicit NumpadSheetCloseButton(const Translator &translator, QWidget *parent = nullptr);
};

} // namespace corvanta
