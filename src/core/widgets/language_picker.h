#pragma once

#include <QFrame>
#include <QPointer>
#include <QPushButton>

class QLabel;

namespace corvanta {

class IconView;
class Translator;

// The compact language switch of the sign-in pages and the top bar: the current language's short
// label, and a menu of the interface languages that switches the whole interface at once.
class LanguagePicker : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kMenuWidth = 224;

    explicit LanguagePicker(Translator &translator, QWidget *parent = nullptr);
    // Closes the menu while the picker is still whole: the menu tells the picker when it goes.
    ~LanguagePicker() override;

    // The open menu, or nullptr.
    QFrame *menu() const { return _menu; }
    bool isMenuOpen() const { return _menu && _menu->isVisible(); }

    QSize sizeHint() const override;

private:
    void toggleMenu();
    void openMenu();
    void select(const QString &code);
    void refresh();

    Translator &_translator;
    QLabel *_label;
    IconView *_chevron;
    QPointer<QFrame> _menu;
};

} // namespace corvanta
