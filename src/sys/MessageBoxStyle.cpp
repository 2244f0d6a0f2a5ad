/*
 * Turns a message-box style number into the buttons and icon to show. The low four bits pick the
 * button set and the next four pick the icon. Any value outside the known cases falls back to OK
 * alone, or to no icon.
 */
#include "sys/MessageBoxStyle.h"

namespace mvaddr {
namespace {

std::vector<BoxButton> ButtonsOf(int style) {
    using enum BoxButton;
    switch (style & 0x0F) {
        case 1:
            return {Ok, Cancel};
        case 2:
            return {Abort, Retry, Ignore};
        case 3:
            return {Yes, No, Cancel};
        case 4:
            return {Yes, No};
        case 5:
            return {Retry, Cancel};
        default:
            return {Ok};
    }
}

BoxIcon IconOf(int style) {
    // Example: style 0x24 masks to 4 here and gives Yes No, and masks to 0x20 here and gives the
    // question icon.
    switch (style & 0xF0) {
        case 0x10:
            return BoxIcon::Stop;
        case 0x20:
            return BoxIcon::Question;
        case 0x30:
            return BoxIcon::Exclamation;
        case 0x40:
            return BoxIcon::Information;
        default:
            return BoxIcon::None;
    }
}

}  // namespace

MessageBoxLayout LayoutOfStyle(int style) {
    return {ButtonsOf(style), IconOf(style)};
}

}  // namespace mvaddr
