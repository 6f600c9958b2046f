#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class COXDatabase;

// Checks of a record database's content before the program shows, merges or writes it. Each gives
// what is wrong, naming the record (by its line, counted from 1, the header's, or its row) and, where
// it helps, the column and its text; empty when nothing is.
namespace DatabaseFileCheck {

// The longest line a database may hold, in characters.
constexpr int kLongestLine = 64 * 1024;
// The largest magnitude of a number in a numeric column.
constexpr double kLargestNumber = 1e6;

// What the messages call a record and its columns.
struct RecordPlace
{
    QString where;           // "line 3", "row 2"
    QStringList columnNames; // by field; a field without a name is named by its number
};

// The names of the materials a material catalogue holds, compared as the catalogue finds them.
class MaterialNames
{
public:
    explicit MaterialNames(COXDatabase &materials);
    bool contains(const QString &name) const;

private:
    QSet<QString> m_names;
};

// The setting key of section "Databases" whose file the path is: the material database or a parts
// database of the grid's layouts; empty for none.
QString settingKeyOf(const QString &databasePath);

// A line that holds a control character other than the tab (a carriage return inside it included),
// or is longer than kLongestLine.
QString unreadableLine(COXDatabase &database);

// A value of a record that the grid of the database the setting key names cannot show: a numeric
// column (a length, mass, density, count or plain number) holding anything but a number in the C
// form (parseNumberText; a count whole) within ±kLargestNumber that the column accepts, or a unit
// column (length, mass or density unit) naming no unit the program knows. Empty fields pass.
QString unreadableValue(const QStringList &fields, const QString &settingKey, const RecordPlace &place);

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

// Why a record may not be written into the user's file (a delivered one added or replacing the
// user's, a row of the grid): it lacks its key, holds a value the grid cannot show or gives dimensions
// that make no part; a new record (whole) also when it lacks a field that the part's reader or the
// grid reads, a unit or a dimension its kind needs.
QString recordProblem(const QStringList &fields, const QString &settingKey, const RecordPlace &place, bool whole);

// A material that a part's record names (an empty field names none) and the material catalogue does
// not hold.
QString materialProblem(const QStringList &fields, const QString &settingKey, const RecordPlace &place,
                        const MaterialNames &materials);

// The materials a part's record names that the material catalogue does not hold; empty names are
// none.
QStringList unknownMaterials(const QStringList &fields, const QString &settingKey, const MaterialNames &materials);

} // namespace DatabaseFileCheck
