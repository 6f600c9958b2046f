/*
 * Exercises a last-in, first-out stack of point list snapshots. Pushing clones the points, so the
 * caller keeps ownership of its own list and must still free it, and popping replaces the contents
 * of the list passed in.
 */
#include "common/TestMain.h"
#include "foundation/GPoint.h"
#include "foundation/GUndoStack.h"

#include <QTest>

namespace {

// The caller owns the points and frees them with deletePoints. Setting y to -x lets a test check y
// without listing it: x = 5 gives y = -5.
QList<GPoint *> pointsAt(std::initializer_list<double> xs)
{
    QList<GPoint *> points;
    for (double x : xs)
        points.append(new GPoint(x, -x));
    return points;
}

QVector<double> xsOf(const QList<GPoint *> &points)
{
    QVector<double> xs;
    for (const GPoint *point : points)
        xs.append(point->x);
    return xs;
}

} // namespace

class TestGUndoStack : public QObject
{
    Q_OBJECT
private slots:
    void popsInReverseOrder()
    {
        GUndoStack stack;
        QList<GPoint *> first = pointsAt({1, 2});
        QList<GPoint *> second = pointsAt({3, 4, 5});
        stack.push(first);
        stack.push(second);
        // The snapshots are copies: changing the originals does not reach them.
        first[0]->x = 100;
        QCOMPARE(stack.count(), 2);

        QList<GPoint *> target = pointsAt({9});
        // The target need not match the snapshot in size; one point is replaced by three.
        stack.pop(target);
        QCOMPARE(xsOf(target), QVector<double>({3, 4, 5}));
        QCOMPARE(target[2]->y, -5.0);
        stack.pop(target);
        QCOMPARE(xsOf(target), QVector<double>({1, 2}));
        QCOMPARE(stack.count(), 0);

        // Popping an empty stack must leave the list as it is, so the pointer itself is compared
        // and not just the coordinates.
        const GPoint *kept = target[0];
        stack.pop(target);
        QCOMPARE(target[0], kept);
        QCOMPARE(xsOf(target), QVector<double>({1, 2}));

        // deletePoints also empties the list, so no dangling pointers stay behind in it.
        GUndoStack::deletePoints(target);
        GUndoStack::deletePoints(first);
        GUndoStack::deletePoints(second);
        QVERIFY(target.isEmpty());
    }

    void emptyListPushesNothing()
    {
        GUndoStack stack;
        stack.push({});
        QCOMPARE(stack.count(), 0);
    }

    void clearDestroysSnapshots()
    {
        GUndoStack stack;
        QList<GPoint *> points = pointsAt({1, 2});
        stack.push(points);
        // The same list may be pushed twice, since each push makes its own snapshot.
        stack.push(points);
        stack.clear();
        QCOMPARE(stack.count(), 0);
        GUndoStack::deletePoints(points);
    }
};

ORVEX_TEST(TestGUndoStack)
#include "tst_GUndoStack.moc"
