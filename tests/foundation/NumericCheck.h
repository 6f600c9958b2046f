/*
 * Compares a computed double with an expected one in a Qt test and shows both numbers when they
 * differ too much. The macros store their first two arguments in locals, so that an expression
 * with side effects runs once, then pass them to a comparison function and to describe. QVERIFY2
 * returns from the calling function on failure, so the macros belong directly in a test function.
 */
#pragma once

#include <QByteArray>
#include <QTest>

#include <cmath>

namespace numericcheck {

inline QByteArray describe(double actual, double expected)
{
    // Seventeen significant digits tell any two different doubles apart, so a miss in the last bit
    // still shows.
    return "actual " + QByteArray::number(actual, 'g', 17) + ", expected " + QByteArray::number(expected, 'g', 17);
}

inline bool withinRelative(double actual, double expected, double tolerance)
{
    // The allowance grows with expected: for 200 and 0.01 it is 2, so 201 passes and 203 fails.
    // For an expected 0 it is 0, and only an exact match passes.
    return std::fabs(actual - expected) <= tolerance * std::fabs(expected);
}

inline bool withinAbsolute(double actual, double expected, double tolerance)
{
    return std::fabs(actual - expected) <= tolerance;
}

} // namespace numericcheck

// Fails the test unless actual lies within a relative (or absolute) tolerance of expected.
#define QVERIFY_RELATIVE(actual, expected, tolerance)                                                              \
    do {                                                                                                           \
        const double actualValue = (actual);                                                                       \
        const double expectedValue = (expected);                                                                   \
        QVERIFY2(numericcheck::withinRelative(actualValue, expectedValue, tolerance),                               \
                 numericcheck::describe(actualValue, expectedValue).constData());                                  \
    } while (false)

#define QVERIFY_ABSOLUTE(actual, expected, tolerance)                                                              \
    do {                                                                                                           \
        const double actualValue = (actual);                                                                       \
        const double expectedValue = (expected);                                                                   \
        QVERIFY2(numericcheck::withinAbsolute(actualValue, expectedValue, tolerance),                               \
                 numericcheck::describe(actualValue, expectedValue).constData());                                  \
    } while (false)
