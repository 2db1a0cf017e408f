#pragma once

#include <QPushButton>

namespace corvanta {

// A push button whose label is cut with an ellipsis when it does not fit; the whole label then
// shows as its tool tip. Its width comes from the layout, not from the label.
class ElidingButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ElidingButton(QWidget *parent = nullptr);

    const QString &fullText() const { return _fullText; }
    // Also call after changing the icon, which takes room from the label.
    void setFullText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    QString _fullText;
};

} // namespace corvanta
