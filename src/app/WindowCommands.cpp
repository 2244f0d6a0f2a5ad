/*
 * Commands that act on the loaded main window and do nothing when no window is loaded. They keep
 * three things in step: the window's pin state, the pin button and hint, and the tray menu's pin
 * item. Hiding the window depends on whether a tray shows the icon right now.
 */
#include "app/WindowCommands.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/Platform.h"
#include "app/RunTime.h"
#include "app/Settings.h"
#include "app/ToolTexts.h"
#include "app/TrayIcon.h"
#include "app/TrayMenuItem.h"
#include "kit/ControlHints.h"
#include "kit/QtText.h"
#include "text/TextOps.h"

namespace mvaddr {

void PasteAddress() {
    MainWindow* window = LoadedMainWindow();
    const Text text = FromQString(QGuiApplication::clipboard()->text());
    if (window == nullptr || text.empty()) {
        return;
    }
    // FindText gives the position where the prefix is found, so 1 means the text begins with it. A
    // prefix found later in the text, for example at position 5, is not accepted.
    if (FindText(text, ToolSettings().videoPagePrefix) == 1) {
        window->addressBox().setContent(text);
    }
}

void TogglePinOnTop() {
    MainWindow* window = LoadedMainWindow();
    if (window == nullptr) {
        return;
    }
    // The new state is the opposite of the window's own state, so the button, the hint and the
    // menu always follow the window.
    const bool pin = !window->window().isAlwaysOnTop();
    window->window().setAlwaysOnTop(pin);
    window->pinButton().setSelected(pin);
    SetHint(window->pinButton(), pin ? Texts().unpinWindow : Texts().pinWindow);
    TrayMenu().setTitle(kPinItem, pin ? Texts().unpinWindow : Texts().pinWindow);
}

void OpenContactLink() {
    ToolPlatform().openAddress(kContactLinkPrefix + ToolSettings().contactNumber);
}

void HideMainWindow() {
    MainWindow* window = LoadedMainWindow();
    if (window == nullptr) {
        return;
    }
    const TrayIcon* icon = window->trayIcon();
    // currentHost asks the desktop right now, so a tray that has gone away leads to minimising
    // instead of hiding.
    if (icon != nullptr && icon->currentHost() != TrayHost::None) {
        window->window().hide();
    } else {
        // A hidden window could neither be brought back nor closed.
        window->window().showMinimized();
    }
}

void BringMainWindowToFront() {
    if (MainWindow* window = LoadedMainWindow()) {
        FormWindow& form = window->window();
        // Only the minimised flag is cleared and the other state bits are kept, so a window
        // minimised by HideMainWindow comes back at its former state.
        form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
        form.show();
        form.raise();
        form.activateWindow();
    }
}

}  // namespace mvaddr
