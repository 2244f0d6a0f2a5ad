#include "sys/DisplayConnection.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>

namespace mvaddr {
namespace {

// ICCCM's WM_STATE values and the EWMH message details used here.
constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kSourcePager = 2;  // EWMH: the request comes from a pager-like tool
constexpr std::uint32_t kStateRemove = 0;
constexpr std::uint32_t kStateAdd = 1;
// Property reads stop after this many 32-bit units (256 KiB).
constexpr std::uint32_t kMaxPropertyUnits = 1u << 16;

struct Property {
    xcb_atom_t type = XCB_NONE;
    std::uint8_t format = 0;
    std::string bytes;

    std::vector<std::uint32_t> Units32() const {
        std::vector<std::uint32_t> units(format == 32 ? bytes.size() / 4 : 0);
        if (!units.empty()) {  // memcpy may not be given the null data of an empty vector
            std::memcpy(units.data(), bytes.data(), units.size() * 4);
        }
        return units;
    }
};

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

bool IsValidUtf8(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        if (lead < 0x80) {
            extra = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        if (i + extra >= bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

std::string Latin1ToUtf8(const std::string& bytes) {
    std::string utf8;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

// STRING properties are Latin-1 by the book, but many programs write UTF-8
// bytes into them; bytes that read as UTF-8 are taken as such.
std::string StringPropertyToUtf8(const std::string& bytes) {
    return IsValidUtf8(bytes) ? bytes : Latin1ToUtf8(bytes);
}

}  // namespace

struct DisplayConnection::Impl {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    std::map<std::string, xcb_atom_t> atoms;

    Impl() {
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection) != 0) {
            return;
        }
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        if (screens.rem > 0) {
            root = screens.data->root;
        }
    }

    ~Impl() {
        if (connection != nullptr) {
            xcb_disconnect(connection);
        }
    }

    bool IsOpen() const {
        return connection != nullptr && xcb_connection_has_error(connection) == 0 &&
               root != XCB_NONE;
    }

    xcb_atom_t Atom(const std::string& name) {
        if (const auto known = atoms.find(name); known != atoms.end()) {
            return known->second;
        }
        auto reply = Owned(xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr));
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        atoms.emplace(name, atom);
        return atom;
    }

    std::optional<Property> Get(xcb_window_t window, const std::string& name) {
        xcb_generic_error_t* error = nullptr;
        auto reply = Owned(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0,
                             kMaxPropertyUnits),
            &error));
        std::free(error);
        if (!reply || reply->type == XCB_NONE) {
            return std::nullopt;
        }
        const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const int length = xcb_get_property_value_length(reply.get());
        return Property{reply->type, reply->format,
                        std::string(value, static_cast<std::size_t>(std::max(length, 0)))};
    }

    std::optional<std::uint32_t> FirstUnit(xcb_window_t window, const std::string& name) {
        const auto property = Get(window, name);
        if (!property) {
            return std::nullopt;
        }
        const auto units = property->Units32();
        if (units.empty()) {
            return std::nullopt;
        }
        return units.front();
    }

    // The window's attributes; null when no such window exists.
    ReplyPtr<xcb_get_window_attributes_reply_t> Attributes(xcb_window_t window) {
        xcb_generic_error_t* error = nullptr;
        auto reply = Owned(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), &error));
        std::free(error);
        return reply;
    }

    bool WindowManagerRuns() {
        const auto check = FirstUnit(root, "_NET_SUPPORTING_WM_CHECK");
        return check && Attributes(*check) != nullptr;
    }

    std::vector<xcb_window_t> Children(xcb_window_t window) {
        xcb_generic_error_t* error = nullptr;
        auto reply =
            Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), &error));
        std::free(error);
        if (!reply) {
            return {};
        }
        const xcb_window_t* children = xcb_query_tree_children(reply.get());
        return {children, children + xcb_query_tree_children_length(reply.get())};
    }

    // The window that carries WM_STATE at or under `top` (breadth first), or
    // `top` itself when none does.
    xcb_window_t ClientUnder(xcb_window_t top) {
        std::deque<xcb_window_t> pending{top};
        while (!pending.empty()) {
            const xcb_window_t window = pending.front();
            pending.pop_front();
            if (Get(window, "WM_STATE")) {
                return window;
            }
            for (const xcb_window_t child : Children(window)) {
                pending.push_back(child);
            }
        }
        return top;
    }

    void SendToRoot(xcb_window_t window, const std::string& type,
                    std::initializer_list<std::uint32_t> data) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom(type);
        std::copy(data.begin(), data.end(), event.data.data32);
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

    void WriteAboveState(xcb_window_t window, bool above) {
        const xcb_atom_t aboveAtom = Atom("_NET_WM_STATE_ABOVE");
        std::vector<std::uint32_t> states;
        if (const auto property = Get(window, "_NET_WM_STATE")) {
            states = property->Units32();
        }
        std::erase(states, aboveAtom);
        if (above) {
            states.push_back(aboveAtom);
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(states.size()),
                            states.data());
    }
};

DisplayConnection::DisplayConnection() : impl_(std::make_unique<Impl>()) {}
DisplayConnection::~DisplayConnection() = default;

