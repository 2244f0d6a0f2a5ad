#pragma once

namespace mvaddr {

// The tray menu's items by number, in the order they are inserted.
enum TrayMenuItem : int {
    kPasteAndParseItem = 1,
    kUpperSeparatorItem = 2,
    kCopyAddressItem = 3,
    kOpenVideoItem = 4,
    kLowerSeparatorItem = 5,
    kPinItem = 6,
    kContactItem = 7,
    kQuitItem = 8,
    kCopyStandardItem = 9,
    kCopyHighItem = 10,
    kCopySuperItem = 11,
    kOpenStandardItem = 12,
    kOpenHighItem = 13,
    kOpenSuperItem = 14,
};

}  // namespace mvaddr
