#pragma once

#include "domain/administration_records.h"
#include "features/settings/screens/admin_list_page.h"

#include <QCoroTask>

#include <optional>

namespace corvanta {

class StoresProvider;

// The organisation's stores as cards; adds and edits them. After a save the session's store list
// is read again, so the store switcher and every screen see the change.
class SettingsStoresScreen : public AdminListPage
{
    Q_OBJECT

public:
    SettingsStoresScreen(AppContext &app, Router &router, QWidget *parent = nullptr);

    StoresProvider &provider() const { return *_provider; }
    QCoro::Task<> openForm(std::optional<StoreData> store);

protected:
    void render() override;

private:
    QWidget *storeCard(const StoreData &store);

    StoresProvider *_provider;
};

} // namespace corvanta
