#pragma once

#include <memory>

#include "app/VideoAddressStore.h"
#include "app/WindowLink.h"
#include "text/Text.h"

namespace mvaddr {

// What one parse worker holds for its whole run. Shared ownership keeps all
// of it alive after the window and the globals are gone; the worker's changes
// to the window then fall on a closed link and are dropped.
struct ParseJob {
    std::shared_ptr<WindowLink> window;
    std::shared_ptr<VideoAddressStore> addresses;
    // The video-address interface, without a query.
    Text endpoint;
};

// Starts a detached thread that runs ParseWorker once; nobody waits for it. A
// thread that cannot be started is not reported.
void StartParseWorker(ParseJob job);

// The body of a parse worker: reads the address box, asks the video-address
// interface for the video's addresses, stores them cut before their query
// part, and sends the pictures, the tray menu's items and the status line to
// the user-interface thread in that order.
void ParseWorker(const ParseJob& job);

// The text before the first "?"; the whole text when it holds none.
Text CutBeforeQuery(const Text& address);

}  // namespace mvaddr
