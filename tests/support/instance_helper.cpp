// A program guarded against a second copy, for the guard's tests.
//   instance_helper NAME [--show-message] [--activate] [--hidden]
// NAME "-" leaves the instance name out. The copy that holds the name opens
// a window (not mapped with --hidden), prints "holder WINDOW" and runs until
// its standard input closes; a show request maps its window and prints
// "shown". Every end through the guard prints "ended CODE".
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TestWindow.h"
#include "sysui/SingleInstance.h"

namespace {

bool HasFlag(int argc, char** argv, const char* flag) {
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) {
            return true;
        }
    }
    return false;
}

int showPipe[2];

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || pipe(showPipe) != 0) {
        return 2;
    }
    mvaddr::SetEndRoutine([](int code) {
        std::printf("ended %d\n", code);
        std::fflush(stdout);
        std::exit(code);
    });
    mvaddr::SetShowRequestHandler([] { [[maybe_unused]] auto n = write(showPipe[1], "S", 1); });
    const std::string name = argv[1];
    mvaddr::ForbidSecondInstance(name == "-" ? std::nullopt : std::optional(name),
                                 HasFlag(argc, argv, "--show-message"), std::nullopt, std::nullopt,
                                 HasFlag(argc, argv, "--activate"));

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 1;
    }
    const bool hidden = HasFlag(argc, argv, "--hidden");
    const Window window = mvaddr::test::OpenTestWindow(
        display, {"instance holder", "InstanceHelper", hidden ? "hidden" : "shown"});
    std::printf("holder %lu\n", window);
    std::fflush(stdout);
    while (true) {
        mvaddr::test::DiscardPendingEvents(display);
        pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0},
                         {showPipe[0], POLLIN, 0},
                         {ConnectionNumber(display), POLLIN, 0}};
        poll(fds, 3, -1);
        char byte;
        if (fds[0].revents != 0 && read(STDIN_FILENO, &byte, 1) <= 0) {
            break;
        }
        if (fds[1].revents != 0 && read(showPipe[0], &byte, 1) == 1) {
            XMapRaised(display, window);
            mvaddr::test::WaitUntilShown(display, window);
            std::printf("shown\n");
            std::fflush(stdout);
        }
    }
    XCloseDisplay(display);
    return 0;
}
