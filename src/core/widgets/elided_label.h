#pragma once

#include <QLabel>
#include <QStringList>

namespace corvanta {

// Plain text on at most `maxLines` lines, wrapped at word boundaries; the last line is cut with
// an ellipsis when the text does not fit.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, int maxLines = 1, QWidget *parent = nullptr);

    // The lines as they are drawn at a width.
    QStringList shownLines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return _maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _maxLines;
};

} // namespace corvanta
