#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mvaddr::test {

// One accessible object of a program as a screen reader sees it on the
// accessibility bus (AT-SPI), read fresh from the program, not from a cache.
struct AccessibleObject {
    std::string role;  // AT-SPI's role name: "push button", "label", "text", ...
    std::string name;
    std::string description;
    bool focusable = false;
    bool focused = false;
    std::vector<std::string> actions;
};

// A client of the accessibility bus of the session (DBUS_SESSION_BUS_ADDRESS
// leads to it): reads a program's objects, runs their actions and hears the
// changes of their names. libatspi starts once per process: make one client
// for the whole run, and use it on one thread.
class AccessibilityBus {
  public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Every object of the application of that name, depth first; empty while
    // it is not on the bus.
    std::vector<AccessibleObject> objectsOf(const std::string& application) const;
    // The object of the application that has the keyboard focus.
    std::optional<AccessibleObject> focusedIn(const std::string& application) const;
    // Runs the named action of the first object of that role and name; false
    // when there is no such object or action.
    bool doAction(const std::string& application, const std::string& role, const std::string& name,
                  const std::string& action) const;
    // The names of the objects of the role that announced a change of their
    // name since the last call, in order, each read as the change is heard
    // (the call hears the changes that came in; call it often to read each
    // name before it changes again).
    std::vector<std::string> namesAnnounced(const std::string& role);

  private:
    struct Listener;
    std::unique_ptr<Listener> listener_;
};

}  // namespace mvaddr::test
