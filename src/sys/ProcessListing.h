#pragma once

#include <optional>
#include <vector>

#include "sys/WindowId.h"
#include "text/Text.h"

namespace mvaddr {

// One running process: its id and the file name of its executable (no
// folder), in code page 936.
struct ProcessEntry {
    ProcessId id = 0;
    Text executableName;
};

// The running processes from /proc, by ascending id. The executable name is
// the file name of /proc/PID/exe, without the kernel's " (deleted)" only
// when that file was removed; where that link cannot be read (another
// user's process, a zombie, a kernel thread) it is the kernel's command name
// from /proc/PID/comm, read whole: at most the first 15 bytes of that file
// name, less a character the 15 bytes cut.
std::vector<ProcessEntry> ListProcesses();

// Is `listed` the whole name `sought`? With `caseCounts` false, ASCII letters
// compare without regard to case; the bytes of a two-byte character always
// compare exactly.
bool SameExecutableName(const Text& listed, const Text& sought, bool caseCounts);

// The id of the first process (lowest id) whose executable name is `name`;
// 0 when none is. Letter case counts only when `caseCounts` is true.
ProcessId ProcessIdByName(const Text& name, std::optional<bool> caseCounts = std::nullopt);

// The id of the calling process.
ProcessId CurrentProcessId();

// The full path of the calling process's executable (/proc/self/exe) in code
// page 936; "" when it cannot be read.
Text OwnExecutablePath();

// The file name part of a path: what follows its last "/".
Text ExecutableFileName(const Text& path);

}  // namespace mvaddr
