#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace corvanta {

class ProfileProvider;
struct AppContext;

// The signed-in user's own page: name, e-mail and roles with their edit actions, and the
// device's language and sounds. A change of the session or the provider updates the widgets in
// place, keeping focus and scroll position; the page is built anew only when its shape changes
// (the width class, the e-mail edit button, the language).
class ProfileScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideFrom = 768;

    // The account dialogs; a missing one hides its button.
    struct Dialogs
    {
        std::function<void(QWidget *context)> editProfile;
        std::function<void(QWidget *context)> changeEmail;
    };

    ProfileScreen(AppContext &app, Dialogs dialogs, QWidget *parent = nullptr);

    ProfileProvider &provider() const { return *_provider; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Shape
    {
        bool wide = false;
        bool emailEdit = false;
        bool operator==(const Shape &) const = default;
    };

    Shape currentShape() const;
    void refresh();
    void rebuild();
    void render();

    AppContext &_app;
    Dialogs _dialogs;
    ProfileProvider *_provider;
    QWidget *_content = nullptr;
    Shape _builtShape;
    QLabel *_name = nullptr;
    QLabel *_email = nullptr;
    QLabel *_roles = nullptr;
    QWidget *_sound = nullptr;
};

} // namespace corvanta
