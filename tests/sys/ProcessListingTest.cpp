#include "sys/ProcessListing.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "ChildProcess.h"
#include "sys/WindowSearch.h"
#include "text/CodePage.h"

namespace mvaddr {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;

// A copy of sleep(1) under a chosen file name (UTF-8), running for the test.
class NamedSleeper {
  public:
    explicit NamedSleeper(const std::string& fileName) {
        char pattern[] = "/tmp/mvaddr-proc.XXXXXX";
        folder_ = mkdtemp(pattern);
        path_ = folder_ / fileName;
        fs::copy_file("/bin/sleep", path_);
        process_ = std::make_unique<ChildProcess>(std::vector<std::string>{path_.string(), "30"});
    }
    ~NamedSleeper() {
        process_.reset();
        fs::remove_all(folder_);
    }
    ProcessId Id() const { return static_cast<ProcessId>(process_->Pid()); }
    void RemoveExecutable() { fs::remove(path_); }

  private:
    fs::path folder_;
    fs::path path_;
    std::unique_ptr<ChildProcess> process_;
};

TEST(SameExecutableNameTest, ComparesWholeNamesWithTheCaseRule) {
    struct Case {
        Text listed;
        Text sought;
        bool caseCounts;
        bool same;
    };
    const Case cases[] = {
        {"Tool.EXE", "tool.exe", false, true},
        {"Tool.EXE", "tool.exe", true, false},
        {"Tool.EXE", "Tool.EXE", true, true},
        {"tool.exe", "tool", false, false},
        {"tool", "tool.exe", false, false},
        {"", "", false, true},
        // The trail byte 0x41 ("A") of a two-byte character never folds.
        {"\x81\x41.exe", "\x81\x61.exe", false, false},
        {"\x81\x41.EXE", "\x81\x41.exe", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameExecutableName(c.listed, c.sought, c.caseCounts), c.same)
            << c.listed << " / " << c.sought << " caseCounts=" << c.caseCounts;
    }
}

TEST(ProcessIdByNameTest, FindsARunningExecutableByItsWholeName) {
    NamedSleeper sleeper("MvCaseProbe.bin");
    ASSERT_GT(sleeper.Id(), 0u);
    EXPECT_EQ(ProcessIdByName("mvcaseprobe.BIN"), sleeper.Id());
    EXPECT_EQ(ProcessIdByName("mvcaseprobe.BIN", false), sleeper.Id());
    EXPECT_EQ(ProcessIdByName("MvCaseProbe.bin", true), sleeper.Id());
    EXPECT_EQ(ProcessIdByName("mvcaseprobe.bin", true), 0u);
    EXPECT_EQ(ProcessIdByName("MvCaseProbe"), 0u);
    EXPECT_EQ(ProcessIdByName("MvCaseProbe.bin.old"), 0u);
}

TEST(ProcessIdByNameTest, ComparesChineseNamesInCodePage936) {
    const std::string utf8Name = "\xE6\x8E\xA2\xE9\x92\x88.bin";  // 探针.bin
    NamedSleeper sleeper(utf8Name);
    EXPECT_EQ(ProcessIdByName(Utf8ToAnsi(utf8Name)), sleeper.Id());
}

TEST(ProcessIdByNameTest, FindsAProcessWhoseExecutableWasRemoved) {
    NamedSleeper sleeper("MvRemovedProbe");
    sleeper.RemoveExecutable();
    EXPECT_EQ(ProcessIdByName("MvRemovedProbe"), sleeper.Id());
}

// A live executable whose file name itself ends in " (deleted)" keeps it;
// one whose file is gone is listed without the mark the kernel adds.
TEST(ProcessIdByNameTest, KeepsADeletedMarkThatIsPartOfTheFileName) {
    NamedSleeper live("MvFake (deleted)");
    EXPECT_EQ(ProcessIdByName("MvFake (deleted)"), live.Id());
    EXPECT_EQ(ProcessIdByName("MvFake"), 0u);

    NamedSleeper gone("MvGone (deleted)");
    gone.RemoveExecutable();
    EXPECT_EQ(ProcessIdByName("MvGone (deleted)"), gone.Id());
}

// A child that names itself `commandName` and ends, unreaped: a zombie, whose
// executable link cannot be read, so its name comes from comm.
class NamedZombie {
  public:
    explicit NamedZombie(const std::string& commandName) {
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_NAME, commandName.c_str());
            _exit(0);
        }
        siginfo_t info{};
        ended_ = pid_ > 0 && waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) == 0;
    }
    ~NamedZombie() {
        if (pid_ > 0) {
            waitpid(pid_, nullptr, 0);
        }
    }
    NamedZombie(const NamedZombie&) = delete;
    NamedZombie& operator=(const NamedZombie&) = delete;

    bool Ended() const { return ended_; }
    // Its name as the listing gives it; "(unlisted)" when it is not listed.
    Text ListedName() const {
        for (const ProcessEntry& process : ListProcesses()) {
            if (process.id == static_cast<ProcessId>(pid_)) {
                return process.executableName;
            }
        }
        return "(unlisted)";
    }

  private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

TEST(ProcessListingTest, ReadsACommandNameWholeAndDropsACharacterTheKernelCut) {
    const struct {
        std::string commandName;  // UTF-8, as the process sets it
        std::string listedUtf8;   // what the listing gives, before code page 936
    } cases[] = {
        {"zz\nnl", "zz\nnl"},
        // The kernel keeps 15 bytes: "ab", four whole characters and the
        // first byte of 长.
        {"ab\xE4\xB8\xAD\xE6\x96\x87\xE9\x9D\x9E\xE5\xB8\xB8\xE9\x95\xBF",
         "ab\xE4\xB8\xAD\xE6\x96\x87\xE9\x9D\x9E\xE5\xB8\xB8"},
        // 15 bytes that end on a whole character stay as they are.
        {"abc\xE4\xB8\xAD\xE6\x96\x87\xE9\x9D\x9E\xE5\xB8\xB8",
         "abc\xE4\xB8\xAD\xE6\x96\x87\xE9\x9D\x9E\xE5\xB8\xB8"},
    };
    for (const auto& c : cases) {
        NamedZombie zombie(c.commandName);
        ASSERT_TRUE(zombie.Ended());
        EXPECT_EQ(zombie.ListedName(), Utf8ToAnsi(c.listedUtf8)) << c.commandName;
    }
}

TEST(ProcessIdByNameTest, NoProcessRunsAnUnknownExecutable) {
    EXPECT_EQ(ProcessIdByName("no-such-program-7f3a.exe"), 0u);
    EXPECT_EQ(WindowOfExecutable("no-such-program-7f3a.exe"), -1);
}

TEST(ProcessListingTest, ListsTheCallingProcessByItsExecutableName) {
    const auto processes = ListProcesses();
    const auto self = std::find_if(processes.begin(), processes.end(), [](const ProcessEntry& p) {
        return p.id == CurrentProcessId();
    });
    ASSERT_NE(self, processes.end());
    EXPECT_EQ(self->executableName, ExecutableFileName(OwnExecutablePath()));
    EXPECT_TRUE(std::is_sorted(processes.begin(), processes.end(),
                               [](const auto& a, const auto& b) { return a.id < b.id; }));
}

}  // namespace
}  // namespace mvaddr
