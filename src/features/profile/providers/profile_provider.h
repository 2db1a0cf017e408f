#pragma once

#include <QObject>

namespace corvanta {

class Preferences;

// The profile page's one device choice: whether sound cues play.
class ProfileProvider : public QObject
{
    Q_OBJECT

public:
    explicit ProfileProvider(Preferences *preferences, QObject *parent = nullptr);

    bool soundEnabled() const { return _soundEnabled; }
    // Reads the stored choice (on when none is stored).
    void load();
    void setSoundEnabled(bool enabled);

Q_SIGNALS:
    void changed();

private:
    Preferences *_preferences;
    bool _soundEnabled = true;
};

} // namespace corvanta
