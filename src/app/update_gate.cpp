#include "app/update_gate.h"

#include "core/providers/update_provider.h"
#include "core/router/placeholder_page.h"

namespace corvanta {

UpdateGate::UpdateGate(const UpdateProvider &update, QWidget *pages, QWidget *parent)
    : QStackedWidget(parent)
    , _update(update)
    , _pages(pages)
{
    setObjectName(QStringLiteral("updateGate"));
    addWidget(pages);
    connect(&update, &UpdateProvider::changed, this, &UpdateGate::follow);
    follow();
}

void UpdateGate::follow()
{
    if (_update.status() != UpdateStatus::updateRequired) {
        setCurrentWidget(_pages);
        return;
    }
    if (!_updateRequired) {
        // The full update-required screen comes with the application shell.
        _updateRequired = new PlaceholderPage(QStringLiteral("Update Required"));
        _updateRequired->setObjectName(QStringLiteral("updateRequiredScreen"));
        addWidget(_updateRequired);
    }
    setCurrentWidget(_updateRequired);
}

} // namespace corvanta
