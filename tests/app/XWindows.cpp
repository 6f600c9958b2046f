/*
 * Asks the X server about its windows over an XCB connection of its own, one request and reply at
 * a time. shownWindows() walks the children of the root window and reads their titles;
 * shownTitles() and requestClose() both build on its list. Without a connection that list is
 * empty, so atom() and titleOf(), which need one, are not reached.
 */
#include "XWindows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// XCB allocates replies with malloc and leaves them to the caller, so they need free() and not
// delete.
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

} // namespace

XWindows::XWindows()
{
    if (!std::getenv("DISPLAY"))
        return;
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect() returns an object even when it fails; that object must be released too. The
    // null pointer then marks the missing connection.
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // The screen number comes from DISPLAY: ":0.1" gives 1, so one step is taken from the first
    // screen.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
}

XWindows::~XWindows()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

uint32_t XWindows::atom(const char *name)
{
    // The 0 lets the server create an atom it does not know yet, so a null result means a failed
    // request.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
}

QString XWindows::titleOf(uint32_t window)
{
    const uint32_t utf8 = atom("UTF8_STRING");
    // The UTF-8 title of newer programs comes first, the older WM_NAME is the fallback. The limit
    // of 4096 counts units of four bytes, thus 16384 bytes.
    for (const uint32_t property : {atom("_NET_WM_NAME"), static_cast<uint32_t>(XCB_ATOM_WM_NAME)}) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) <= 0)
            continue;
        const auto *bytes = static_cast<const char *>(xcb_get_property_value(reply.get()));
        const int length = xcb_get_property_value_length(reply.get());
        return reply->type == utf8 ? QString::fromUtf8(bytes, length) : QString::fromLatin1(bytes, length);
    }
    return QString();
}

QList<XWindows::Shown> XWindows::shownWindows()
{
    QList<Shown> shown;
    if (!m_connection)
        return shown;
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree)
        return shown;
    // The array lies inside the reply, so tree must live as long as the loop.
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
        // A window can vanish after the tree was read; its reply is then null and it is skipped.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            shown.append({children[i], titleOf(children[i])});
    }
    return shown;
}

QStringList XWindows::shownTitles()
{
    QStringList titles;
    for (const Shown &window : shownWindows())
        titles << window.title;
    return titles;
}

bool XWindows::requestClose(const QString &title)
{
    const QList<Shown> shown = shownWindows();
    // The title must match exactly, and the first match wins when several windows share it.
    const auto found = std::find_if(shown.cbegin(), shown.cend(), [&](const Shown &w) { return w.title == title; });
    if (found == shown.cend())
        return false;
    const uint32_t window = found->window;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    // No reply is awaited, so the buffered request has to be pushed out here. The result true
    // means it was sent, not that the window closed.
    xcb_flush(m_connection);
    return true;
}
