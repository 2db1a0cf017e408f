#pragma once

#include "core/router/route_match.h"

#include <QStackedWidget>
#include <QWidget>

#include <functional>

namespace corvanta {

// The frame around the pages of a shell, alive while the shown page belongs to that shell. The
// router view puts the shell's pages into pageArea(), which the frame lays out where its pages go.
class ShellFrame : public QWidget
{
    Q_OBJECT

public:
    explicit ShellFrame(QWidget *parent = nullptr);

    QStackedWidget *pageArea() const { return _pageArea; }

    // Called each time one of the shell's pages is shown, with its match (the matched location
    // and the full location).
    virtual void showLocation(const RouteMatch &match);

private:
    QStackedWidget *_pageArea;
};

using ShellFactory = std::function<ShellFrame *(RouteContext &)>;

} // namespace corvanta