bool DisplayConnection::IsOpen() const {
    return impl_->IsOpen();
}

std::vector<WindowId> DisplayConnection::ClientWindowsTopFirst() {
    std::vector<WindowId> windows;
    if (!IsOpen()) {
        return windows;
    }
    if (impl_->WindowManagerRuns()) {
        auto list = impl_->Get(impl_->root, "_NET_CLIENT_LIST_STACKING");
        if (!list) {
            list = impl_->Get(impl_->root, "_NET_CLIENT_LIST");
        }
        if (list) {
            const auto bottomFirst = list->Units32();
            windows.assign(bottomFirst.rbegin(), bottomFirst.rend());
            return windows;
        }
    }
    const auto bottomFirst = impl_->Children(impl_->root);
    for (auto top = bottomFirst.rbegin(); top != bottomFirst.rend(); ++top) {
        windows.push_back(impl_->ClientUnder(*top));
    }
    return windows;
}

WindowShowState DisplayConnection::ShowState(WindowId window) {
    if (!IsOpen() || window <= 0) {
        return WindowShowState::Missing;
    }
    const auto id = static_cast<xcb_window_t>(window);
    const auto attributes = impl_->Attributes(id);
    if (!attributes) {
        return WindowShowState::Missing;
    }
    if (attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
        return WindowShowState::Shown;
    }
    if (impl_->FirstUnit(id, "WM_STATE") == kIconicState) {
        return WindowShowState::Minimised;
    }
    return WindowShowState::Hidden;
}

ProcessId DisplayConnection::OwnerProcess(WindowId window) {
    if (!IsOpen() || window <= 0) {
        return 0;
    }
    return impl_->FirstUnit(static_cast<xcb_window_t>(window), "_NET_WM_PID").value_or(0);
}

std::string DisplayConnection::TitleUtf8(WindowId window) {
    if (!IsOpen() || window <= 0) {
        return {};
    }
    const auto id = static_cast<xcb_window_t>(window);
    if (const auto name = impl_->Get(id, "_NET_WM_NAME");
        name && name->type == impl_->Atom("UTF8_STRING") && !name->bytes.empty()) {
        return name->bytes;
    }
    const auto name = impl_->Get(id, "WM_NAME");
    if (!name) {
        return {};
    }
    if (name->type == impl_->Atom("UTF8_STRING")) {
        return name->bytes;
    }
    if (name->type == XCB_ATOM_STRING) {
        return StringPropertyToUtf8(name->bytes);
    }
    // Compound text without escape sequences is Latin-1; with them it is
    // not decoded here and counts as a title that cannot be read.
    if (name->type == impl_->Atom("COMPOUND_TEXT") &&
        name->bytes.find('\x1b') == std::string::npos) {
        return Latin1ToUtf8(name->bytes);
    }
    return {};
}

std::string DisplayConnection::ClassNameUtf8(WindowId window) {
    if (!IsOpen() || window <= 0) {
        return {};
    }
    const auto wmClass = impl_->Get(static_cast<xcb_window_t>(window), "WM_CLASS");
    if (!wmClass) {
        return {};
    }
    // WM_CLASS holds the instance name and then the class name, each ended
    // by a zero byte.
    const std::string& bytes = wmClass->bytes;
    const auto firstEnd = bytes.find('\0');
    std::string className = firstEnd == std::string::npos ? bytes : bytes.substr(firstEnd + 1);
    className = className.substr(0, className.find('\0'));
    return StringPropertyToUtf8(className);
}

void DisplayConnection::Map(WindowId window) {
    if (IsOpen() && window > 0) {
        xcb_map_window(impl_->connection, static_cast<xcb_window_t>(window));
    }
}

void DisplayConnection::Activate(WindowId window) {
    if (!IsOpen() || window <= 0) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window);
    if (impl_->WindowManagerRuns()) {
        impl_->SendToRoot(id, "_NET_ACTIVE_WINDOW", {kSourcePager, XCB_CURRENT_TIME, 0});
        return;
    }
    const std::uint32_t stackAbove = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(impl_->connection, id, XCB_CONFIG_WINDOW_STACK_MODE, &stackAbove);
    xcb_set_input_focus(impl_->connection, XCB_INPUT_FOCUS_POINTER_ROOT, id, XCB_CURRENT_TIME);
}

void DisplayConnection::RequestStaysOnTop(WindowId window, bool above) {
    if (!IsOpen() || window <= 0) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window);
    if (!impl_->WindowManagerRuns()) {
        impl_->WriteAboveState(id, above);
        return;
    }
    impl_->SendToRoot(
        id, "_NET_WM_STATE",
        {above ? kStateAdd : kStateRemove, impl_->Atom("_NET_WM_STATE_ABOVE"), 0, kSourcePager});
}

void DisplayConnection::PresetStaysOnTop(WindowId window, bool above) {
    if (IsOpen() && window > 0) {
        impl_->WriteAboveState(static_cast<xcb_window_t>(window), above);
    }
}

void DisplayConnection::Sync() {
    if (IsOpen()) {
        std::free(xcb_get_input_focus_reply(impl_->connection,
                                            xcb_get_input_focus(impl_->connection), nullptr));
    }
}

}  // namespace mvaddr
