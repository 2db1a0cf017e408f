#pragma once

#include <QScrollArea>

namespace corvanta {

// A scroll area that asks for the whole height of its content, so that a sheet grows to fit what
// it shows and scrolls only when the window is too short for it. (QScrollArea caps its wish at a
// few dozen lines of text.)
class FittingScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit FittingScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace corvanta
