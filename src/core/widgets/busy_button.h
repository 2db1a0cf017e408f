#pragma once

#include <QPushButton>

namespace corvanta {

// Where a busy button's spinner stands: in place of the whole label, or in place of its icon,
// before the label.
enum class BusyLook { spinnerAlone, spinnerBeforeLabel };

// A button that shows, while the work it started runs, a small spinner and takes no presses. Its
// label and icon stay its own meanwhile (the owner may change them), so they come back as they
// are when the work ends; whether it is enabled then is the owner's rule, applied after setBusy.
class BusyButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BusyButton(const QString &text = {}, BusyLook look = BusyLook::spinnerAlone,
                        QWidget *parent = nullptr);

    bool isBusy() const { return _busy; }
    void setBusy(bool busy);

    // How opaque the button is drawn while busy, spinner and all: 1 (the default) keeps it whole;
    // a form that fades its save while the save runs sets less.
    qreal busyOpacity() const { return _busyOpacity; }
    void setBusyOpacity(qreal opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BusyLook _look;
    bool _busy = false;
    qreal _busyOpacity = 1.0;
};

} // namespace corvanta
