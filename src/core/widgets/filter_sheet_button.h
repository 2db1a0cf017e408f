#pragma once

#include <QColor>
#include <QIcon>
#include <QPushButton>

namespace corvanta {

// The narrow layout's filter control of a list screen: an icon button with a dot while a filter
// narrows the list; a tap opens the filter panel.
class FilterSheetButton : public QPushButton
{
    Q_OBJECT
public:
    FilterSheetButton(const QIcon &icon, const QColor &dotColour, QWidget *parent = nullptr);

    void setMarked(bool marked);
    bool isMarked() const { return _marked; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _dotColour;
    bool _marked = false;
};

} // namespace corvanta
