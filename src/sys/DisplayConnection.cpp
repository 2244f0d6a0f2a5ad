#include "sys/DisplayConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "sys/Utf8Tail.h"
#include "sys/XServerSocket.h"

namespace mvaddr {
namespace {

// ICCCM's WM_STATE values and the EWMH message details used here.
constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kSourcePager = 2;  // EWMH: the request comes from a pager-like tool
constexpr std::uint32_t kStateRemove = 0;
constexpr std::uint32_t kStateAdd = 1;
// Reads of window lists stop after this many bytes (65,536 windows).
constexpr std::size_t kListPropertyMaxBytes = std::size_t{1} << 18;
// X window ids are 32 bits wide.
constexpr WindowId kLargestWindowId = 0xFFFFFFFF;

using Clock = std::chrono::steady_clock;

struct Property {
    xcb_atom_t type = XCB_NONE;
    std::uint8_t format = 0;
    std::string bytes;
    bool cut = false;  // the property is longer than what was read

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

// UTF-8 text of a property, without a character its cut left unfinished.
std::string Utf8Text(const std::string& bytes, bool cut) {
    return cut ? bytes.substr(0, bytes.size() - PartialUtf8TailBytes(bytes)) : bytes;
}

// STRING properties are Latin-1 by the book, but many programs write UTF-8
// bytes into them; bytes that read as UTF-8 (up to a cut) are taken as such.
std::string StringPropertyToUtf8(const std::string& bytes, bool cut) {
    const std::string utf8 = Utf8Text(bytes, cut);
    return IsValidUtf8(utf8) ? utf8 : Latin1ToUtf8(bytes);
}

// Shuts the socket down at `deadline` unless the object goes first: a wait
// of the X library on the socket then ends.
class SocketWatchdog {
  public:
    SocketWatchdog(int fd, Clock::time_point deadline)
        : fd_(dup(fd)), thread_([this, deadline] {
              std::unique_lock lock(guard_);
              if (!wake_.wait_until(lock, deadline, [this] { return done_; }) && fd_ >= 0) {
                  shutdown(fd_, SHUT_RDWR);
              }
          }) {}
    ~SocketWatchdog() {
        {
            std::lock_guard lock(guard_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    SocketWatchdog(const SocketWatchdog&) = delete;
    SocketWatchdog& operator=(const SocketWatchdog&) = delete;

  private:
    const int fd_;  // a duplicate: the socket stays open while the thread may use it
    std::mutex guard_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace

struct DisplayConnection::Impl {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    std::map<std::string, xcb_atom_t> atoms;
    std::optional<Clock::time_point> deadline;
    bool silent = false;  // a reply did not come in time

    explicit Impl(std::optional<Clock::time_point> until) : deadline(until) {
        const auto connectBy = Bounded(kConnectTimeout);
        XServerSocket server = ConnectToXServer(connectBy);
        if (server.fd < 0) {
            return;
        }
        xcb_auth_info_t auth{static_cast<int>(server.authName.size()), server.authName.data(),
                             static_cast<int>(server.authData.size()), server.authData.data()};
        {
            // The X library waits for the server's answer to its greeting
            // without a bound of its own.
            const SocketWatchdog watchdog(server.fd, connectBy);
            connection = xcb_connect_to_fd(server.fd, server.authName.empty() ? nullptr : &auth);
        }
        if (xcb_connection_has_error(connection) != 0) {
            return;
        }
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < server.screen && screens.rem > 0; ++i) {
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

    // The time point `wait` from now, or the deadline when that comes first.
    Clock::time_point Bounded(std::chrono::milliseconds wait) const {
        const auto end = Clock::now() + wait;
        return deadline ? std::min(end, *deadline) : end;
    }

    bool IsOpen() const {
        return connection != nullptr && xcb_connection_has_error(connection) == 0 &&
               root != XCB_NONE && !silent && (!deadline || Clock::now() < *deadline);
    }

    bool IsTopLevel(WindowId window) const {
        return window > 0 && window <= kLargestWindowId && window != root;
    }

    // Waits for the socket to have something to read until `until`; false
    // when it passed first.
    bool WaitReadable(Clock::time_point until) const {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        return poll(&readable, 1, static_cast<int>(left.count())) != 0;
    }

    // The reply to request `sequence`, waited for no longer than
    // kReplyTimeout (and the deadline); null on an X error or a broken
    // connection, and when none came in time, which closes the connection.
    void* AwaitReply(unsigned int sequence) {
        if (!IsOpen()) {
            return nullptr;
        }
        xcb_flush(connection);
        const auto until = Bounded(kReplyTimeout);
        while (true) {
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (xcb_poll_for_reply(connection, sequence, &reply, &error) != 0) {
                std::free(error);
                return reply;
            }
            if (xcb_connection_has_error(connection) != 0) {
                return nullptr;
            }
            if (!WaitReadable(until)) {
                silent = true;
                return nullptr;
            }
        }
    }

    template <typename Reply, typename Cookie>
    ReplyPtr<Reply> Await(Cookie cookie) {
        return Owned(static_cast<Reply*>(AwaitReply(cookie.sequence)));
    }

    xcb_atom_t Atom(const std::string& name) {
        if (const auto known = atoms.find(name); known != atoms.end()) {
            return known->second;
        }
        auto reply = Await<xcb_intern_atom_reply_t>(
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()));
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        if (reply) {
            atoms.emplace(name, atom);
        }
        return atom;
    }

    // The property's first `maxBytes` bytes at most.
    std::optional<Property> Get(xcb_window_t window, const std::string& name,
                                std::size_t maxBytes = kListPropertyMaxBytes) {
        const xcb_atom_t atom = Atom(name);
        if (atom == XCB_NONE) {
            return std::nullopt;
        }
        auto reply = Await<xcb_get_property_reply_t>(
            xcb_get_property(connection, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             static_cast<std::uint32_t>(maxBytes / 4)));
        if (!reply || reply->type == XCB_NONE) {
            return std::nullopt;
        }
        const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const int length = xcb_get_property_value_length(reply.get());
        return Property{reply->type, reply->format,
                        std::string(value, static_cast<std::size_t>(std::max(length, 0))),
                        reply->bytes_after > 0};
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
        return Await<xcb_get_window_attributes_reply_t>(
            xcb_get_window_attributes(connection, window));
    }

    // As EWMH asks, the check window names itself: a window that merely
    // took the id of a manager that has gone does not.
    bool WindowManagerRuns() {
        const auto check = FirstUnit(root, "_NET_SUPPORTING_WM_CHECK");
        return check && FirstUnit(*check, "_NET_SUPPORTING_WM_CHECK") == check;
    }

    // Some client (a window manager) redirects the root's children: top-level
    // windows may then sit inside frames.
    bool ChildrenRedirected() {
        const auto attributes = Attributes(root);
        return attributes &&
               (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
    }

    std::vector<xcb_window_t> Children(xcb_window_t window) {
        auto reply = Await<xcb_query_tree_reply_t>(xcb_query_tree(connection, window));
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
        while (!pending.empty() && IsOpen()) {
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

DisplayConnection::DisplayConnection() : impl_(std::make_unique<Impl>(std::nullopt)) {}
DisplayConnection::DisplayConnection(Deadline deadline) : impl_(std::make_unique<Impl>(deadline)) {}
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
    // Without a manager nothing is put into frames: each child of the root
    // is a client window, however many windows it holds.
    const bool framed = impl_->ChildrenRedirected();
    const auto bottomFirst = impl_->Children(impl_->root);
    for (auto top = bottomFirst.rbegin(); top != bottomFirst.rend(); ++top) {
        windows.push_back(framed ? impl_->ClientUnder(*top) : *top);
    }
    return windows;
}

void DisplayConnection::WatchTopLevelWindows() {
    if (!IsOpen()) {
        return;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(impl_->connection, impl_->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(impl_->connection);
}

bool DisplayConnection::WaitForChange(Deadline until) {
    while (IsOpen()) {
        bool changed = false;
        while (auto* event = xcb_poll_for_event(impl_->connection)) {
            // Errors of requests nobody waited for come this way too.
            changed = changed || event->response_type != 0;
            std::free(event);
        }
        if (changed) {
            return true;
        }
        if (xcb_connection_has_error(impl_->connection) != 0 ||
            !impl_->WaitReadable(impl_->deadline ? std::min(until, *impl_->deadline) : until)) {
            return false;
        }
    }
    return false;
}

WindowShowState DisplayConnection::ShowState(WindowId window) {
    if (!IsOpen() || !impl_->IsTopLevel(window)) {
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
    if (!IsOpen() || !impl_->IsTopLevel(window)) {
        return 0;
    }
    return impl_->FirstUnit(static_cast<xcb_window_t>(window), "_NET_WM_PID").value_or(0);
}

std::string DisplayConnection::TitleUtf8(WindowId window) {
    if (!IsOpen() || !impl_->IsTopLevel(window)) {
        return {};
    }
    const auto id = static_cast<xcb_window_t>(window);
    if (const auto name = impl_->Get(id, "_NET_WM_NAME", kTextPropertyMaxBytes);
        name && name->type == impl_->Atom("UTF8_STRING") && !name->bytes.empty()) {
        return Utf8Text(name->bytes, name->cut);
    }
    const auto name = impl_->Get(id, "WM_NAME", kTextPropertyMaxBytes);
    if (!name) {
        return {};
    }
    if (name->type == impl_->Atom("UTF8_STRING")) {
        return Utf8Text(name->bytes, name->cut);
    }
    if (name->type == XCB_ATOM_STRING) {
        return StringPropertyToUtf8(name->bytes, name->cut);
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
    if (!IsOpen() || !impl_->IsTopLevel(window)) {
        return {};
    }
    const auto wmClass =
        impl_->Get(static_cast<xcb_window_t>(window), "WM_CLASS", kTextPropertyMaxBytes);
    if (!wmClass) {
        return {};
    }
    // WM_CLASS holds the instance name and then the class name, each ended
    // by a zero byte.
    const std::string& bytes = wmClass->bytes;
    const auto firstEnd = bytes.find('\0');
    std::string className = firstEnd == std::string::npos ? bytes : bytes.substr(firstEnd + 1);
    className = className.substr(0, className.find('\0'));
    // Only a class part that runs to the end of what was read was cut.
    return StringPropertyToUtf8(className, wmClass->cut && !bytes.empty() && bytes.back() != '\0');
}

void DisplayConnection::Map(WindowId window) {
    if (IsOpen() && impl_->IsTopLevel(window)) {
        xcb_map_window(impl_->connection, static_cast<xcb_window_t>(window));
    }
}

void DisplayConnection::Activate(WindowId window) {
    if (!IsOpen() || !impl_->IsTopLevel(window)) {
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
    if (!IsOpen() || !impl_->IsTopLevel(window)) {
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
    if (IsOpen() && impl_->IsTopLevel(window)) {
        impl_->WriteAboveState(static_cast<xcb_window_t>(window), above);
    }
}

void DisplayConnection::Sync() {
    if (IsOpen()) {
        impl_->Await<xcb_get_input_focus_reply_t>(xcb_get_input_focus(impl_->connection));
    }
}

}  // namespace mvaddr
