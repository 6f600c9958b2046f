#pragma once

#include "model/CRocketPart.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The element texts of a part, and their comparison: numbers within rounding, other texts exactly.

inline QStringList elementTexts(CRocketPart &part)
{
    QStringList all;
    for (int index = 0; index < part.elementCount(); ++index) {
        QString text;
        part.elementTextAt(index, text);
        all << text;
    }
    return all;
}

// Empty when equal; otherwise the first element that differs, with both texts.
inline QString elementDifference(CRocketPart &part, const QStringList &before)
{
    const QStringList now = elementTexts(part);
    if (now.size() != before.size())
        return QStringLiteral("element counts differ");
    for (int index = 0; index < now.size(); ++index) {
        bool numbers = false;
        bool other = false;
        const double a = now[index].toDouble(&numbers);
        const double b = before[index].toDouble(&other);
        const bool equal = numbers && other ? qAbs(a - b) <= 1e-9 * qMax(1.0, qAbs(b)) : now[index] == before[index];
        if (!equal)
            return QString::fromLatin1(part.elementName(index)) + QStringLiteral(": ") + now[index] +
                   QStringLiteral(" instead of ") + before[index];
    }
    return QString();
}
