#pragma once

#include <QtGlobal>

#include <deque>
#include <functional>

// The textures that came after their scene was built, waiting to be put on their parts a few at a
// time: each draw of the view then loads at most a bound of texture bytes, and the view's window
// takes its input between the draws.
class TextureArrivals
{
public:
    // bytesPerDraw: the texture bytes one draw takes at most (one texture larger than that goes alone).
    explicit TextureArrivals(qint64 bytesPerDraw);

    // A texture of that many bytes came; show puts it on its part (and does nothing when the part
    // is gone).
    void add(qint64 bytes, std::function<void()> show);
    // Shows the textures waiting longest, up to the bound (at least one); how many it showed.
    int showNext();
    bool waiting() const { return !m_waiting.empty(); }
    void clear() { m_waiting.clear(); }

private:
    struct Arrival
    {
        qint64 bytes;
        std::function<void()> show;
    };

    qint64 m_bytesPerDraw;
    std::deque<Arrival> m_waiting;
};
