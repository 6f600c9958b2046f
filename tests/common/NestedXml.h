#pragma once

#include <QByteArray>

namespace orvextest {

// A document whose elements nest this deep: head, the open tags, the close tags, tail.
inline QByteArray nestedXml(const QByteArray &head, const QByteArray &open, const QByteArray &close, int depth,
                            const QByteArray &tail)
{
    QByteArray bytes;
    bytes.reserve(head.size() + tail.size() + (open.size() + close.size()) * depth);
    bytes += head;
    for (int i = 0; i < depth; ++i)
        bytes += open;
    for (int i = 0; i < depth; ++i)
        bytes += close;
    bytes += tail;
    return bytes;
}

// Far deeper than the stack of any reader that descends a call per element could take.
constexpr int kStackBreakingDepth = 1000000;

} // namespace orvextest
