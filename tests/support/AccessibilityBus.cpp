/*
 * Reads a running program's accessible objects over AT-SPI through libatspi, runs their actions
 * and collects the changes of their names. Free helpers turn libatspi objects into
 * AccessibleObject values, releasing each string and reference they receive. WalkApplication looks
 * among the desktop's top-level objects for those with the given name and walks each one depth
 * first. The constructor starts libatspi and registers a listener for accessible-name changes,
 * whose callback appends the source's role and current name to Listener::announced. namesAnnounced
 * first runs the default main context so that queued events reach that callback, then hands them
 * out and clears them.
 */
#include "AccessibilityBus.h"

#include <atspi/atspi.h>

#include <functional>

namespace mvaddr::test {
namespace {

// Takes a string libatspi hands over.
std::string Taken(gchar* text) {
    // A null string becomes ""; g_free accepts null, so the free runs in both cases.
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

std::vector<std::string> ActionsOf(AtspiAccessible* object) {
    std::vector<std::string> names;
    AtspiAction* action = atspi_accessible_get_action_iface(object);
    // An object without the action interface has no actions, giving an empty list.
    if (action == nullptr) {
        return names;
    }
    const gint count = atspi_action_get_n_actions(action, nullptr);
    for (gint i = 0; i < count; ++i) {
        names.push_back(Taken(atspi_action_get_action_name(action, i, nullptr)));
    }
    g_object_unref(action);
    return names;
}

AccessibleObject Read(AtspiAccessible* object) {
    AccessibleObject read{
        .role = Taken(atspi_accessible_get_role_name(object, nullptr)),
        .name = Taken(atspi_accessible_get_name(object, nullptr)),
        .description = Taken(atspi_accessible_get_description(object, nullptr)),
        .actions = ActionsOf(object),
    };
    // Without a state set, both flags keep their false defaults.
    if (AtspiStateSet* states = atspi_accessible_get_state_set(object)) {
        read.focusable = atspi_state_set_contains(states, ATSPI_STATE_FOCUSABLE);
        read.focused = atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
        g_object_unref(states);
    }
    return read;
}

// Calls `visit` for the object and everything under it, depth first, until
// it returns false.
bool Walk(AtspiAccessible* object, const std::function<bool(AtspiAccessible*)>& visit) {
    if (!visit(object)) {
        return false;
    }
    const gint count = atspi_accessible_get_child_count(object, nullptr);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, nullptr);
        // Children that cannot be fetched are skipped rather than ending the walk.
        if (child == nullptr) {
            continue;
        }
        const bool goOn = Walk(child, visit);
        // The child is released before the stop is passed up, so an early stop leaves no reference
        // behind.
        g_object_unref(child);
        if (!goOn) {
            return false;
        }
    }
    return true;
}

// Calls `visit` for each object of the named application.
void WalkApplication(const std::string& application,
                     const std::function<bool(AtspiAccessible*)>& visit) {
    AtspiAccessible* desktop = atspi_get_desktop(0);
    // Asked afresh each time: the program changes while the test watches.
    atspi_accessible_set_cache_mask(desktop, ATSPI_CACHE_NONE);
    const gint count = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (app == nullptr) {
            continue;
        }
        if (Taken(atspi_accessible_get_name(app, nullptr)) == application) {
            // Walk's result is ignored, so a visit that stops ends only the walk of this
            // application; a later top-level object of the same name is still walked.
            Walk(app, visit);
        }
        g_object_unref(app);
    }
    g_object_unref(desktop);
}

}  // namespace

struct AccessibilityBus::Listener {
    AtspiEventListener* listener = nullptr;
    std::vector<std::pair<std::string, std::string>> announced;  // role, new name

    // The event names the object, not its new name: read the name now, as
    // screen readers do.
    static void OnEvent(AtspiEvent* event, void* self) {
        auto* heard = static_cast<Listener*>(self);
        heard->announced.emplace_back(Taken(atspi_accessible_get_role_name(event->source, nullptr)),
                                      Taken(atspi_accessible_get_name(event->source, nullptr)));
        // The event is freed here, once its source has been read.
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }
};

AccessibilityBus::AccessibilityBus() : listener_(std::make_unique<Listener>()) {
    atspi_init();
    // Listener sits on the heap, so the address given as user data stays the same for the life of
    // this non-copyable object.
    listener_->listener = atspi_event_listener_new(Listener::OnEvent, listener_.get(), nullptr);
    atspi_event_listener_register(listener_->listener, "object:property-change:accessible-name",
                                  nullptr);
}

AccessibilityBus::~AccessibilityBus() {
    // Deregistering, unref and atspi_exit undo the constructor's steps in reverse order.
    atspi_event_listener_deregister(listener_->listener, "object:property-change:accessible-name",
                                    nullptr);
    g_object_unref(listener_->listener);
    atspi_exit();
}

std::vector<AccessibleObject> AccessibilityBus::objectsOf(const std::string& application) const {
    std::vector<AccessibleObject> objects;
    WalkApplication(application, [&objects](AtspiAccessible* object) {
        objects.push_back(Read(object));
        return true;
    });
    return objects;
}

std::optional<AccessibleObject> AccessibilityBus::focusedIn(const std::string& application) const {
    // The whole tree is read first, then the first focused object in depth-first order is chosen.
    for (const AccessibleObject& object : objectsOf(application)) {
        if (object.focused) {
            return object;
        }
    }
    return std::nullopt;
}

bool AccessibilityBus::doAction(const std::string& application, const std::string& role,
                                const std::string& name, const std::string& action) const {
    bool done = false;
    WalkApplication(application, [&](AtspiAccessible* object) {
        const AccessibleObject read = Read(object);
        // Returning true lets the walk go on to the next object.
        if (read.role != role || read.name != name) {
            return true;
        }
        for (std::size_t i = 0; i < read.actions.size(); ++i) {
            if (read.actions[i] == action) {
                // The interface is fetched again because ActionsOf released its own reference; the
                // index is that action's position in read.actions.
                AtspiAction* actions = atspi_accessible_get_action_iface(object);
                done = atspi_action_do_action(actions, static_cast<gint>(i), nullptr);
                g_object_unref(actions);
            }
        }
        // The first object with that role and name ends the walk whether or not it had the action;
        // if several of its actions share the name, `done` holds the result of the last.
        return false;
    });
    return done;
}

std::vector<std::string> AccessibilityBus::namesAnnounced(const std::string& role) {
    // The events wait in the main context until it runs.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::vector<std::string> names;
    for (const auto& [announcer, name] : listener_->announced) {
        if (announcer == role) {
            names.push_back(name);
        }
    }
    // Events of other roles are dropped too, so each call sees only what came in since the
    // previous one.
    listener_->announced.clear();
    return names;
}

}  // namespace mvaddr::test
