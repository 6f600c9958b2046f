#pragma once

#include <QList>

#include <memory>
#include <vector>

class GPoint;

// Whole snapshots of a graph-paper point list, newest on top, without a limit.
class GUndoStack
{
public:
    GUndoStack();
    GUndoStack(const GUndoStack &) = delete;
    GUndoStack &operator=(const GUndoStack &) = delete;
    virtual ~GUndoStack();

    virtual int count() const;
    // Puts a copy of every point on top; an empty list pushes nothing.
    void push(const QList<GPoint *> &points);
    // Destroys the points of target and moves the top snapshot's points into it (target owns them).
    // Nothing happens on an empty stack.
    void pop(QList<GPoint *> &target);
    void clear();
    // Destroys every point of the list and empties it.
    static void deletePoints(QList<GPoint *> &points);

private:
    using Snapshot = std::vector<std::unique_ptr<GPoint>>;
    std::vector<Snapshot> m_snapshots;
};
