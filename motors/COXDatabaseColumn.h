#pragma once

#include <QString>
#include <QStringList>

// One column of the grid that shows and edits a record database file.
struct COXDatabaseColumn
{
    enum CellKind : int { TextCell = 0, NumberCell = 1, ChoiceCell = 2, FlagCell = 3 };

    // An empty choices list means none.
    COXDatabaseColumn(int fieldNumber, const QString &title, int cellKind, int firstParameter,
                      int secondParameter, const QStringList &choices, bool flag);

    int fieldNumber;
    QString title;
    int cellKind;
    // Cell parameters the grid gives meaning to; for choice and number cells the second names the
    // quantity whose units or names are offered.
    int firstParameter;
    int secondParameter;
    bool flag;
    QStringList choices;
    QString firstText;
    QString secondText;
};
