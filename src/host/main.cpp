#include "app/app_entry.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

QString applicationLibraryPath()
{
    // An absolute path: the library is never searched for in the current directory.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(
        QStringLiteral("data/libcorvanta_app.so"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QLibrary library(applicationLibraryPath());
    auto createRoot = reinterpret_cast<corvanta::CreateRootFunction>(
        library.resolve(corvanta::kCreateRootSymbol));
    if (createRoot == nullptr) {
        std::fprintf(stderr, "Failed to load the application: %s\n",
                     qPrintable(library.errorString()));
        return 1;
    }

    std::vector<QByteArray> utf8;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString &argument : arguments)
        utf8.push_back(argument.toUtf8());
    std::vector<const char *> pointers;
    for (const QByteArray &argument : utf8)
        pointers.push_back(argument.constData());

    QWidget *root = createRoot(static_cast<int>(pointers.size()), pointers.data());
    if (root == nullptr) {
        std::fprintf(stderr, "Failed to create the root view\n");
        return 1;
    }
    root->setWindowTitle(QStringLiteral("Corvanta"));
    root->setGeometry(10, 10, 1280, 720);
    root->setMinimumSize(640, 640);
    root->show();
    const int code = app.exec();
    delete root;
    return code;
}
