#pragma once

#include <cstdint>
#include <memory>
#include <optional>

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
    // The parse this worker serves, as `addresses` numbered it. Its results
    // are stored and shown only while no newer parse has begun.
    std::uint64_t parse = 0;
    // The request's time-out; 0 leaves the HTTP client's default.
    int timeoutSeconds = 0;
};

// Starts a detached thread that runs ParseWorker once; nobody waits for it. A
// thread that cannot be started is not reported.
void StartParseWorker(ParseJob job);

// The body of a parse worker: reads the address box, asks the video-address
// interface for the video's addresses, stores them cut before their query
// part, and sends the pictures, the tray menu's items and the status line to
// the user-interface thread in that order. A failed request, an answer that
// cannot be read, an answer with a "message" and a failure of the worker
// itself all end in the status "地址有毛病啦！要不重试一下？" with the results
// left cleared. Lets no exception out.
void ParseWorker(const ParseJob& job);

// The text before the first "?"; the whole text when it holds none.
Text CutBeforeQuery(Text address);

// The JSON text of an answer: what stands between its first "callback(" and
// its last ")"; nullopt when either is missing.
std::optional<Text> JsonTextOf(Text answer);

}  // namespace mvaddr
