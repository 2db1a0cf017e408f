#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <optional>

namespace corvanta {

// One glyph of the icon font, drawn by the widget itself so that no style sheet can swap its font,
// optionally on a tinted badge (a circle, or a tile with rounded corners). Without a colour of its
// own it draws in the text colour that the style sheet gives it ("color").
class IconView : public QWidget
{
    Q_OBJECT

public:
    struct Badge
    {
        QColor fill;
        int size = 0;
        int cornerRadius = 0; // size / 2 gives a circle
    };

    IconView(char16_t glyph, int pixelSize, QColor colour, QWidget *parent = nullptr);
    IconView(char16_t glyph, int pixelSize, QWidget *parent = nullptr);

    // The glyph as an icon for buttons and menus.
    static QIcon toIcon(char16_t glyph, int pixelSize, QColor colour);

    char16_t glyph() const { return _glyph; }
    QColor colour() const;
    const std::optional<Badge> &badge() const { return _badge; }

    void setGlyph(char16_t glyph);
    void setColour(QColor colour);
    void setBadge(const Badge &badge);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t _glyph;
    int _pixelSize;
    std::optional<QColor> _colour;
    std::optional<Badge> _badge;
};

} // namespace corvanta
