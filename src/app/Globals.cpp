/*
 * Holds the two shared objects in file-local pointers. InitGlobals creates them and ReleaseGlobals
 * frees the menu first; the accessors dereference without checks, so they are used only in
 * between.
 */
#include "app/Globals.h"

#include <memory>

namespace mvaddr {
namespace {
std::shared_ptr<VideoAddressStore> storedAddresses;
std::unique_ptr<MenuEx> trayMenu;
}  // namespace

void InitGlobals() {
    trayMenu = std::make_unique<MenuEx>();
    storedAddresses = std::make_shared<VideoAddressStore>();
}

void ReleaseGlobals() {
    trayMenu.reset();
    storedAddresses.reset();
}

VideoAddressStore& VideoAddresses() {
    return *storedAddresses;
}

std::shared_ptr<VideoAddressStore> SharedVideoAddresses() {
    return storedAddresses;
}

MenuEx& TrayMenu() {
    return *trayMenu;
}

}  // namespace mvaddr
