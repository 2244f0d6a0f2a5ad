/*
 * Builds the tray menu and routes the tray icon's events and the menu's clicks to the tool's
 * commands. BuildTrayMenu inserts the top-level items first, then three copy items and three open
 * items under their parents. OnTrayMenuCommand recognises most clicked items by comparing their
 * title with the shared texts. After a parse, ShowTrayMenuItems reveals the address entries and
 * the quality items that have an address. The icon handlers and Quit check that a window is loaded
 * before using it.
 */
#include "app/TrayCommands.h"

#include <QCursor>

#include "app/Globals.h"
#include "app/IgnoringFailures.h"
#include "app/MainWindow.h"
#include "app/ParseCommand.h"
#include "app/Platform.h"
#include "app/ResultCommands.h"
#include "app/RunTime.h"
#include "app/ToolTexts.h"
#include "app/TrayMenuItem.h"
#include "app/WindowCommands.h"

namespace mvaddr {
namespace {

constexpr std::uint32_t kMenuTextColour = 0xFF000000;
constexpr std::uint32_t kMenuLineColour = 0xFF606060;
constexpr int kMenuItemHeight = 27;

// One menu row to insert: the parent item's number (0 for the top level), its title, and whether
// it starts visible.
struct ItemRow {
    int parent;
    const Text* title;  // nullptr for a separator
    bool visible;
};

// Removes the tray icon first, then ends with exit code 0; endProgram does not return.
void Quit() {
    if (MainWindow* window = LoadedMainWindow()) {
        window->removeTrayIcon();
    }
    ToolPlatform().endProgram(0);
}

void ToggleWindowVisibility() {
    MainWindow* window = LoadedMainWindow();
    if (window == nullptr) {
        return;
    }
    FormWindow& form = window->window();
    form.setVisible(!form.isVisible());
}

}  // namespace

void BuildTrayMenu() {
    MenuEx& menu = TrayMenu();
    menu.setAttributes(MenuAttributes{
        .onClick = [](int itemNumber) { OnTrayMenuCommand(itemNumber); },
        .textColour = kMenuTextColour,
        .lineColour = kMenuLineColour,
        .itemHeight = kMenuItemHeight,
        .layout = {1, 0, 0, 5, 5},
        .userValue = 0,
    });
    const ToolTexts& texts = Texts();
    // At the top level, only parse, the lower separator, pin, contact and quit start visible. The
    // upper separator, the copy and open entries and their six quality items stay hidden until a
    // parse.
    const ItemRow rows[] = {
        {0, &texts.pasteAndParse, true},
        {0, nullptr, false},
        {0, &texts.copyAddress, false},
        {0, &texts.openVideo, false},
        {0, nullptr, true},
        {0, &texts.pinWindow, true},
        {0, &texts.contact, true},
        {0, &texts.quit, true},
        {kCopyAddressItem, &texts.copyQuality[0], false},
        {kCopyAddressItem, &texts.copyQuality[1], false},
        {kCopyAddressItem, &texts.copyQuality[2], false},
        {kOpenVideoItem, &texts.openQuality[0], false},
        {kOpenVideoItem, &texts.openQuality[1], false},
        {kOpenVideoItem, &texts.openQuality[2], false},
    };
    // A null title marks a separator, which is inserted with an empty text.
    for (const ItemRow& row : rows) {
        if (row.title == nullptr) {
            menu.insertItem(row.parent, Text(), MenuItemKind::Separator, row.visible);
        } else {
            menu.insertItem(row.parent, *row.title, MenuItemKind::Item, row.visible);
        }
    }
}

TrayAction TrayActionFor(TrayHost host, int code) {
    switch (code) {
        case TrayIcon::kClick:
            return host == TrayHost::StatusNotifier ? TrayAction::ToggleWindow
                                                    : TrayAction::Nothing;
        case TrayIcon::kDoubleClick:
            return TrayAction::ToggleWindow;
        case TrayIcon::kContextClick:
            return TrayAction::PopUpMenu;
        default:
            return TrayAction::Nothing;
    }
}

void OnTrayIconEvent(int code) {
    MainWindow* window = LoadedMainWindow();
    const TrayIcon* icon = window != nullptr ? window->trayIcon() : nullptr;
    // Without a window or an icon, the host is taken as XEmbed, so a lone click does nothing.
    const TrayHost host = icon != nullptr ? icon->kind() : TrayHost::XEmbed;
    switch (TrayActionFor(host, code)) {
        case TrayAction::ToggleWindow:
            ToggleWindowVisibility();
            break;
        case TrayAction::PopUpMenu: {
            const QPoint pointer = QCursor::pos();
            TrayMenu().popUp(pointer.x(), pointer.y());
            break;
        }
        case TrayAction::Nothing:
            break;
    }
}

void OnTrayMenuCommand(int itemNumber) {
    // Items are matched by title, so the titles must stay distinct; the pin item is the only one
    // matched by its number.
    const Text title = TrayMenu().title(itemNumber);
    const ToolTexts& texts = Texts();
    if (title == texts.pasteAndParse) {
        // Paste runs before parse so the parse reads the freshly pasted address; both run inside
        // one IgnoringFailures call.
        IgnoringFailures([] {
            PasteAddress();
            StartParse();
        });
        return;
    }
    // Each quality is checked for both its copy title and its open title before moving on to the
    // next quality.
    for (const Quality quality : kQualities) {
        if (title == texts.copyQuality[IndexOf(quality)]) {
            CopyAddress(quality, true);
            return;
        }
        if (title == texts.openQuality[IndexOf(quality)]) {
            OpenAddressFromMenu(quality);
            return;
        }
    }
    if (itemNumber == kPinItem) {
        TogglePinOnTop();
    } else if (title == texts.contact) {
        OpenContactLink();
    } else if (title == texts.quit) {
        Quit();
    }
}

void UpdateTrayMenuItems() {
    // Takes the qualities that have a stored address now and shows the menu to match.
    ShowTrayMenuItems(VideoAddresses().presentQualities());
}

void ShowTrayMenuItems(const std::array<bool, 3>& present) {
    MenuEx& menu = TrayMenu();
    // The upper separator and the copy and open parents are shown every time, whatever present
    // holds.
    for (const int entry : {kUpperSeparatorItem, kCopyAddressItem, kOpenVideoItem}) {
        menu.setItemVisible(entry, true);
    }
    for (const Quality quality : kQualities) {
        // For example, present {true, false, true} shows copy and open for standard and super, and
        // hides both high items.
        menu.setItemVisible(PartsOf(quality).copyItem, present[IndexOf(quality)]);
        menu.setItemVisible(PartsOf(quality).openItem, present[IndexOf(quality)]);
    }
}

}  // namespace mvaddr
