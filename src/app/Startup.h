#pragma once

namespace mvaddr {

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
