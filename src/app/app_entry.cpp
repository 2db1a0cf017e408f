#include "app/app_entry.h"

#include <QLabel>

extern "C" QWidget *corvanta_create_root(int argc, const char *const *argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    auto *root = new QLabel(QStringLiteral("Corvanta"));
    root->setAlignment(Qt::AlignCenter);
    return root;
}
