/*
 * Checks LayoutOfStyle against a table of style values, each paired with the buttons, in order,
 * and the icon it should give.
 */
#include "sys/MessageBoxStyle.h"

#include <gtest/gtest.h>

namespace mvaddr {
namespace {

TEST(MessageBoxStyleTest, StyleChoosesButtonsAndIcon) {
    using enum BoxButton;
    struct Case {
        int style;
        std::vector<BoxButton> buttons;
        BoxIcon icon;
    };
    const Case cases[] = {
        {0, {Ok}, BoxIcon::None},
        {0x40, {Ok}, BoxIcon::Information},
        {0x11, {Ok, Cancel}, BoxIcon::Stop},
        {0x22, {Abort, Retry, Ignore}, BoxIcon::Question},
        {0x33, {Yes, No, Cancel}, BoxIcon::Exclamation},
        {0x04, {Yes, No}, BoxIcon::None},
        {0x45, {Retry, Cancel}, BoxIcon::Information},
        {0x106, {Ok}, BoxIcon::None},  // unknown button set, default-button bits
    };
    for (const Case& c : cases) {
        const MessageBoxLayout layout = LayoutOfStyle(c.style);
        // Buttons are compared as whole vectors, so both their order and their count must match;
        // the style in the message names the failing case.
        EXPECT_EQ(layout.buttons, c.buttons) << "style " << c.style;
        EXPECT_EQ(layout.icon, c.icon) << "style " << c.style;
    }
}

}  // namespace
}  // namespace mvaddr
