#pragma once

#include "model/CRocket.h"
#include "model/CRocketPart.h"

#include <functional>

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

// Every part of the design, each as the texts of the elements a design file holds joined by "|",
// in tree order.
inline QStringList designTexts(CRocket &rocket)
{
    QStringList texts;
    std::function<void(const CRocketPartList &)> add = [&](const CRocketPartList &list) {
        for (CRocketPart *part : list) {
            QStringList saved;
            for (int index = 0; index < part->elementCount(); ++index) {
                QString text;
                if (part->elementKind(index) != QzanElementKind::RuntimeOnly && part->elementTextAt(index, text))
                    saved << text;
            }
            texts << saved.join(QLatin1Char('|'));
            add(part->attachedParts());
        }
    };
    for (int stage = 1; stage <= 3; ++stage)
        add(rocket.stagePartsByNumber(stage));
    return texts;
}
