#pragma once

#include <QString>
#include <QStringList>

class COXDatabase;

// Checks of a record database's content before the program shows or merges it. Each gives what is
// wrong, naming the line (counted from 1, the header's) and, where it helps, the column; empty when
// nothing is.
namespace DatabaseFileCheck {

// The longest line a database may hold, in characters.
constexpr int kLongestLine = 64 * 1024;
// The largest magnitude of a number in a numeric column.
constexpr double kLargestNumber = 1e6;

// A line that holds a control character other than the tab, or is longer than kLongestLine.
QString unreadableLine(COXDatabase &database);

// Whether a delivered file may be merged into the user's file of the database that the setting key
// of section "Databases" names: it is readable (unreadableLine), every record has as many fields as
// its header, every numeric column of the grid (a length, mass, density, count or plain number) holds
// a finite number within ±kLargestNumber that the column accepts (or nothing), and, with the user's
// header, each of its columns is the user's column of that place by name, a renamed or added one
// whose name the user's header does not have elsewhere; the columns that records are matched by
// (the name of a material; manufacturer, part number and units of a part) keep their names.
QString deliveredFileProblem(COXDatabase &delivered, const QStringList *userHeader, const QString &settingKey,
                             bool material);

} // namespace DatabaseFileCheck
