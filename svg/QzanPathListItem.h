#pragma once

#include "foundation/QzanNumber.h"

#include <QString>

#include <cstdint>
#include <vector>

// One command run of path data: a command and the numbers of any number of its repetitions
// ("L 1 2 3 4" is one run of two line-tos). A read cursor walks the numbers.
class QzanPathListItem
{
public:
    // Command 10 (none yet), absolute.
    QzanPathListItem();
    QzanPathListItem(int32_t command, bool absolute);
    virtual ~QzanPathListItem();

    QzanPathListItem(const QzanPathListItem &) = default;
    QzanPathListItem &operator=(const QzanPathListItem &) = default;

    int32_t command() const { return m_command; }
    bool isAbsolute() const { return m_absolute; }
    bool isRelative() const { return !m_absolute; }
    const std::vector<QzanNumber> &parameters() const { return m_parameters; }
    void appendParameter(double value);

    // Appends the command letter and each number followed by one space; flag parameters are
    // written "0" or "1".
    virtual int32_t format(QString &text) const;
    // Same command, absolute flag and numbers.
    virtual bool equals(const QzanPathListItem &other) const;
    // Copies command, absolute flag and numbers into target (a new item the caller owns when null)
    // and returns it.
    QzanPathListItem *clone(QzanPathListItem *target = nullptr) const;

    // Cursor readers: a first reader starts at the first number, a next reader goes on from the
    // cursor. Each succeeds only when all its numbers are there; the cursor keeps the reads made.
    bool firstValue(double &v) const;
    bool nextValue(double &v) const;
    bool firstPoint(double &x, double &y) const;
    bool nextPoint(double &x, double &y) const;
    bool firstTwoPoints(double &x1, double &y1, double &x2, double &y2) const;
    bool nextTwoPoints(double &x1, double &y1, double &x2, double &y2) const;
    bool firstThreePoints(double &x1, double &y1, double &x2, double &y2, double &x3, double &y3) const;
    bool nextThreePoints(double &x1, double &y1, double &x2, double &y2, double &x3, double &y3) const;
    bool firstArc(double &rx, double &ry, double &rotation, double &largeArc, double &sweep, double &x,
                  double &y) const;
    bool nextArc(double &rx, double &ry, double &rotation, double &largeArc, double &sweep, double &x,
                 double &y) const;

private:
    int32_t m_command;
    bool m_absolute;
    std::vector<QzanNumber> m_parameters;
    mutable std::size_t m_cursor = 0;
};
