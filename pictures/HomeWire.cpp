/*
 * Carries orders and answers over the control socket, each as one packet whose size must match
 * exactly. sendOrder attaches three handles as SCM_RIGHTS control data, and receiveOrder checks
 * that data before it reports success. An answer is a bare qint64 without control data. The
 * functions share no state, and a call interrupted by a signal is repeated.
 */
#include "pictures/HomeWire.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kHandleCount = 3;

// Room for the handles of an order in a message's control data.
union HandleRoom
{
    char bytes[CMSG_SPACE(sizeof(int) * kHandleCount)];
    // Not accessed by name; it gives the bytes the alignment that the CMSG macros need to treat
    // them as a cmsghdr.
    cmsghdr alignment;
};

// MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE, which would by
// default end the process.
ssize_t sendPacket(int control, msghdr &message)
{
    ssize_t sent = -1;
    do
        sent = ::sendmsg(control, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
}

// MSG_CMSG_CLOEXEC marks received handles close-on-exec as they arrive, leaving no moment in which
// a newly started program could inherit them.
ssize_t receivePacket(int control, msghdr &message)
{
    ssize_t got = -1;
    do
        got = ::recvmsg(control, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

namespace HomeWire {

bool sendOrder(int control, const Order &order, const Handles &handles)
{
    Order copy = order;
    iovec part{&copy, sizeof copy};
    HandleRoom room;
    std::memset(&room, 0, sizeof room);
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = room.bytes;
    message.msg_controllen = sizeof room.bytes;
    cmsghdr *header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int) * kHandleCount);
    // The order of the three is part of the message: receiveOrder gives them back by position.
    const int sent[kHandleCount] = {handles.socket, handles.memory, handles.bytes};
    std::memcpy(CMSG_DATA(header), sent, sizeof sent);
    return sendPacket(control, message) == ssize_t(sizeof copy);
}

bool receiveOrder(int control, Order &order, Handles &handles)
{
    iovec part{&order, sizeof order};
    HandleRoom room;
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = room.bytes;
    message.msg_controllen = sizeof room.bytes;
    const ssize_t got = receivePacket(control, message);
    if (got <= 0)
        return false;
    int received[kHandleCount] = {-1, -1, -1};
    const cmsghdr *header = CMSG_FIRSTHDR(&message);
    const bool carried = header && header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS
        && header->cmsg_len == CMSG_LEN(sizeof received);
    if (carried)
        std::memcpy(received, CMSG_DATA(header), sizeof received);
    handles = {received[0], received[1], received[2]};
    if (carried && got == ssize_t(sizeof order) && !(message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)))
        return true;
    // The handles copied out are already open in this process, so refusing the packet without
    // closing them would leak them. Their numbers stay in the caller's struct, which must not be
    // used after false.
    for (const int handle : received) {
        if (handle >= 0)
            ::close(handle);
    }
    return false;
}

bool sendAnswer(int control, qint64 answer)
{
    iovec part{&answer, sizeof answer};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    return sendPacket(control, message) == ssize_t(sizeof answer);
}

bool receiveAnswer(int control, qint64 &answer)
{
    iovec part{&answer, sizeof answer};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // A longer packet also yields 8 bytes here, with the rest dropped, so the size alone would let
    // it pass; MSG_TRUNC tells the two apart.
    return receivePacket(control, message) == ssize_t(sizeof answer) && !(message.msg_flags & MSG_TRUNC);
}

} // namespace HomeWire
