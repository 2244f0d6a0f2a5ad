#include <QApplication>
#include <QDir>
#include <QFont>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/RunTime.h"
#include "app/Startup.h"
#include "app/UiThread.h"
#include "app/WindowCommands.h"
#include "sys/PendingMessages.h"
#include "sysui/SingleInstance.h"

int main(int argc, char* argv[]) {
    using namespace mvaddr;
    // The command line comes first, before anything connects to a display:
    // --help and a mistaken option answer on a machine without one.
    const CommandLine commandLine = ParseCommandLine(ArgumentsOf(argc, argv));
    if (commandLine.outcome == CommandLine::Outcome::ShowHelp) {
        std::fputs(qPrintable(commandLine.helpText), stdout);
        return 0;
    }
    if (commandLine.outcome == CommandLine::Outcome::Error) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(commandLine.errorText),
                     qPrintable(commandLine.helpText));
        return 1;
    }

    const bool platformChosen = ChooseX11Platform();
    QApplication application(argc, argv);
    if (platformChosen) {
        ForgetPlatformChoice();
    }
    QApplication::setApplicationName(QStringLiteral("mvaddr"));
    // The tool runs in the folder of its executable, wherever it was started.
    QDir::setCurrent(QApplication::applicationDirPath());
    UseSettings(commandLine.settings);

    QApplication::setFont(QFont(QStringLiteral("微软雅黑"), 9));
    // Library routines that wait (a window search) keep the window alive.
    SetPendingMessageHook([] { QCoreApplication::processEvents(); });

    SetEndRoutine([](int exitCode) { RunEndRoutine(exitCode); });
    // A later start found this copy without a visible window.
    SetShowRequestHandler([] { PostToUiThread(BringMainWindowToFront); });

    ProgramMain();
    EndProgram(0);
}
