#pragma once

#include "foundation/QzanXmlStream.h"
#include "svg/QzanSvgBase.h"

#include <QByteArray>
#include <QList>
#include <QTest>

// A document as the SVG writer writes it, and two documents compared so: line by line, so that a
// failure shows the first line that differs.
inline QByteArray svgText(const QzanSvgBase &root)
{
    QByteArray bytes;
    QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
    root.writeXmlB(stream);
    return bytes;
}

inline void compareSvgText(const QzanSvgBase &actual, const QzanSvgBase &expected)
{
    const QList<QByteArray> actualLines = svgText(actual).split('\n');
    const QList<QByteArray> expectedLines = svgText(expected).split('\n');
    for (int line = 0; line < qMin(actualLines.size(), expectedLines.size()); ++line)
        QCOMPARE(actualLines[line], expectedLines[line]);
    QCOMPARE(actualLines.size(), expectedLines.size());
}
