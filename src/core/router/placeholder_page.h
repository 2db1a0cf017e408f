#pragma once

#include "core/router/route_match.h"

#include <QWidget>

namespace corvanta {

// A plain page with a title, standing in for a screen that is not registered.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString &title, QWidget *parent = nullptr);
};

PageFactory placeholderPage(const QString &title);

} // namespace corvanta
