#pragma once

#include <QProxyStyle>

namespace corvanta {

// The same look on every platform (Fusion under the application style sheet), with the style's
// own animations (progress bars, scroll bars, focus frames) taking no time, and check boxes in
// the program's colours: a rounded box, filled with the primary colour and a check mark when on.
class AppStyle : public QProxyStyle
{
    Q_OBJECT

public:
    AppStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

} // namespace corvanta
