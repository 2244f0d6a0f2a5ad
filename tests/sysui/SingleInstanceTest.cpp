/*
 * Runs copies of INSTANCE_HELPER under a shared name and checks the single-instance guard across
 * processes. The copy that takes the name prints "holder" and its window id. Each later copy
 * prints "ended 0" and exits with 0, after bringing the holder forward, asking it to show its
 * window, or showing a message, depending on its flags. Names carry the test's pid, so concurrent
 * test runs do not collide.
 */
#include "sysui/SingleInstance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "DesktopHelpers.h"
#include "Eventually.h"
#include "NameSquatter.h"
#include "sys/InstanceLock.h"

namespace mvaddr {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::Eventually;

std::string UniqueName(const std::string& what) {
    return "guard-test." + std::to_string(getpid()) + "." + what;
}

std::unique_ptr<ChildProcess> StartCopy(const std::string& name,
                                        const std::vector<std::string>& flags = {}) {
    std::vector<std::string> argv{INSTANCE_HELPER, name};
    argv.insert(argv.end(), flags.begin(), flags.end());
    return std::make_unique<ChildProcess>(argv);
}

// Starts the copy that takes the name; gives its window, 0 when it did not
// come up as the holder.
WindowId StartHolder(std::unique_ptr<ChildProcess>& copy, const std::string& name,
                     const std::vector<std::string>& flags = {}) {
    // Assigned through the caller's pointer, so the holder stays alive for the caller to use after
    // this returns.
    copy = StartCopy(name, flags);
    const auto line = copy->ReadLine(15s);
    if (!line || !line->starts_with("holder ")) {
        ADD_FAILURE() << "first copy said: " << line.value_or("(nothing)");
        return 0;
    }
    // 7 is the length of "holder ", so the remainder is the window id.
    return std::stoll(line->substr(7));
}

// A later copy ends through the end routine with code 0.
void ExpectEndsWithZero(ChildProcess& copy) {
    EXPECT_EQ(copy.ReadLine(15s).value_or("(nothing)"), "ended 0");
    EXPECT_EQ(copy.WaitExit(5s), 0);
}

TEST(SingleInstanceTest, SecondStartBringsTheFirstToTheFrontAndEnds) {
    const std::string name = UniqueName("front");
    std::unique_ptr<ChildProcess> first;
    const WindowId window = StartHolder(first, name);
    ASSERT_NE(window, 0);
    auto other = test::OpenWindows({{"Other", "OtherClass", "shown"}});
    // Another window is made active first, so the later switch back to the holder's window is
    // something the second copy must have done.
    ASSERT_TRUE(Eventually([&] { return test::ActiveWindow() == other.windows[0]; }, 3s));

    auto second = StartCopy(name, {"--activate"});
    ExpectEndsWithZero(*second);
    EXPECT_TRUE(Eventually([&] { return test::ActiveWindow() == window; }, 3s));
    // Activation leaves no ABOVE state behind on the holder's window.
    EXPECT_EQ(test::PropertyText(window, "_NET_WM_STATE").find("ABOVE"), std::string::npos);
}

TEST(SingleInstanceTest, FirstCopyWithoutAShownWindowIsAskedToShowIt) {
    const std::string name = UniqueName("tray");
    std::unique_ptr<ChildProcess> first;
    const WindowId window = StartHolder(first, name, {"--hidden"});
    ASSERT_NE(window, 0);

    auto second = StartCopy(name, {"--activate"});
    ExpectEndsWithZero(*second);
    // A holder started with --hidden reports "shown" once a later copy asks it to show its window.
    EXPECT_EQ(first->ReadLine(5s).value_or("(nothing)"), "shown");
    EXPECT_TRUE(test::IsMapped(window));
}

TEST(SingleInstanceTest, AfterTheHolderEndsTheNextStartIsAFirstStart) {
    const std::string name = UniqueName("again");
    std::unique_ptr<ChildProcess> first;
    ASSERT_NE(StartHolder(first, name), 0);
    // Closing its input ends the holder with code 0, and its end releases the name for the next
    // start.
    first->CloseInput();
    ASSERT_EQ(first->WaitExit(5s), 0);

    std::unique_ptr<ChildProcess> next;
    EXPECT_NE(StartHolder(next, name), 0);
}

// Another process sits on the name with a full backlog and never accepts:
// the copy does not wait on it but starts, without the name.
TEST(SingleInstanceTest, AStartNextToASocketThatDoesNotAnswerRunsOn) {
    const std::string name = UniqueName("squatted");
    // Holds the guard's socket name with a full backlog and never accepts. The start must still
    // come up as holder rather than hang or end.
    test::NameSquatter squatter(InstanceLock::SocketName(name),
                                test::NameSquatter::Kind::FullBacklog);
    ASSERT_TRUE(squatter.Ready());
    std::unique_ptr<ChildProcess> copy;
    EXPECT_NE(StartHolder(copy, name), 0);
}

TEST(SingleInstanceTest, TheDefaultNameGuardsTheExecutable) {
    std::unique_ptr<ChildProcess> first;
    // "-" makes the helper use the default name, which is tied to the executable, so two such
    // starts collide.
    ASSERT_NE(StartHolder(first, "-"), 0);
    auto second = StartCopy("-");
    ExpectEndsWithZero(*second);
}

TEST(SingleInstanceTest, OfCopiesStartedAtOnceExactlyOneRuns) {
    const std::string name = UniqueName("race");
    std::vector<std::unique_ptr<ChildProcess>> copies;
    for (int i = 0; i < 4; ++i) {
        copies.push_back(StartCopy(name));
    }
    int holders = 0;
    int ended = 0;
    for (auto& copy : copies) {
        const std::string line = copy->ReadLine(15s).value_or("");
        holders += line.starts_with("holder ") ? 1 : 0;
        // The && is evaluated left to right, so WaitExit runs only for a copy that printed "ended
        // 0".
        ended += line == "ended 0" && copy->WaitExit(5s) == 0 ? 1 : 0;
    }
    EXPECT_EQ(holders, 1);
    EXPECT_EQ(ended, 3);
}

TEST(SingleInstanceTest, SecondStartShowsTheMessageWhenAsked) {
    const std::string name = UniqueName("message");
    std::unique_ptr<ChildProcess> first;
    ASSERT_NE(StartHolder(first, name), 0);
    auto second = StartCopy(name, {"--show-message"});
    // The box's title "友情提醒:"
    EXPECT_NE(
        test::PressKeysInWindow("\xE5\x8F\x8B\xE6\x83\x85\xE6\x8F\x90\xE9\x86\x92:", "key Return"),
        0);
    ExpectEndsWithZero(*second);
}

}  // namespace
}  // namespace mvaddr
