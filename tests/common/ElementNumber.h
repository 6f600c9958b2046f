#pragma once

#include "foundation/QzanElementTable.h"
#include "foundation/QzanElementText.h"

#include <QString>

// A number element of an object's table by name (lengths in mm, flags 0 or 1); 0 when the object
// has no such element.
inline double elementNumber(const QzanElementTable &object, const char *name)
{
    QString text;
    double value = 0;
    if (object.elementTextByName(name, text))
        QzanElementText::toDouble(text, value);
    return value;
}
