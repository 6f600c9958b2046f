#pragma once

#include <QVector>

class CRocketPart;

// A reusable list of parts it does not own, with a count of the entries in use from the front.
// Clearing keeps the storage for the next filling.
class CRocketPartArray
{
public:
    CRocketPartArray();
    virtual ~CRocketPartArray();

    CRocketPartArray(const CRocketPartArray &) = delete;
    CRocketPartArray &operator=(const CRocketPartArray &) = delete;

    // Empties the entries in use; the list keeps its length.
    virtual void clear();
    // Clears and releases the list.
    virtual void clearAndFree();
    // Stores the part at the next entry; always true.
    virtual bool append(CRocketPart *part);
    // Null for an index outside the entries in use.
    virtual CRocketPart *at(int index) const;

    int count() const { return m_count; }

private:
    QVector<CRocketPart *> m_parts;
    int m_count = 0;
};
