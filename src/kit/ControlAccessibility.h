#pragma once

namespace mvaddr {

// Gives the kit's labels and picture boxes the accessible interface of Qt's
// own controls: a label or picture box with a click handler is a link or a
// push button that screen readers can press (the press runs the handler); one
// without is static text or a graphic. Qt's buttons and edit boxes, which the
// kit's buttons and edit box are, have theirs already. Installed once for
// the process; the kit's controls call it as they are made.
void EnsureControlAccessibility();

}  // namespace mvaddr
