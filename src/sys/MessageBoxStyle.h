#pragma once

#include <vector>

namespace mvaddr {

// The buttons of a message box; each one's value is what `OwnedMessageBox`
// gives when it is pressed.
enum class BoxButton { Ok = 0, Cancel = 1, Abort = 2, Retry = 3, Ignore = 4, Yes = 5, No = 6 };

enum class BoxIcon { None, Stop, Question, Exclamation, Information };

// What a message box shows: its buttons, left to right, and its icon.
struct MessageBoxLayout {
    std::vector<BoxButton> buttons;
    BoxIcon icon = BoxIcon::None;
};

// Style bits as callers of message boxes know them: the low four bits choose
// the buttons (0 OK, 1 OK Cancel, 2 Abort Retry Ignore, 3 Yes No Cancel,
// 4 Yes No, 5 Retry Cancel; any other value shows OK), the next four the icon
// (0x10 stop, 0x20 question, 0x30 exclamation, 0x40 information).
inline constexpr int kStyleInformation = 0x40;

MessageBoxLayout LayoutOfStyle(int style);

}  // namespace mvaddr
