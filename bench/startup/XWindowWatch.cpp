/*
 * Times another process's windows from the X server's side, over an xcb connection of its own. The
 * constructor asks for the root's window events and looks for DAMAGE; start() sets the time origin
 * and forgets earlier windows, so it comes before the launch. waitFor() then feeds queued events
 * to handle(), which records new windows and their first drawing and has checkViewable() match
 * them to the process. It returns once the process's earliest viewable window is also drawn, or
 * merely viewable where DAMAGE is missing.
 */
#include "XWindowWatch.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <poll.h>
#include <sys/uio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The origin passed to start() must come from this same clock, since event times are differences
// from it.
std::int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The two DAMAGE requests the watch needs, sent raw: the protocol is small
// and the extension's own client library is not needed for it.
xcb_extension_t damageExtension = {"DAMAGE", 0};

constexpr std::uint8_t kDamageQueryVersion = 0;
constexpr std::uint8_t kDamageCreate = 1;
constexpr std::uint8_t kReportNonEmpty = 3;

struct DamageQueryVersionRequest {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint16_t length = 0;
    std::uint32_t clientMajor = 1;
    std::uint32_t clientMinor = 1;
};

struct DamageCreateRequest {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint16_t length = 0;
    std::uint32_t damage = 0;
    std::uint32_t drawable = 0;
    std::uint8_t level = kReportNonEmpty;
    std::uint8_t pad[3] = {};
};

// xcb_send_request writes into the two iovec entries before the ones it is given, so the request
// begins at parts[2]. It also fills in the opcodes and the length, which is why those fields stay
// zero in the structs.
template <typename Request>
unsigned send(xcb_connection_t* c, Request& request, std::uint8_t opcode, bool isVoid) {
    iovec parts[4] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    // Padding to a multiple of four: 12 or 16 bytes need 0, 13 would need 3. xcb supplies the zero
    // bytes itself when the base is null.
    parts[3].iov_len = -parts[2].iov_len & 3;
    xcb_protocol_request_t info = {};
    info.count = 2;
    info.ext = &damageExtension;
    info.opcode = opcode;
    info.isvoid = isVoid ? 1 : 0;
    return xcb_send_request(c, 0, parts + 2, &info);
}

}  // namespace

XWindowWatch::XWindowWatch() {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    connection_ = c;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
    pidAtom_ = atom("_NET_WM_PID");

    // New windows on the root: the client's, before the window manager takes
    // them into its frames, and the frames.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);

    const char* name = damageExtension.name;
    xcb_query_extension_reply_t* ext =
        xcb_query_extension_reply(c, xcb_query_extension(c, std::strlen(name), name), nullptr);
    if (ext && ext->present) {
        // DAMAGE expects the version exchange before its other requests. damageEvent_ is set only
        // when that succeeds, and a negative value turns off drawing times everywhere below.
        DamageQueryVersionRequest version;
        const unsigned seq = send(c, version, kDamageQueryVersion, false);
        xcb_generic_error_t* error = nullptr;
        void* reply = xcb_wait_for_reply(c, seq, &error);
        if (reply && !error) {
            damageEvent_ = ext->first_event;
        }
        std::free(reply);
        std::free(error);
    }
    std::free(ext);
    xcb_flush(c);
}

XWindowWatch::~XWindowWatch() {
    if (connection_) xcb_disconnect(connection_);
}

std::uint32_t XWindowWatch::atom(const char* name) const {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    const std::uint32_t a = reply ? reply->atom : 0;
    std::free(reply);
    return a;
}

bool XWindowWatch::windowManager() const {
    if (!connection_) return false;
    const std::uint32_t check = atom("_NET_SUPPORTING_WM_CHECK");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, check, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool present = reply && xcb_get_property_value_length(reply) > 0;
    std::free(reply);
    return present;
}

void XWindowWatch::start(std::int64_t t0Ns) {
    // Events left from the previous run would otherwise be recorded as windows of the new one.
    drain();
    windows_.clear();
    t0Ns_ = t0Ns;
}

void XWindowWatch::drain() {
    if (!connection_) return;
    while (xcb_generic_event_t* e = xcb_poll_for_event(connection_))
        std::free(e);
}

