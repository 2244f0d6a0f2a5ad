#pragma once

#include "sys/WindowId.h"
#include "text/Text.h"

namespace mvaddr {

class DisplayConnection;

// Class names are cut to this many bytes, never inside a two-byte character.
inline constexpr std::size_t kClassNameMaxBytes = 49;

// The window's title (_NET_WM_NAME, else WM_NAME) in code page 936; "" when
// it has none or it cannot be read. A title property longer than
// kTextPropertyMaxBytes (1 MiB, DisplayConnection.h) is cut there, never
// inside a character.
Text WindowTitle(WindowId window);
// The class part of the window's WM_CLASS in code page 936, at most
// kClassNameMaxBytes bytes; "" when it has none.
Text WindowClassName(WindowId window);

// The same over a connection the caller keeps open.
Text WindowTitle(DisplayConnection& display, WindowId window);
Text WindowClassName(DisplayConnection& display, WindowId window);

}  // namespace mvaddr
