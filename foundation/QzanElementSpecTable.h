#pragma once

#include <QByteArray>
#include <QHash>

#include <cstddef>

// One row of a class's static element table.
struct QzanElementSpec
{
    const char *name; // the XML name, compared byte for byte
    int kind;         // QzanElementKind
    int type;         // QzanValueType
};

// The element table of a class, continuing the table of its base class: indices below the base
// count are the base's, the class's own rows follow. Names are found through one hash of the base's
// rows and the own rows, a base's row first.
// Keep one instance per class in a function-local static so that a base table exists before the
// tables that continue it.
class QzanElementSpecTable
{
public:
    template <std::size_t N>
    explicit QzanElementSpecTable(const QzanElementSpec (&specs)[N], const QzanElementSpecTable *base = nullptr)
        : QzanElementSpecTable(specs, static_cast<int>(N), base)
    {
    }

    QzanElementSpecTable(const QzanElementSpecTable &) = delete;
    QzanElementSpecTable &operator=(const QzanElementSpecTable &) = delete;

    int count() const { return m_baseCount + m_ownCount; }
    int baseCount() const { return m_baseCount; }
    // Index of the element with exactly this name, or -1.
    int indexOf(const QByteArray &name) const;
    // Null outside the table.
    const char *name(int index) const;
    // 0 outside the table.
    int kind(int index) const;
    int type(int index) const;

private:
    QzanElementSpecTable(const QzanElementSpec *specs, int ownCount, const QzanElementSpecTable *base);
    const QzanElementSpec *spec(int index) const;

    const QzanElementSpec *m_specs;
    int m_ownCount;
    const QzanElementSpecTable *m_base;
    int m_baseCount;
    QHash<QByteArray, int> m_index;
};
