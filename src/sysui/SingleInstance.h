#pragma once

#include <functional>
#include <optional>

#include "text/Text.h"

namespace mvaddr {

// Registers the program's end routine: it runs the program's exit routines and ends the process
// with the given code. Without one, EndProgram calls std::exit.
void SetEndRoutine(std::function<void(int exitCode)> routine);
// Ends the program through the registered end routine; never returns.
[[noreturn]] void EndProgram(int exitCode);
// In the copy that holds the name: called when a later start asks it to show its window (the
// later start found no visible window of it). Runs on a thread of the guard's own, so the callee
// must hand the work to its UI thread.
void SetShowRequestHandler(std::function<void()> handler);

// Keeps the program to one running copy per instance name and user. The
// first copy takes the name (left out or "": the executable's full path) and
// holds it until it ends; this call then returns. A later copy does not
// return: it shows `message` (left out: "对不起,该进程已打开!") in a box of
// `style` (left out: 0) under "友情提醒:" when `showMessage` is true; brings
// the running copy's window to the front when `activate` is true (or, when
// that copy shows no window, asks it to show one); and ends the program with
// exit code 0 through EndProgram. When the name can be neither taken nor
// reached (another user's socket sits on it, or one that does not answer
// within 1.5 s), the copy runs on without holding it.
void ForbidSecondInstance(std::optional<Text> name = std::nullopt,
                          std::optional<bool> showMessage = std::nullopt,
                          std::optional<Text> message = std::nullopt,
                          std::optional<int> style = std::nullopt,
                          std::optional<bool> activate = std::nullopt);

// The name the guard uses when it is given none: the executable's full path
// in code page 936, with every "\" (whole characters only) turned into "/".
Text DefaultInstanceName();

}  // namespace mvaddr
