#pragma once

namespace mvaddr {

// The parse command of the button "开始解析" and of the tray menu's "一键解析".
// Both run on the user-interface thread.

// Clears the results, checks the address box and, when it holds a video-page
// address, starts one parse worker; every outcome is shown on the status line.
// Lets no exception out.
void StartParse();
// Puts the neutral picture into the three result boxes and empties the three
// stored addresses; the status line and the tray menu stay as they are. It
// begins a new parse: the results of workers started before it are dropped.
void ClearResults();

}  // namespace mvaddr