// A client sets its process id after creating the window, so only an answer that was found is
// remembered; until then each call asks again.
bool XWindowWatch::owned(std::uint32_t window, pid_t pid) {
    Window& w = windows_[window];
    if (w.checked) return w.ours;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    if (reply && xcb_get_property_value_length(reply) == 4) {
        w.checked = true;
        w.ours =
            *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) == std::uint32_t(pid);
    }
    std::free(reply);
    return w.ours;
}

// A window is viewable only when its ancestors are mapped too. A window mapped inside a still
// unmapped frame is therefore passed over, and the frame's own map event brings it back here, so
// every undecided window is tried at each map.
void XWindowWatch::checkViewable(double atMs, pid_t pid) {
    for (auto& [id, w] : windows_) {
        if (w.viewableMs >= 0 || !owned(id, pid)) continue;
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, id), nullptr);
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) w.viewableMs = atMs;
        std::free(a);
    }
}

void XWindowWatch::handle(void* event, double atMs, pid_t pid) {
    const auto* e = static_cast<const xcb_generic_event_t*>(event);
    // The top bit only marks events sent by another client. Errors of unchecked requests, such as
    // for a window already gone, arrive here as type 0 and match no branch.
    const int type = e->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        const auto* c = static_cast<const xcb_create_notify_event_t*>(event);
        if (c->parent != root_ || windows_.count(c->window)) return;
        windows_[c->window] = Window{};
        // Its own maps (inside a frame they are not the root's), and its
        // first drawing.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, c->window, XCB_CW_EVENT_MASK, &mask);
        // The damage is never subtracted, so at this report level the window's first drawing gives
        // the one event needed.
        if (damageEvent_ >= 0) {
            DamageCreateRequest create;
            create.damage = xcb_generate_id(connection_);
            create.drawable = c->window;
            send(connection_, create, kDamageCreate, true);
        }
        xcb_flush(connection_);
    } else if (type == XCB_MAP_NOTIFY) {
        checkViewable(atMs, pid);
    } else if (damageEvent_ >= 0 && type == damageEvent_) {
        // DamageNotify: the drawable follows the type, level and sequence.
        std::uint32_t drawable = 0;
        std::memcpy(&drawable, static_cast<const char*>(event) + 4, 4);
        auto it = windows_.find(drawable);
        // Kept whoever owns the window, because the owner may not be known yet.
        if (it != windows_.end() && it->second.drawnMs < 0) it->second.drawnMs = atMs;
    }
}

XWindowWatch::Result XWindowWatch::waitFor(pid_t pid, int timeoutMs) {
    Result result;
    if (!connection_) return result;
    const std::int64_t deadline = monotonicNs() + std::int64_t(timeoutMs) * 1000000;
    for (;;) {
        // The queue is emptied before sleeping: waiting for a reply can already have read events
        // off the socket, and poll() would not wake for those.
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
            handle(e, double(monotonicNs() - t0Ns_) / 1e6, pid);
            std::free(e);
        }
        const Window* first = nullptr;
        std::uint32_t firstId = 0;
        for (const auto& [id, w] : windows_) {
            if (!w.ours || w.viewableMs < 0) continue;
            if (!first || w.viewableMs < first->viewableMs) {
                first = &w;
                firstId = id;
            }
        }
        if (first && (damageEvent_ < 0 || first->drawnMs >= 0)) {
            result.viewableMs = first->viewableMs;
            // Drawing may be noticed before the window is found viewable: drawn at 180 ms and
            // viewable at 185 gives 185.
            result.drawnMs = first->drawnMs < 0 ? -1 : std::max(first->drawnMs, first->viewableMs);
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(
                connection_, xcb_get_geometry(connection_, firstId), nullptr);
            if (g) result.size = QSize(g->width, g->height);
            std::free(g);
            return result;
        }
        const std::int64_t left = deadline - monotonicNs();
        if (left <= 0 || xcb_connection_has_error(connection_)) {
            // A window that was viewable but not drawn in time still counts as shown; its drawing
            // time and size are left unset.
            if (first) result.viewableMs = first->viewableMs;
            return result;
        }
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // Rounded up so that under a millisecond left, say 0.4 ms, sleeps 1 ms instead of
        // spinning. The cap of one second has the deadline and the connection looked at again.
        poll(&fd, 1, int(std::min<std::int64_t>(left / 1000000 + 1, 1000)));
    }
}
