#pragma once

#include <QProxyStyle>

namespace corvanta {

// The same look on every platform (Fusion under the application style sheet), with the style's
// own animations (progress bars, scroll bars, focus frames) taking no time.
class AppStyle : public QProxyStyle
{
    Q_OBJECT

public:
    AppStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

} // namespace corvanta
