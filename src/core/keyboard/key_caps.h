#pragma once

#include <QWidget>

namespace corvanta {

enum class KeyCapSize { xs, sm };

// A key text drawn as key caps: the alternatives side by side with a faint "/" between them.
class KeyCaps : public QWidget
{
    Q_OBJECT

public:
    KeyCaps(const QString &keys, KeyCapSize size, QWidget *parent = nullptr);
};

} // namespace corvanta
