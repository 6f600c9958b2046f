/*
 * Joins a class's static rows to those of its base under one running index and finds them by name
 * or index. The rows and the base table are referenced, not copied, so both must outlive this
 * table.
 */
#include "foundation/QzanElementSpecTable.h"

QzanElementSpecTable::QzanElementSpecTable(const QzanElementSpec *specs, int ownCount,
                                           const QzanElementSpecTable *base)
    : m_specs(specs), m_ownCount(ownCount), m_base(base), m_baseCount(base ? base->count() : 0)
{
    if (base)
        m_index = base->m_index;
    m_index.reserve(m_index.size() + ownCount);
    for (int i = 0; i < ownCount; ++i) {
        const QByteArray name(specs[i].name);
        // The first row of a name wins: a repeated one keeps its index, but indexOf does not
        // return it.
        if (!m_index.contains(name))
            m_index.insert(name, m_baseCount + i);
    }
}

int QzanElementSpecTable::indexOf(const QByteArray &name) const
{
    return m_index.value(name, -1);
}

const QzanElementSpec *QzanElementSpecTable::spec(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    // With 5 base rows, index 3 goes to the base and index 6 is own row 1.
    if (index < m_baseCount)
        return m_base->spec(index);
    return &m_specs[index - m_baseCount];
}

const char *QzanElementSpecTable::name(int index) const
{
    const QzanElementSpec *row = spec(index);
    return row ? row->name : nullptr;
}

int QzanElementSpecTable::kind(int index) const
{
    const QzanElementSpec *row = spec(index);
    return row ? row->kind : 0;
}

int QzanElementSpecTable::type(int index) const
{
    const QzanElementSpec *row = spec(index);
    return row ? row->type : 0;
}
