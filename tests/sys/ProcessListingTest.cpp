#include "sys/ProcessListing.h"

#include <gtest/gtest.h>
#include <stdlib.h>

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
