/*
 * Runs a one-dimensional minimiser on functions whose minimum is known. A search has two stages:
 * bracket walks from two starting points to three that enclose a minimum, and minimize narrows
 * these down. Both obtain values through the virtual evaluate, which the test class overrides to
 * count calls and raise the shared stop flag.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/GoldenSectionMinimization.h"

#include <QTest>

#include <cmath>
#include <functional>

namespace {

// A minimiser over a given function that counts evaluations and can ask to stop after a number of them.
class Objective : public GoldenSectionMinimization
{
public:
    // With the default of -1 no stop is ever asked for, because the count is already 1 when it is
    // first compared.
    explicit Objective(std::function<double(double)> f, int stopAfter = -1) : m_f(std::move(f)), m_stopAfter(stopAfter)
    {
    }

    double evaluate(double x) override
    {
        // Counted before the comparison, so stopAfter = 5 raises the flag during the fifth call.
        // That call still returns a proper value; ending the search is up to the caller.
        ++evaluations;
        if (evaluations == m_stopAfter)
            stopRequested = true;
        return m_f(x);
    }

    void requestStop() { stopRequested = true; }

    int evaluations = 0;

private:
    std::function<double(double)> m_f;
    int m_stopAfter;
};

// The minima lie at 2, 1, ln 2, 5 and 10. Function 1 needs x above 0 because of the logarithm,
// which limits where its search may start.
std::function<double(double)> function(int id)
{
    switch (id) {
    case 0:
        return [](double x) { return (x - 2) * (x - 2) + 1; };
    case 1:
        return [](double x) { return x - std::log(x); };
    case 2:
        return [](double x) { return std::exp(x) - 2 * x; };
    case 3:
        return [](double x) { return -std::exp(-(x - 5) * (x - 5)); };
    default:
        return [](double x) { return -1 / (1 + (x - 10) * (x - 10)); };
    }
}

} // namespace

class TestGoldenSectionMinimization : public QObject
{
    Q_OBJECT
private slots:
    void findsTheMinimum_data()
    {
        QTest::addColumn<int>("functionId");
        QTest::addColumn<double>("ax");
        QTest::addColumn<double>("bx");
        QTest::addColumn<double>("xmin");
        QTest::newRow("parabola") << 0 << 0.0 << 1.0 << 2.0;
        // f falls from 65 at 10 to 50 at 9, so the search runs towards smaller x and the bracket
        // comes out in descending order.
        QTest::newRow("parabola from the far side") << 0 << 10.0 << 9.0 << 2.0;
        QTest::newRow("x - ln x") << 1 << 0.5 << 0.6 << 1.0;
        QTest::newRow("exp(x) - 2x") << 2 << -1.0 << -0.5 << std::log(2.0);
        // Concave where the search starts: the parabolic step points backwards.
        QTest::newRow("gaussian well") << 3 << 0.0 << 1.0 << 5.0;
        // The slope is minute here: f is about -1.4e-11 at 0 and -3.7e-11 at 0.1, yet the search
        // has to follow it as far as 5.
        QTest::newRow("gaussian well, small step") << 3 << 0.0 << 0.1 << 5.0;
        QTest::newRow("lorentzian well") << 4 << 0.0 << 1.0 << 10.0;
    }
    void findsTheMinimum()
    {
        QFETCH(int, functionId);
        QFETCH(double, ax);
        QFETCH(double, bx);
        QFETCH(double, xmin);
        const std::function<double(double)> f = function(functionId);
        Objective objective(f);
        double cx, fa, fb, fc;
        // ax and bx go in as starting points and come back moved, so the returned function values
        // are checked against the new positions.
        objective.bracket(ax, bx, cx, fa, fb, fc);
        QVERIFY2(std::fmin(ax, cx) < bx && bx < std::fmax(ax, cx), "bx lies between ax and cx");
        QVERIFY(fb <= fa && fb <= fc);
        QCOMPARE(fa, f(ax));
        QCOMPARE(fb, f(bx));
        QCOMPARE(fc, f(cx));
        QVERIFY(std::fmin(ax, cx) <= xmin && xmin <= std::fmax(ax, cx));

        const double tolerance = 1e-6;
        double found = 0;
        const double value = objective.minimize(ax, bx, cx, tolerance, found);
        // The tolerance is relative to the position: for a minimum at 10 the error may reach 2e-5.
        // A row with its minimum at 0 would allow no error at all.
        QVERIFY_ABSOLUTE(found, xmin, 2 * tolerance * std::fabs(xmin));
        QCOMPARE(value, f(found));
    }

    void stopsWhenAsked()
    {
        Objective minimizing(function(0), 5);
        double xmin = 0;
        minimizing.minimize(0, 1, 3, 1e-9, xmin);
        // An exact count shows that no evaluation follows the one that raised the flag.
        QCOMPARE(minimizing.evaluations, 5);

        Objective bracketing(function(0), 3);
        double ax = 0, bx = 0.1, cx, fa, fb, fc;
        bracketing.bracket(ax, bx, cx, fa, fb, fc);
        QCOMPARE(bracketing.evaluations, 3);

        // A new search clears an earlier request.
        Objective fresh(function(0));
        fresh.requestStop();
        fresh.minimize(0, 1, 3, 1e-6, xmin);
        // Obeying the stale request would end the search after a few evaluations, far short of
        // twenty.
        QVERIFY(fresh.evaluations > 20);
        QVERIFY_ABSOLUTE(xmin, 2.0, 1e-5);
        fresh.requestStop();
        ax = 0;
        bx = 0.1;
        fresh.bracket(ax, bx, cx, fa, fb, fc);
        QVERIFY(bx > 0.1 && cx > 2);
    }

    void zeroToleranceEnds()
    {
        Objective objective(function(0));
        double xmin = 0;
        // With no tolerance to satisfy, rounding has to end the search. Near 2 the parabola cannot
        // be told from its minimum value 1 once x is within about 1e-8, so only 1e-7 is demanded
        // of the position.
        objective.minimize(0, 1, 3, 0, xmin);
        QVERIFY(objective.evaluations < 200);
        QVERIFY_ABSOLUTE(xmin, 2.0, 1e-7);
    }

    void baseFunctionIsFlat()
    {
        // The base class can be used directly and evaluates to 0 everywhere. All points tie, so
        // xmin may be any place in the bracket, and the start value of -1 shows that it was set.
        GoldenSectionMinimization flat;
        double xmin = -1;
        QCOMPARE(flat.minimize(0, 1, 2, 1e-3, xmin), 0.0);
        QVERIFY(xmin >= 0 && xmin <= 2);
    }
};

ORVEX_TEST(TestGoldenSectionMinimization)
#include "tst_GoldenSectionMinimization.moc"
