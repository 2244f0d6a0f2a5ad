#pragma once

#include <optional>

#include "sys/WindowId.h"
#include "text/Text.h"

namespace mvaddr {

// Shows a modal message box with the buttons and icon of `style` (see
// MessageBoxStyle.h; left out: information icon and OK) under `title` (left
// out: "友情提醒"), transient for `owner` (left out: a shown window of the
// calling process, looked for during kShortWindowSearchMs; 0 for none), and
// waits for the user. Gives the pressed button (BoxButton's value) or -1
// when the box cannot be shown (no X display, or a Qt application of
// another kind or on another thread). Runs a Qt application of its own for
// the box when the process has none.
int OwnedMessageBox(const std::optional<Text>& message = std::nullopt,
                    std::optional<int> style = std::nullopt,
                    const std::optional<Text>& title = std::nullopt,
                    std::optional<WindowId> owner = std::nullopt);

}  // namespace mvaddr
