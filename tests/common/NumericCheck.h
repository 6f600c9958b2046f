#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cmath>

// Tolerance checks that report the actual and the expected value when they fail. An optional last
// argument (a QString or C string) says which case failed.
namespace numericcheck {

inline QByteArray describe(double actual, double expected, const QString &context = QString())
{
    QByteArray text = "actual " + QByteArray::number(actual, 'g', 17) + ", expected "
        + QByteArray::number(expected, 'g', 17);
    if (!context.isEmpty())
        text += " (" + context.toUtf8() + ")";
    return text;
}

inline bool withinRelative(double actual, double expected, double tolerance)
{
    return std::fabs(actual - expected) <= tolerance * std::fabs(expected);
}

inline bool withinAbsolute(double actual, double expected, double tolerance)
{
    return std::fabs(actual - expected) <= tolerance;
}

// Relative to the expected value, but absolute where that is below 1 in magnitude.
inline bool withinClose(double actual, double expected, double tolerance)
{
    return std::fabs(actual - expected) <= tolerance * std::max(1.0, std::fabs(expected));
}

} // namespace numericcheck

// Fails the test unless actual lies within a relative (absolute, close) tolerance of expected.
#define QVERIFY_RELATIVE(actual, expected, tolerance, ...)                                                          \
    NUMERICCHECK_VERIFY(withinRelative, actual, expected, tolerance __VA_OPT__(, ) __VA_ARGS__)
#define QVERIFY_ABSOLUTE(actual, expected, tolerance, ...)                                                          \
    NUMERICCHECK_VERIFY(withinAbsolute, actual, expected, tolerance __VA_OPT__(, ) __VA_ARGS__)
#define QVERIFY_CLOSE(actual, expected, tolerance, ...)                                                             \
    NUMERICCHECK_VERIFY(withinClose, actual, expected, tolerance __VA_OPT__(, ) __VA_ARGS__)

#define NUMERICCHECK_VERIFY(within, actual, expected, tolerance, ...)                                               \
    do {                                                                                                           \
        const double actualValue = (actual);                                                                       \
        const double expectedValue = (expected);                                                                   \
        QVERIFY2(numericcheck::within(actualValue, expectedValue, tolerance),                                       \
                 numericcheck::describe(actualValue, expectedValue __VA_OPT__(, ) __VA_ARGS__).constData());      \
    } while (false)
