/*
 * Queues late textures and shows them oldest first, within a byte bound per call.
 */
#include "view3d/TextureArrivals.h"

#include <utility>

TextureArrivals::TextureArrivals(qint64 bytesPerDraw) : m_bytesPerDraw(bytesPerDraw)
{
}

void TextureArrivals::add(qint64 bytes, std::function<void()> show)
{
    m_waiting.push_back({bytes, std::move(show)});
}

int TextureArrivals::showNext()
{
    int shown = 0;
    qint64 taken = 0;
    // With a bound of 10, waiting sizes 6, 3 and 5 show two; a first 12 goes alone.
    while (!m_waiting.empty() && (shown == 0 || taken + m_waiting.front().bytes <= m_bytesPerDraw)) {
        Arrival arrival = std::move(m_waiting.front());
        m_waiting.pop_front();
        taken += arrival.bytes;
        ++shown;
        arrival.show();
    }
    return shown;
}
