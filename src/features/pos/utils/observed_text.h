#pragma once

#include <QObject>
#include <QString>

namespace corvanta {

// A text that tells its watchers when it changes, such as the code an open link sheet shows.
class ObservedText : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QString &value() const { return _value; }
    void setValue(const QString &value)
    {
        if (value == _value)
            return;
        _value = value;
        Q_EMIT changed(_value);
    }

Q_SIGNALS:
    void changed(const QString &value);

private:
    QString _value;
};

} // namespace corvanta
