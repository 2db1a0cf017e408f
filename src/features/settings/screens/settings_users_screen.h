#pragma once

#include "domain/administration_records.h"
#include "features/settings/screens/admin_list_page.h"

#include <QCoroTask>

namespace corvanta {

class StaffProvider;

// The pending invitations and the organisation's staff. Removes staff (never an owner), resends
// or revokes invitations and invites new staff. These are guidance: the backend decides.
class SettingsUsersScreen : public AdminListPage
{
    Q_OBJECT

public:
    SettingsUsersScreen(AppContext &app, Router &router, QWidget *parent = nullptr);

    StaffProvider &provider() const { return *_provider; }
    QCoro::Task<> openInvite();
    QCoro::Task<> confirmDelete(UserData user);
    QCoro::Task<> confirmRevoke(InvitationData invitation);

protected:
    void render() override;

private:
    QWidget *userCard(const UserData &user);
    QWidget *invitationCard(const InvitationData &invitation);

    StaffProvider *_provider;
};

} // namespace corvanta
