#pragma once

#include "foundation/QzanRandom.h"

#include <QVector>

#include <initializer_list>

// A generator that gives the scripted values (0..32767) in turn, so that a test knows every draw.
// Past the end of the script it gives 0 and counts the draw as one too many.
class ScriptedRandom : public QzanRandom
{
public:
    ScriptedRandom(std::initializer_list<int> values) : m_values(values) {}
    explicit ScriptedRandom(const QVector<int> &values) : m_values(values) {}

    // The raw value nearest to this fraction (0..1) of a draw's range.
    static int rawFor(double fraction) { return static_cast<int>(fraction * maxValue + 0.5); }

    int next() override
    {
        if (m_next < m_values.size())
            return m_values.at(m_next++);
        ++m_overdrawn;
        return 0;
    }

    int drawn() const { return m_next; }
    int overdrawn() const { return m_overdrawn; }
    bool finished() const { return m_next == m_values.size() && m_overdrawn == 0; }

private:
    QVector<int> m_values;
    int m_next = 0;
    int m_overdrawn = 0;
};
