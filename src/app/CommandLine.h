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
// texts of the system's code page.
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace mvaddr
