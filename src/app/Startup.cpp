/*
 * Starts the tool. It picks Qt's X11 platform before the application exists, creates the main
 * window, ties its controls to the commands, prepares the window and the tray menu, and enters the
 * message loop. ProgramMain runs LoadMainWindow, and LoadMainWindow runs OnMainWindowCreated
 * before the window is shown. PrepareMainWindow reads the window through LoadedMainWindow, so it
 * needs SetLoadedMainWindow to have run first.
 */
#include "app/Startup.h"

#include <QtGlobal>

#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/ParseCommand.h"
#include "app/Platform.h"
#include "app/ResultCommands.h"
#include "app/RunTime.h"
#include "app/Settings.h"
#include "app/ToolTexts.h"
#include "app/TrayCommands.h"
#include "app/WindowCommands.h"
#include "forms/Pictures.h"

namespace mvaddr {
namespace {

// The flags combine as bits. The address box gets no context menu and takes no typed spaces or
// double-byte characters.
constexpr int kAddressBoxRestriction =
    EditBox::kNoContextMenu | EditBox::kNoTypedSpace | EditBox::kNoTypedDoubleByte;

void BindMainWindowEvents(MainWindow& window) {
    window.pasteButton().setOnClick(PasteAddress);
    window.pinButton().setOnClick(TogglePinOnTop);
    window.contactButton().setOnClick(OpenContactLink);
    window.closeButton().setOnClick(HideMainWindow);
    window.startParseButton().setOnClick(StartParse);
    // The keyboard's ways to the same commands.
    window.addressBox().setOnEnter(StartParse);
    window.window().setOnEscape(HideMainWindow);
    for (const Quality quality : kQualities) {
        window.resultPicture(quality).setOnRelease([quality] { OnResultPictureClick(quality); });
        window.resultCaption(quality).setOnRelease([quality] { OnResultCaptionClick(quality); });
    }
}

constexpr char kPlatformVariable[] = "QT_QPA_PLATFORM";

}  // namespace

bool ChooseX11Platform() {
    // A platform the user chose stays in place; false tells the caller there is no choice to
    // forget later.
    if (qEnvironmentVariableIsSet(kPlatformVariable)) {
        return false;
    }
    // Qt tries the platforms of the list in turn.
    qputenv(kPlatformVariable, "xcb;wayland");
    return true;
}

void ForgetPlatformChoice() {
    qunsetenv(kPlatformVariable);
}

int ProgramMain() {
    InitGlobals();
    // Registered before the window loads, so an end routine run from any later handler also
    // releases the globals.
    RegisterExitRoutine(ReleaseGlobals);
    // The start routine has nothing to do.
    LoadMainWindow();
    return RunMessageLoop();
}

int LoadMainWindow() {
    SetLoadedMainWindow(
        std::make_unique<MainWindow>(ToolSettings().videoPagePrefix + kSampleVideoNumber));
    MainWindow& window = *LoadedMainWindow();
    BindMainWindowEvents(window);
    OnMainWindowCreated();
    window.window().centreOnScreen();
    window.window().show();
    return 0;
}

void OnMainWindowCreated() {
    PrepareMainWindow();
    BuildTrayMenu();
}

void PrepareMainWindow() {
    // This can end the process right here when another copy runs, before any tray icon is made.
    ToolPlatform().forbidSecondInstance();
    MainWindow& window = *LoadedMainWindow();
    window.setTrayIcon(TrayIconFile(), Text(), OnTrayIconEvent, ToolPlatform().trayDesktop);
    window.addressBox().setInputRestriction(kAddressBoxRestriction);
    for (const Quality quality : kQualities) {
        window.showResultPicture(quality, ResultPicture::Neutral);
    }
}

}  // namespace mvaddr
