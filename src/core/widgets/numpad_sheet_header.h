#pragma once

#include <QWidget>

namespace corvanta {

class Translator;

// The head of a numpad sheet: an optional leading tile, the title on one line with a caption
// under it, and the round close button at the end.
class NumpadSheetHeader : public QWidget
{
    Q_OBJECT

public:
    NumpadSheetHeader(const Translator &translator, const QString &title, const QString &caption,
                      int captionLines, QWidget *leading = nullptr, QWidget *parent = nullptr);
};

} // namespace corvanta
