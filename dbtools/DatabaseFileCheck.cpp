#include "dbtools/DatabaseFileCheck.h"

#include "dbtools/COXDatabaseLayouts.h"
#include "motors/COXDatabase.h"
#include "motors/COXDatabaseColumn.h"

#include <QCoreApplication>
#include <QVector>

#include <cmath>
#include <iterator>
#include <vector>

using namespace COXDatabaseLayouts;

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("DatabaseFileCheck", text);
}

// Text files hold no control character but the tab.
bool holdsControlCharacter(const QString &line)
{
    for (const QChar c : line) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// What is wrong with the text of a line (counted from 1).
QString lineProblem(const QString &text, int line)
{
    if (text.size() > DatabaseFileCheck::kLongestLine)
        return translated("line %1 is longer than %2 characters").arg(line).arg(DatabaseFileCheck::kLongestLine);
    if (holdsControlCharacter(text))
        return translated("line %1 holds a control character").arg(line);
    return QString();
}

// The values a numeric column of the grid accepts.
struct ValueRange
{
    int cellKind;
    int valueType;
    int valueKind;
    double least;
    double most;
};

constexpr double kLargest = DatabaseFileCheck::kLargestNumber;
const ValueRange kRanges[] = {
    {COXDatabaseColumn::NumberCell, RealValue, LengthKind, 0, kLargest},
    {COXDatabaseColumn::NumberCell, RealValue, MassKind, 0, kLargest},
    {COXDatabaseColumn::NumberCell, RealValue, DensityUnitKind, 0, kLargest},
    {COXDatabaseColumn::NumberCell, RealValue, NoKind, -kLargest, kLargest},
    {COXDatabaseColumn::NumberCell, IntegerValue, NoKind, 0, kLargest},
    // A graph's variable indices; -1 for none.
    {COXDatabaseColumn::TextCell, IntegerValue, NoKind, -1, kLargest},
};

const ValueRange *rangeOf(const ColumnSpec &column)
{
    for (const ValueRange &range : kRanges) {
        if (range.cellKind == column.cellKind && range.valueType == column.valueType
            && range.valueKind == column.valueKind)
            return &range;
    }
    return nullptr;
}

struct NumericColumn
{
    int field;
    int valueType;
    const ValueRange *range;
};

void addNumericColumns(const Layout &layout, std::vector<NumericColumn> &columns)
{
    for (std::size_t i = 0; i < layout.count; ++i) {
        if (const ValueRange *range = rangeOf(layout.columns[i]))
            columns.push_back({layout.columns[i].field, layout.columns[i].valueType, range});
    }
}

// The numeric columns of the grid of the database that the setting key names.
std::vector<NumericColumn> numericColumns(const QString &settingKey)
{
    std::vector<NumericColumn> columns;
    for (const Layout *layout : {&materialLayout(), &graphLayout()}) {
        if (settingKey == QLatin1String(layout->settingKey))
            addNumericColumns(*layout, columns);
    }
    std::size_t count = 0;
    const Layout *parts = partsLayouts(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (settingKey == QLatin1String(parts[i].settingKey)) {
            addNumericColumns(partsHeadColumns(), columns);
            addNumericColumns(parts[i], columns);
        }
    }
    return columns;
}

bool accepted(const NumericColumn &column, const QString &text)
{
    const QString number = text.trimmed();
    if (number.isEmpty())
        return true;
    bool ok = false;
    const double value = column.valueType == IntegerValue ? number.toInt(&ok, 10) : number.toDouble(&ok);
    return ok && std::isfinite(value) && value >= column.range->least && value <= column.range->most;
}

QString recordProblem(const COXDatabase &delivered, int headerFields, const std::vector<NumericColumn> &columns,
                      int line)
{
    const QString text = lineProblem(delivered.recordText(), line);
    if (!text.isEmpty())
        return text;
    if (delivered.fieldCount() != headerFields)
        return translated("line %1 has %2 fields, its header %3").arg(line).arg(delivered.fieldCount()).arg(headerFields);
    for (const NumericColumn &column : columns) {
        if (column.field < delivered.fieldCount() && !accepted(column, delivered.recordFields().at(column.field)))
            return translated("line %1, column %2 is not a number the column takes").arg(line).arg(column.field + 1);
    }
    return QString();
}

QString headerProblem(const QStringList &delivered, const QStringList &user, bool material)
{
    static const int kMaterialKeys[] = {0};
    static const int kPartKeys[] = {0, 1, 3};
    const auto keys = material ? QVector<int>(std::begin(kMaterialKeys), std::end(kMaterialKeys))
                               : QVector<int>(std::begin(kPartKeys), std::end(kPartKeys));
    for (int column : keys) {
        if (column < user.size() && delivered.value(column).compare(user.at(column), Qt::CaseInsensitive) != 0)
            return translated("header column %1 differs from your file's").arg(column + 1);
    }
    for (int column = 0; column < delivered.size(); ++column) {
        const QString &name = delivered.at(column);
        if (column < user.size() && name.compare(user.at(column), Qt::CaseInsensitive) == 0)
            continue;
        for (int other = 0; other < user.size(); ++other) {
            if (other != column && name.compare(user.at(other), Qt::CaseInsensitive) == 0)
                return translated("header column %1 is column %2 of your file").arg(column + 1).arg(other + 1);
        }
    }
    return QString();
}

} // namespace

namespace DatabaseFileCheck {

QString unreadableLine(COXDatabase &database)
{
    for (int record = 0; record < database.recordCount(); ++record) {
        if (!database.ReadRecord(record, false))
            return translated("line %1 cannot be read").arg(record + 1);
        const QString problem = lineProblem(database.recordText(), record + 1);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString deliveredFileProblem(COXDatabase &delivered, const QStringList *userHeader, const QString &settingKey,
                             bool material)
{
    if (delivered.recordCount() == 0)
        return QString();
    if (!delivered.ReadRecord(0, true))
        return translated("line %1 cannot be read").arg(1);
    QString problem = lineProblem(delivered.recordText(), 1);
    if (!problem.isEmpty())
        return problem;
    const QStringList header = delivered.recordFields();
    if (userHeader)
        problem = headerProblem(header, *userHeader, material);
    const std::vector<NumericColumn> columns = numericColumns(settingKey);
    for (int record = 1; record < delivered.recordCount() && problem.isEmpty(); ++record) {
        // A blank line is no record.
        if (!delivered.ReadRecord(record, true))
            problem = translated("line %1 cannot be read").arg(record + 1);
        else if (!delivered.recordText().isEmpty())
            problem = recordProblem(delivered, header.size(), columns, record + 1);
    }
    return problem;
}

} // namespace DatabaseFileCheck
