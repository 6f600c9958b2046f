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

// A line that holds a control character other than the tab (a carriage return inside it included),
// or is longer than kLongestLine.
QString unreadableLine(COXDatabase &database);

// A value of the current record that the grid of the database the setting key of section
// "Databases" names cannot show: a numeric column (a length, mass, density, count or plain number)
// holding anything but a finite number within ±kLargestNumber that the column accepts, or a unit
// column (length, mass or density unit) naming no unit the program knows. Empty fields pass.
QString unreadableValue(const QStringList &fields, const QString &settingKey, int line);

// Whether a delivered file may be merged into the user's file of the database that the setting key
// names: it is readable (unreadableLine), every record has as many fields as its header, holds its
// key (a material's name; a part's manufacturer and part number; a graph's name), values the grid can
// show (unreadableValue) and, where it gives them, dimensions that make a part (an outer diameter
// above the inner one, lengths and a density above 0); and, with the user's header, each of its
// columns is the user's column of that place by name, a renamed or added one whose name the user's
// header does not have elsewhere; the columns that records are matched by (the name of a material;
// manufacturer, part number and units of a part) keep their names.
QString deliveredFileProblem(COXDatabase &delivered, const QStringList *userHeader, const QString &settingKey,
                             bool material);

// Why a delivered record (of a file that deliveredFileProblem passes) may not be added to the user's
// file as a new record: it lacks a field that the part's reader or the grid reads, a unit or a
// dimension its kind needs. Empty when it may.
QString addedRecordProblem(const QStringList &fields, const QString &settingKey, int line);

} // namespace DatabaseFileCheck
