// The fake video-address interface as a program, to try the tool by hand:
// prints its endpoint and serves until interrupted (Ctrl+C).
#include <signal.h>

#include <cstdio>

#include "FakeVideoServer.h"

int main() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the server's threads start, so they inherit the mask.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    mvaddr::testing::FakeVideoServer server;
    if (!server.IsListening()) {
        std::fprintf(stderr, "fake_video_server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("endpoint: %s\n", server.Endpoint().c_str());
    std::printf("try: mvaddr --endpoint %s\n", server.Endpoint().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    return 0;
}
