// Opens top-level windows with chosen titles, classes and states, prints
// their ids (one a line, then "ready"), and keeps them until its standard
// input closes.
//   window_helper --window TITLE CLASS STATE [--window ...]
// STATE: shown, minimised, hidden (never mapped) or withdrawn (shown, then
// hidden again). Titles are UTF-8.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "TestWindow.h"

using mvaddr::test::DiscardPendingEvents;
using mvaddr::test::OpenTestWindow;
using mvaddr::test::WindowRequest;

int main(int argc, char** argv) {
    std::vector<WindowRequest> requests;
    for (int i = 1; i + 3 < argc; i += 4) {
        if (std::strcmp(argv[i], "--window") == 0) {
            requests.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_helper: no display\n");
        return 1;
    }
    for (const WindowRequest& request : requests) {
        std::printf("%lu\n", OpenTestWindow(display, request));
    }
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    // Serve the display until the test closes our input.
    while (true) {
        DiscardPendingEvents(display);
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
        poll(fds, 2, -1);
        if (fds[0].revents != 0) {
            char byte;
            if (read(STDIN_FILENO, &byte, 1) <= 0) {
                break;
            }
        }
    }
    XCloseDisplay(display);
    return 0;
}
