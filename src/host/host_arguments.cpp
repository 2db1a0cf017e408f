/*
 * Picks the source of the arguments by platform: the Windows command line, or Qt's list, whose
 * first element is the program name and is skipped.
 */
#include "host/host_arguments.h"

#ifdef _WIN32
#include "host/win/command_line.h"
#else
#include <QCoreApplication>
#endif

namespace corvanta {

std::vector<std::string> hostArguments()
{
#ifdef _WIN32
    return win::commandLineArguments();
#else
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i)
        arguments.push_back(all.at(i).toStdString());
    return arguments;
#endif
}

} // namespace corvanta
