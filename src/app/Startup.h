#pragma once

namespace mvaddr {

// The tool is an X11 program: centring its window, keeping it above others
// and the single-instance look-up of its window all work through the X
// server, under a Wayland session through XWayland. Before the application
// object exists, this chooses Qt's xcb platform (the wayland one only when
// no X server answers) unless the user chose a platform (QT_QPA_PLATFORM).
// Returns whether it chose.
bool ChooseX11Platform();
// Takes that choice out of the environment again once the application has
// its platform, so the programs the tool starts (the URL handler) see the
// user's own environment.
void ForgetPlatformChoice();

// The program's entry, called once the Qt application exists: sets up the
// globals, registers the exit routine, loads the main window and runs the
// message loop. Returns 0 when the loop ends.
int ProgramMain();
// Loads the main window "窗口", runs its created handler and shows it centred
// on the screen. Returns 0.
int LoadMainWindow();
// The window's "created" handler: PrepareMainWindow, then BuildTrayMenu.
void OnMainWindowCreated();
// Keeps this the only copy, sets the tray icon, restricts the address box and
// puts the neutral picture into the three result boxes.
void PrepareMainWindow();

}  // namespace mvaddr
