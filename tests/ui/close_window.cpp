// Test helper: waits until a top-level window with exactly the given title
// appears on the X display, then asks it to close the way a window manager
// does (WM_DELETE_WINDOW). Exit status 0 when the window has gone, 1 when no
// such window appeared or it did not close in time, 2 when the display cannot
// be opened.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string Title(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
    if (!reply) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

xcb_window_t FindWindow(xcb_connection_t* c, xcb_window_t root, const std::string& wanted, xcb_atom_t netName,
                        xcb_atom_t utf8) {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) return XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (Title(c, children[i], netName, utf8) == wanted) return children[i];
    }
    return XCB_WINDOW_NONE;
}

bool Viewable(xcb_connection_t* c, xcb_window_t window) {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: close_window <exact title> <seconds>\n");
        return 2;
    }
    const std::string wanted = argv[1];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "close_window: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Atom(c, "WM_DELETE_WINDOW");

    // The title can appear before the window is mapped and its program is
    // ready for events, so ask only once it is viewable, and ask again while
    // it is still there, as a user would click the close box a second time.
    xcb_window_t asked = XCB_WINDOW_NONE;
    auto lastAsk = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        const xcb_window_t window = FindWindow(c, root, wanted, netName, utf8);
        if (window == XCB_WINDOW_NONE && asked != XCB_WINDOW_NONE) {
            xcb_disconnect(c);
            std::printf("close_window: window 0x%x closed\n", asked);
            return 0;
        }
        const bool due =
            asked == XCB_WINDOW_NONE || std::chrono::steady_clock::now() - lastAsk > std::chrono::seconds(1);
        if (window != XCB_WINDOW_NONE && due && Viewable(c, window)) {
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = protocols;
            event.data.data32[0] = deleteWindow;
            event.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
            xcb_flush(c);
            std::printf("close_window: asked window 0x%x to close\n", window);
            asked = window;
            lastAsk = std::chrono::steady_clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr,
                 asked == XCB_WINDOW_NONE ? "close_window: no window titled \"%s\"\n"
                                          : "close_window: window titled \"%s\" did not close\n",
                 wanted.c_str());
    xcb_disconnect(c);
    return 1;
}
