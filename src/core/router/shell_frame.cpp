/*
 * The base frame creates its page stack but installs no layout, and it ignores the match.
 */
#include "core/router/shell_frame.h"

namespace corvanta {

ShellFrame::ShellFrame(QWidget *parent)
    : QWidget(parent)
    , _pageArea(new QStackedWidget(this))
{
    _pageArea->setObjectName(QStringLiteral("shellPageArea"));
}

void ShellFrame::showLocation(const RouteMatch &match)
{
    Q_UNUSED(match);
}

} // namespace corvanta
