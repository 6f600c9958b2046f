#include "foundation/QzanElementSpecTable.h"

QzanElementSpecTable::QzanElementSpecTable(const QzanElementSpec *specs, int ownCount,
                                           const QzanElementSpecTable *base)
    : m_specs(specs), m_ownCount(ownCount), m_base(base), m_baseCount(base ? base->count() : 0)
{
    m_ownIndex.reserve(ownCount);
    for (int i = ownCount - 1; i >= 0; --i)
        m_ownIndex.insert(QByteArray(specs[i].name), i);
}

int QzanElementSpecTable::indexOf(const QByteArray &name) const
{
    if (m_base) {
        const int index = m_base->indexOf(name);
        if (index >= 0)
            return index;
    }
    const int own = m_ownIndex.value(name, -1);
    return own < 0 ? -1 : m_baseCount + own;
}

const QzanElementSpec *QzanElementSpecTable::spec(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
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
