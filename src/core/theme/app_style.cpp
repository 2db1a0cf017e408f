#include "core/theme/app_style.h"

#include "core/theme/app_motion.h"

#include <QStyleFactory>

namespace corvanta {

AppStyle::AppStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    if (hint == SH_Widget_Animation_Duration)
        return int(AppMotion::duration(std::chrono::milliseconds(QProxyStyle::styleHint(
                                           hint, option, widget, returnData)))
                       .count());
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace corvanta
