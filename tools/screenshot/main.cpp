// Saves the whole screen of the display it runs on as a PNG file: scripts/run.sh uses it to show
// what the program drew on a display that nobody looks at (Xvfb).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "Usage: corvanta-screenshot FILE.png\n");
        return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "No screen to take a picture of\n");
        return 1;
    }
    if (!screen->grabWindow(0).save(arguments.at(1), "PNG")) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    return 0;
}
