#pragma once

#include <QObject>
#include <QString>

namespace corvanta {

class Preferences;

// The device's till arrangement: the desktop layout, the phone layout and product view, and the
// width the cart column was dragged to. Reads give the defaults for anything missing or unknown;
// only known values are written, and every write that changes the arrangement moves `revision`.
class PosLayoutPrefs : public QObject
{
    Q_OBJECT

public:
    explicit PosLayoutPrefs(Preferences &preferences, QObject *parent = nullptr);

    int revision() const { return _revision; }

    QString layout() const;
    void setLayout(const QString &id);

    QString mobileLayout() const;
    void setMobileLayout(const QString &id);

    // "grid" or "list".
    QString mobileView() const;
    void setMobileView(const QString &view);

    // Logical pixels; 0 means the layout's own width.
    double cartWidth() const;
    // Stores a finite width of 0 or more; the drag does not need the screens to read again.
    void setCartWidth(double width);

Q_SIGNALS:
    void changed();

private:
    QString knownOr(const QString &key, bool (*isKnown)(const QString &),
                    const QString &fallback) const;
    void setIfKnown(const QString &key, const QString &value, bool (*isKnown)(const QString &));

    Preferences &_preferences;
    int _revision = 0;
};

} // namespace corvanta
