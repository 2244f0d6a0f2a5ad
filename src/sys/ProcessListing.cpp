#include "sys/ProcessListing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

#include "sys/Utf8Tail.h"
#include "text/CodePage.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

// The kernel marks the link of an executable that was removed after the
// start.
constexpr std::string_view kDeletedMark = " (deleted)";
// The kernel keeps this many bytes of a command name.
constexpr std::size_t kCommandNameMaxBytes = 15;

std::optional<ProcessId> ParseProcessId(const char* name) {
    const std::string_view digits(name);
    ProcessId id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc() || end != digits.data() + digits.size() || id == 0) {
        return std::nullopt;
    }
    return id;
}

std::string ReadLink(const std::string& path) {
    std::array<char, 4096> buffer{};
    const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return {};
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Is the file behind the link `exeLink` removed (no name links to it)?
bool IsRemoved(const std::string& exeLink) {
    struct stat file {};
    return stat(exeLink.c_str(), &file) == 0 && file.st_nlink == 0;
}

// The path of the executable that the link `exeLink` (/proc/PID/exe) names.
// The kernel's mark goes only where the file is really gone: a file may
// itself be named so.
std::string ExecutablePath(const std::string& exeLink) {
    std::string target = ReadLink(exeLink);
    if (target.ends_with(kDeletedMark) && IsRemoved(exeLink)) {
        target.resize(target.size() - kDeletedMark.size());
    }
    return target;
}

std::string FileNamePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's command name, all of it (it may hold a line feed), without
// the line feed the kernel adds. A name that fills the kernel's bytes was
// cut there, maybe inside a character, which is then dropped.
std::string CommandName(const std::string& procDir) {
    std::ifstream comm(procDir + "/comm", std::ios::binary);
    std::string name{std::istreambuf_iterator<char>(comm), std::istreambuf_iterator<char>()};
    if (name.ends_with('\n')) {
        name.pop_back();
    }
    if (name.size() == kCommandNameMaxBytes) {
        name.resize(name.size() - PartialUtf8TailBytes(name));
    }
    return name;
}

// "" when the process has ended meanwhile or has no name at all.
Text ExecutableNameOf(ProcessId id) {
    const std::string procDir = "/proc/" + std::to_string(id);
    std::string name = FileNamePart(ExecutablePath(procDir + "/exe"));
    if (name.empty()) {
        name = CommandName(procDir);
    }
    return Utf8ToAnsi(name);
}

}  // namespace

std::vector<ProcessEntry> ListProcesses() {
    std::vector<ProcessEntry> processes;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return processes;
    }
    while (const dirent* entry = readdir(proc)) {
        const auto id = ParseProcessId(entry->d_name);
        if (!id) {
            continue;
        }
        Text name = ExecutableNameOf(*id);
        if (!name.empty()) {
            processes.push_back({*id, std::move(name)});
        }
    }
    closedir(proc);
    std::sort(processes.begin(), processes.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.id < b.id; });
    return processes;
}

bool SameExecutableName(const Text& listed, const Text& sought, bool caseCounts) {
    if (listed.size() != sought.size()) {
        return false;
    }
    if (listed.empty()) {
        return true;
    }
    return FindText(listed, sought, 1, caseCounts ? CaseRule::Exact : CaseRule::IgnoreAscii) == 1;
}

ProcessId ProcessIdByName(const Text& name, std::optional<bool> caseCounts) {
    for (const ProcessEntry& process : ListProcesses()) {
        if (SameExecutableName(process.executableName, name, caseCounts.value_or(false))) {
            return process.id;
        }
    }
    return 0;
}

ProcessId CurrentProcessId() {
    return static_cast<ProcessId>(getpid());
}

Text OwnExecutablePath() {
    return Utf8ToAnsi(ExecutablePath("/proc/self/exe"));
}

Text ExecutableFileName(const Text& path) {
    return FileNamePart(path);
}

}  // namespace mvaddr
