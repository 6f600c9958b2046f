#pragma once

#include <QtGlobal>

// The messages between the program and the reader home (pictures/ReaderHome.h): a home started once
// that loads what reading needs and then starts a reader of its own for each picture. The program
// orders a reader with the limits it takes and three handles, the reader's end of its socket, the
// picture's memory and the picture's bytes; the home answers with the reader's process id, or the system's error number where
// it could not start one. Both sides are the same build on the same machine, over a socket of
// packets (SOCK_SEQPACKET), so a message is one packet of plain numbers.
namespace HomeWire {

struct Order
{
    qint64 memoryBytes = 0;
    qint64 processorSeconds = 0;
};

// The handles that go with an order: the reader's socket, the picture's memory and the sealed bytes
// of its file.
struct Handles
{
    int socket = -1;
    int memory = -1;
    int bytes = -1;
};

// Sends the order with its handles; false when the home is gone.
bool sendOrder(int control, const Order &order, const Handles &handles);
// The next order and its handles, which the receiver then holds; false when the program is gone or
// the packet is no order (a handle that came with it is closed).
bool receiveOrder(int control, Order &order, Handles &handles);

// The home's answer: the reader's process id, or minus the error number.
bool sendAnswer(int control, qint64 answer);
// The answer, once the control socket has one (the program waits for it with poll); false when the
// home is gone.
bool receiveAnswer(int control, qint64 &answer);

} // namespace HomeWire
