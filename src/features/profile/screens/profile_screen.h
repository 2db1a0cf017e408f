#pragma once

#include <QWidget>

#include <functional>

namespace corvanta {

class ProfileProvider;
struct AppContext;

// The signed-in user's own page: name, e-mail and roles with their edit actions, and the
// device's language and sounds.
class ProfileScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideFrom = 768;

    // The edit dialogs come from the settings feature; a missing one hides its button.
    struct Dialogs
    {
        std::function<void(QWidget *context)> editProfile;
        std::function<void(QWidget *context)> changeEmail;
    };

    ProfileScreen(AppContext &app, Dialogs dialogs, QWidget *parent = nullptr);

    ProfileProvider &provider() const { return *_provider; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    AppContext &_app;
    Dialogs _dialogs;
    ProfileProvider *_provider;
    QWidget *_content = nullptr;
    bool _builtWide = false;
};

} // namespace corvanta
