#pragma once

#include <QString>
#include <QStringList>

#include "app/Settings.h"

namespace mvaddr {

struct CommandLine {
    enum class Outcome { Run, ShowHelp, Error };
    Outcome outcome = Outcome::Run;
    Settings settings;
    QString helpText;
    QString errorText;
};

// Reads the options --page-prefix, --endpoint, --contact and --help (the
// first argument is the program's name). Option values are UTF-8 and become
// texts of the system's code page. Needs no application object, so the
// command line is read before any connection to a display is made.
CommandLine ParseCommandLine(const QStringList& arguments);

// The program's arguments as main() received them, decoded as Qt decodes
// them for QCoreApplication::arguments().
QStringList ArgumentsOf(int argc, char* argv[]);

}  // namespace mvaddr
