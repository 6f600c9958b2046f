/*
 * Stores deep copies of point lists and hands them back by ownership: push copies the caller's
 * points, pop replaces the caller's list with the newest copies.
 */
#include "foundation/GUndoStack.h"

#include "foundation/GPoint.h"

GUndoStack::GUndoStack() = default;

// Defined here because destroying the snapshots needs the complete GPoint, which the header only
// declares.
GUndoStack::~GUndoStack() = default;

int GUndoStack::count() const
{
    return static_cast<int>(m_snapshots.size());
}

void GUndoStack::push(const QList<GPoint *> &points)
{
    if (points.isEmpty())
        return;
    Snapshot snapshot;
    snapshot.reserve(static_cast<size_t>(points.size()));
    for (const GPoint *point : points)
        snapshot.push_back(std::make_unique<GPoint>(*point));
    m_snapshots.push_back(std::move(snapshot));
}

void GUndoStack::pop(QList<GPoint *> &target)
{
    if (m_snapshots.empty())
        return;
    deletePoints(target);
    // release() leaves null pointers behind, so pop_back destroys no point now owned by target.
    for (std::unique_ptr<GPoint> &point : m_snapshots.back())
        target.append(point.release());
    m_snapshots.pop_back();
}

void GUndoStack::clear()
{
    m_snapshots.clear();
}

void GUndoStack::deletePoints(QList<GPoint *> &points)
{
    qDeleteAll(points);
    points.clear();
}
