/*
 * Tests window lookup by process, window text reads and bringing a window to the front, against
 * windows that helper processes open with a given title, class and state. FindProcessWindow takes
 * a process id, optional title and class filters and a limit in milliseconds, and gives 0 when no
 * window fits; WindowOfExecutable gives -1 instead. Four tests first start a PrivateXServer, which
 * points DISPLAY at a fresh server for the test's scope; two of them write properties on its root
 * window, which then reach no other test. Titles go in as UTF-8 and are expected back in code page
 * 936 through Utf8ToAnsi.
 */
#include "sys/WindowSearch.h"

#include <gtest/gtest.h>

#include <thread>

#include "DesktopHelpers.h"
#include "Eventually.h"
#include "PrivateXServer.h"
#include "sys/BringWindowToFront.h"
#include "sys/DisplayConnection.h"
#include "sys/ProcessListing.h"
#include "sys/WindowTexts.h"
#include "text/CodePage.h"

namespace mvaddr {
namespace {

using namespace std::chrono_literals;
using test::Eventually;
using test::OpenWindows;

// The limit for searches that are meant to fail. A failing search waits out its whole limit, as
// HiddenWindowsAndOtherProcessesWindowsAreNeverFound checks, so keeping this small keeps those
// tests quick.
constexpr int kShortLimitMs = 300;

TEST(WindowSearchTest, FindsAShownWindowOfTheProcessAndReadsItsTexts) {
    const std::string title = "Probe \xE6\x8E\xA2\xE9\x92\x88 title";  // Probe 探针 title
    auto helper = OpenWindows({{title, "ProbeClass", "shown"}});
    ASSERT_EQ(helper.windows.size(), 1u);
    const WindowId window = helper.windows[0];

    EXPECT_EQ(FindProcessWindow(helper.Pid(), std::nullopt, std::nullopt, 5000), window);
    EXPECT_EQ(FindProcessWindow(helper.Pid()), window);  // the long default limit
    // A limit of -1 still finds the window, so the test of limits at or below zero uses 0 and -2
    // rather than -1.
    EXPECT_EQ(FindProcessWindow(helper.Pid(), std::nullopt, std::nullopt, -1), window);
    EXPECT_EQ(ProcessOfWindow(window), helper.Pid());
    // The title is set in UTF-8 and read back in code page 936, so the expected value is converted
    // the same way.
    EXPECT_EQ(WindowTitle(window), Utf8ToAnsi(title));
    EXPECT_EQ(WindowClassName(window), "ProbeClass");
}

TEST(WindowSearchTest, LimitOfZeroOrBelowLooksAtNothing) {
    auto helper = OpenWindows({{"Limit probe", "LimitClass", "shown"}});
    EXPECT_EQ(FindProcessWindow(helper.Pid(), std::nullopt, std::nullopt, 0), 0);
    EXPECT_EQ(FindProcessWindow(helper.Pid(), std::nullopt, std::nullopt, -2), 0);
}

TEST(WindowSearchTest, HiddenWindowsAndOtherProcessesWindowsAreNeverFound) {
    auto hiddenOnly =
        OpenWindows({{"Twin", "TwinClass", "hidden"}, {"Twin", "TwinClass", "withdrawn"}});
    auto other = OpenWindows({{"Twin", "TwinClass", "shown"}});

    // The elapsed time shows that a failed search does not give up early: it keeps looking until
    // the limit has passed.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FindProcessWindow(hiddenOnly.Pid(), std::nullopt, std::nullopt, kShortLimitMs), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kShortLimitMs));
    EXPECT_EQ(FindProcessWindow(hiddenOnly.Pid(), Text("Twin"), Text("TwinClass"), kShortLimitMs),
              0);
    // Same title and class as the hidden pair but owned by another process: it is found only
    // through its own pid. The filters never widen the search beyond the process.
    EXPECT_EQ(FindProcessWindow(other.Pid(), Text("Twin"), Text("TwinClass"), kShortLimitMs),
              other.windows[0]);
}

TEST(WindowSearchTest, MinimisedWindowsCount) {
    auto helper = OpenWindows({{"Small", "SmallClass", "minimised"}});
    EXPECT_EQ(FindProcessWindow(helper.Pid(), std::nullopt, std::nullopt, 2000), helper.windows[0]);
}

TEST(WindowSearchTest, FiltersChooseAmongTheProcessWindows) {
    auto helper = OpenWindows({{"alpha one", "ClassAlpha", "shown"},
                               {"beta \xE6\x8E\xA2 two", "ClassBeta", "shown"}});  // beta 探 two
    const WindowId alpha = helper.windows[0];
    const WindowId beta = helper.windows[1];
    const Text chinese = Utf8ToAnsi("\xE6\x8E\xA2");  // 探
    struct Case {
        std::optional<Text> title;
        std::optional<Text> className;
        WindowId expected;
    };
    // Titles and classes match as case-sensitive substrings, and when both filters are given a
    // window that fits either one is taken. For example, "beta" with class "nothing" still gives
    // beta.
    const Case cases[] = {
        {Text("beta"), Text("nothing"), beta},
        {Text("nothing"), Text("Alpha"), alpha},
        {chinese, Text("nothing"), beta},
        {Text("BETA"), Text("classalpha"), 0},  // letter case counts
        {Text("nothing"), Text("nothing"), 0},
        {Text("alpha"), std::nullopt, alpha},  // a single given filter restricts
        {std::nullopt, Text("Beta"), beta},
        {Text(""), Text("Alpha"), alpha},  // "" restricts nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindProcessWindow(helper.Pid(), c.title, c.className, kShortLimitMs), c.expected)
            << c.title.value_or("(left out)") << " / " << c.className.value_or("(left out)");
    }
    // With both filters empty, either window may come first, so the test accepts both.
    const WindowId any = FindProcessWindow(helper.Pid(), Text(""), Text(""), kShortLimitMs);
    EXPECT_TRUE(any == alpha || any == beta);
}

TEST(WindowTextsTest, LongClassNamesAreCutToWholeCharacters) {
    const std::string ascii(60, 'c');
    // 48 ASCII bytes followed by one multi-byte character, so the character would cross the
    // 49-byte cut that the 60-byte ASCII class shows. It is dropped whole rather than kept as a
    // partial byte sequence.
    const std::string chinese = std::string(48, 'k') + "\xE6\x8E\xA2";  // 48 bytes, then 探
    auto helper = OpenWindows({{"ascii", ascii, "shown"}, {"chinese", chinese, "shown"}});
    EXPECT_EQ(WindowClassName(helper.windows[0]), std::string(49, 'c'));
    EXPECT_EQ(WindowClassName(helper.windows[1]), std::string(48, 'k'));
}

TEST(WindowTextsTest, MissingWindowsGiveEmptyResults) {
    for (const WindowId window : {WindowId{0}, WindowId{-1}, WindowId{0x7fffff01}}) {
        EXPECT_EQ(ProcessOfWindow(window), 0u);
        EXPECT_EQ(WindowTitle(window), "");
        EXPECT_EQ(WindowClassName(window), "");
        // Called only to show that it returns for ids that name no window. There is nothing to
        // check afterwards.
        BringWindowToFront(window, true);  // does nothing, fails nothing
    }
}

TEST(WindowOfExecutableTest, FindsAWindowOfAnotherProcessRunningTheExecutable) {
    auto helper = OpenWindows({{"By name", "ByNameClass", "shown"}});
    EXPECT_EQ(WindowOfExecutable("WINDOW_HELPER"), helper.windows[0]);
    // The calling process does not count.
    EXPECT_EQ(WindowOfExecutable(ExecutableFileName(OwnExecutablePath())), -1);
}

TEST(BringWindowToFrontTest, RestoresShowsAndActivates) {
    auto helper = OpenWindows(
        {{"Was minimised", "FrontClass", "minimised"}, {"Was hidden", "FrontClass", "withdrawn"}});
    // The minimised and the withdrawn window each have to end up mapped, active and in the Normal
    // WM_STATE. Eventually polls because the window manager applies these changes after the call
    // returns.
    for (const WindowId window : helper.windows) {
        BringWindowToFront(window);
        EXPECT_TRUE(Eventually([&] { return test::IsMapped(window); }, 3s)) << window;
        EXPECT_TRUE(Eventually([&] { return test::ActiveWindow() == window; }, 3s)) << window;
        EXPECT_TRUE(Eventually(
            [&] {
                return test::PropertyText(window, "WM_STATE").find("Normal") != std::string::npos;
            },
            3s))
            << window;
    }
}

TEST(BringWindowToFrontTest, SetsAndClearsTheAboveState) {
    auto helper =
        OpenWindows({{"Pinned", "PinClass", "shown"}, {"Pinned hidden", "PinClass", "withdrawn"}});
    const auto isAbove = [](WindowId window) {
        return test::PropertyText(window, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") !=
               std::string::npos;
    };
    for (const WindowId window : helper.windows) {
        BringWindowToFront(window, true);
        EXPECT_TRUE(Eventually([&] { return isAbove(window) && test::IsMapped(window); }, 3s))
            << window;
        // Called again without the second argument, which has to clear the above state that the
        // first call set.
        BringWindowToFront(window);
        EXPECT_TRUE(Eventually([&] { return !isAbove(window); }, 3s)) << window;
        EXPECT_TRUE(Eventually([&] { return test::ActiveWindow() == window; }, 3s)) << window;
    }
}

TEST(WindowSearchTest, FindsAWindowShownWhileItSearches) {
    auto helper = OpenWindows({{"Late", "LateClass", "hidden"}});
    const WindowId window = helper.windows[0];
    // Maps the hidden window 300 ms into the search. The elapsed-time check then shows that the
    // search sees a window appearing partway through, instead of looking once or sleeping out its
    // 5000 ms limit.
    std::thread show([window] {
        std::this_thread::sleep_for(300ms);
        test::CommandOutput("xdotool windowmap " + std::to_string(window));
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FindProcessWindow(helper.Pid(), std::nullopt, std::nullopt, 5000), window);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    show.join();
}

TEST(WindowSearchTest, ManagerCheckWindowCountsOnlyWhenItNamesItself) {
    struct Case {
        const char* name;
        bool namesItself;
        bool targetFound;  // a target left out of the manager's list is found only without one
    };
    const Case cases[] = {
        {"a window that took the id of a manager that has gone", false, true},
        {"the check window of a live manager", true, false},
    };
    for (const Case& c : cases) {
        // Created inside the loop, so each case gets a fresh server whose root holds no properties
        // from the previous case.
        test::PrivateXServer server;
        ASSERT_TRUE(server.Started());
        auto helper = OpenWindows(
            {{"Check", "CheckClass", "shown,anonymous"}, {"Target", "TargetClass", "shown"}});
        ASSERT_EQ(helper.windows.size(), 2u);
        const WindowId check = helper.windows[0];
        const WindowId root = test::RootWindowId();
        // The root names the first window as the manager's check window and lists only it as a
        // client. When the check window points back at itself, the manager counts as live, and a
        // target missing from its list is not found. Otherwise the root's properties are ignored
        // and the target is found.
        test::SetProperty32(root, "_NET_SUPPORTING_WM_CHECK", {check});
        test::SetProperty32(root, "_NET_CLIENT_LIST_STACKING", {check});
        if (c.namesItself) {
            test::SetProperty32(check, "_NET_SUPPORTING_WM_CHECK", {check});
        }
        EXPECT_EQ(FindProcessWindow(helper.Pid(), std::nullopt, std::nullopt, kShortLimitMs),
                  c.targetFound ? helper.windows[1] : 0)
            << c.name;
    }
}

TEST(WindowSearchTest, ProcessZeroMatchesNoWindowAndEndsAtOnce) {
    test::PrivateXServer server;
    ASSERT_TRUE(server.Started());
    // An anonymous window reports process 0, as the next line checks. Searching for process 0 must
    // still not match it.
    auto helper = OpenWindows({{"Nameless", "NamelessClass", "shown,anonymous"}});
    EXPECT_EQ(ProcessOfWindow(helper.windows[0]), 0u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FindProcessWindow(0, std::nullopt, std::nullopt, 2000), 0);
    // A search for process 0 returns at once instead of waiting out its 2000 ms limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
}

TEST(WindowTextsTest, IdsPastThirtyTwoBitsAndTheRootAreNoTopLevelWindow) {
    test::PrivateXServer server;
    ASSERT_TRUE(server.Started());
    auto helper = OpenWindows({{"Kept back", "KeptClass", "withdrawn"}});
    const WindowId window = helper.windows[0];
    const WindowId root = test::RootWindowId();
    // The root gets a pid, a title and a class. If it were taken for a top-level window, the reads
    // below would give non-empty results.
    test::SetProperty32(root, "_NET_WM_PID", {helper.Pid()});
    test::SetStringProperty(root, "WM_NAME", "Root title");
    // The length is passed explicitly because WM_CLASS holds two NUL-terminated strings, and a
    // plain literal would stop at the first NUL.
    test::SetStringProperty(root, "WM_CLASS", std::string("root\0Root\0", 10));
    struct Case {
        const char* name;
        WindowId id;
    };
    const Case cases[] = {
        {"an id past 32 bits", window + (WindowId{1} << 32)},
        {"the root window", root},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessOfWindow(c.id), 0u) << c.name;
        EXPECT_EQ(WindowTitle(c.id), "") << c.name;
        EXPECT_EQ(WindowClassName(c.id), "") << c.name;
        BringWindowToFront(c.id, true);
        EXPECT_FALSE(test::IsMapped(window)) << c.name;
        EXPECT_EQ(test::PropertyText(root, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE"),
                  std::string::npos)
            << c.name;
    }
}

TEST(WindowTextsTest, LongTitlesAreReadWholeUpToTheLimitAndCutAtACharacter) {
    test::PrivateXServer server;
    ASSERT_TRUE(server.Started());
    const std::string tan = "\xE6\x8E\xA2";  // 探, three bytes of UTF-8
    // At three bytes per character, this count is always more than the limit in bytes: at least 30
    // bytes past kTextPropertyMaxBytes - 2.
    const std::size_t pastLimit = kTextPropertyMaxBytes / 3 + 10;
    const auto repeated = [](const std::string& text, std::size_t times) {
        std::string all;
        for (std::size_t i = 0; i < times; ++i) {
            all += text;
        }
        return all;
    };
    // Whole characters of 探 up to the limit, in code page 936.
    const Text tanUpToLimit = Utf8ToAnsi(repeated(tan, kTextPropertyMaxBytes / 3));
    struct Case {
        const char* name;
        std::string piece;
        std::size_t times;
        const char* options;
        Text expected;
    };
    // The Latin-1 case expects kTextPropertyMaxBytes copies of é out of kTextPropertyMaxBytes + 10
    // one-byte characters. So the limit counts the property's own bytes, not the longer UTF-8 that
    // each é becomes.
    const Case cases[] = {
        {"UTF-8 past 256 KiB", tan, 100'000, "", Utf8ToAnsi(repeated(tan, 100'000))},
        {"UTF-8 past the limit", tan, pastLimit, "", tanUpToLimit},
        {"UTF-8 in a STRING past the limit", tan, pastLimit, ",string", tanUpToLimit},
        {"Latin-1 in a STRING past the limit", "\xE9", kTextPropertyMaxBytes + 10, ",string",
         Utf8ToAnsi(repeated("\xC3\xA9", kTextPropertyMaxBytes))},  // é
    };
    for (const Case& c : cases) {
        auto helper = OpenWindows(
            {{c.piece, "LongClass", "shown,repeat=" + std::to_string(c.times) + c.options}});
        ASSERT_EQ(helper.windows.size(), 1u) << c.name;
        const Text title = WindowTitle(helper.windows[0]);
        EXPECT_EQ(title.size(), c.expected.size()) << c.name;
        // Compared with == inside EXPECT_TRUE, so a failure does not print texts that may be
        // hundreds of kilobytes long.
        EXPECT_TRUE(title == c.expected) << c.name;
    }
}

}  // namespace
}  // namespace mvaddr
