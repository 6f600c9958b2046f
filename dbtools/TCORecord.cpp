/*
 * Formats a double as the text that TCORecordOf gives for real-valued elements.
 */
#include "dbtools/TCORecord.h"

namespace TCORecordText {

QString fromReal(double value)
{
    QString text = QString::asprintf("%g", value);
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

} // namespace TCORecordText
