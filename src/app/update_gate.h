#pragma once

#include <QStackedWidget>

namespace corvanta {

class UpdateProvider;

// Shows the routed pages, or in their place the update-required page for as long as this build
// must be updated before it may be used.
class UpdateGate : public QStackedWidget
{
    Q_OBJECT

public:
    // Takes `pages` as its own.
    UpdateGate(const UpdateProvider &update, QWidget *pages, QWidget *parent = nullptr);

private:
    void follow();

    const UpdateProvider &_update;
    QWidget *_pages;
    QWidget *_updateRequired = nullptr;
};

} // namespace corvanta
