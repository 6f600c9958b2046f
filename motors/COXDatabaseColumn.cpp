/*
 * Fills in one grid column description from its arguments; the two extra texts are not among them
 * and start empty.
 */
#include "motors/COXDatabaseColumn.h"

COXDatabaseColumn::COXDatabaseColumn(int fieldNumber, const QString &title, int cellKind, int firstParameter,
                                     int secondParameter, const QStringList &choices, bool flag)
    : fieldNumber(fieldNumber)
    , title(title)
    , cellKind(cellKind)
    , firstParameter(firstParameter)
    , secondParameter(secondParameter)
    , flag(flag)
    , choices(choices)
{
}
