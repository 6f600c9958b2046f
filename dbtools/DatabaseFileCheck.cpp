/*
 * Judges the records of the material, graph and parts databases by rules gathered from the grid's
 * column layouts and from a table of dimensions. makeRules turns a setting key into a KindRules,
 * rulesOf keeps one for each known key, and the checks run its lists over a record's fields. A
 * check returns the first problem as translated text, or an empty string, so callers chain checks
 * and stop at the first text that is not empty. Line checks use what the COXDatabase read last, so
 * a record must be read before it is judged.
 */
#include "dbtools/DatabaseFileCheck.h"

#include "appstate/COrvexGlobal.h"
#include "dbtools/COXDatabaseLayouts.h"
#include "foundation/QzanNumberText.h"
#include "foundation/UnitNames.h"
#include "motors/COXDatabase.h"
#include "motors/COXDatabaseColumn.h"
#include "motors/DatabaseCatalogues.h"
#include "motors/PartRecordLayouts.h"

#include <QCoreApplication>
#include <QHash>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

using namespace COXDatabaseLayouts;

namespace {

// The context name is what translations are looked up by, so renaming it would lose them. The text
// comes back with its %1 markers, which the callers fill in afterwards.
QString fileCheckText(const char *text)
{
    return QCoreApplication::translate("DatabaseFileCheck", text);
}

// Text files hold no control character but the tab.
bool holdsControlCharacter(const QString &line)
{
    // Refuses 0x00 to 0x1F except the tab, and 0x7F. Codes from 0x80 on pass, so accented letters
    // are no problem here.
    for (const QChar c : line) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// What is wrong with the line the database read last (counted from 1).
QString lineProblem(const COXDatabase &database, int line)
{
    // The limit itself is allowed: with 64 * 1024 = 65536, a line of 65536 characters passes and
    // one of 65537 does not. The NUL and carriage return tests come before the general one because
    // both are control characters too, and their messages tell the user more.
    const QString &text = database.recordText();
    if (text.size() > DatabaseFileCheck::kLongestLine)
        return fileCheckText("line %1 is longer than %2 characters").arg(line).arg(DatabaseFileCheck::kLongestLine);
    // UTF-16 text holds a NUL beside every ASCII letter.
    if (database.recordBytes().contains('\0'))
        return fileCheckText("line %1 holds NUL characters, as UTF-16 text does: only UTF-8 and Latin-1 text is read")
            .arg(line);
    if (database.recordCutAtReturn())
        return fileCheckText("line %1 holds a carriage return before its end (its lines do not end in line feeds)")
            .arg(line);
    if (holdsControlCharacter(text))
        return fileCheckText("line %1 holds a control character").arg(line);
    return QString();
}

// The values a numeric column of the grid accepts.
struct ValueRange
{
    // The three kinds must all equal the column's for the range to apply; least and most are
    // themselves allowed values.
    int cellKind;
    int valueType;
    int valueKind;
    double least;
    double most;
};

constexpr double kLargest = DatabaseFileCheck::kLargestNumber;
// A plain real may be negative, while lengths, masses, densities and counts start at 0. A length
// of 0 is therefore in range here, and it is dimensionProblem that refuses it in the fields that
// must be above 0.
const ValueRange kRanges[] = {
    {COXDatabaseColumn::NumberCell, RealValue, LengthKind, 0, kLargest},
    {COXDatabaseColumn::NumberCell, RealValue, MassKind, 0, kLargest},
    {COXDatabaseColumn::NumberCell, RealValue, DensityUnitKind, 0, kLargest},
    {COXDatabaseColumn::NumberCell, RealValue, NoKind, -kLargest, kLargest},
    {COXDatabaseColumn::NumberCell, IntegerValue, NoKind, 0, kLargest},
    // A graph's variable indices; -1 for none.
    {COXDatabaseColumn::TextCell, IntegerValue, NoKind, -1, kLargest},
};

// Null means that the column is not checked as a number, since addColumns then adds no
// NumericColumn for it. A new numeric kind of column goes unchecked until kRanges has a row with
// its three kinds.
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
    // Points into kRanges, which lives as long as the program, so rules can be copied freely.
    const ValueRange *range;
};

// A choice column whose text names a unit.
struct UnitColumn
{
    int field;
    int valueKind;
};

// What a record of a kind holds beyond what its grid shows: the fields a whole record has (at least;
// the part's reader may read past the grid's columns), an outer diameter above an inner one (-1 for
// none) and the fields that must be above 0 (-1 for none).
struct Dimensions
{
    const char *settingKey;
    int leastFields;
    int inner;
    int outer;
    // An unused slot is -1. givenNumber answers false for it, so dimensionProblem needs no test of
    // its own.
    int positive[2];
};

// Field numbers count from 0. The LaunchLugDatabase row reads: field 5 must be above field 4, and
// field 6 above 0. A leastFields of 0 leaves the needed count to the grid's columns, while the 18
// of FinSetDatabase raises it to at least 18.
const Dimensions kDimensions[] = {
    {"MaterialsDatabase", 0, -1, -1, {2, -1}},
    {"BodyTubeDatabase", 0, BodyTubeRecord::InnerDiameter, BodyTubeRecord::OuterDiameter, {BodyTubeRecord::Length, -1}},
    {"NoseConeDatabase", 0, -1, -1, {4, 5}},
    {"TransitionDatabase", 0, -1, -1, {7, -1}},
    {"LaunchLugDatabase", 0, 4, 5, {6, -1}},
    {"FinSetDatabase", 18, -1, -1, {4, 6}},
    {"CustomFinSetDatabase", 13, -1, -1, {4, 6}},
    {"BulkheadDatabase", 0, 4, 5, {6, -1}},
    {"CRingDatabase", 0, 4, 5, {6, -1}},
    {"EngineBlockDatabase", 0, 4, 5, {6, -1}},
    {"MassObjectDatabase", 0, -1, -1, {9, -1}},
    {"ParachuteDatabase", 0, 6, 5, {5, -1}},
    {"StreamerDatabase", 0, -1, -1, {4, 5}},
    {"SleeveDatabase", 0, 4, 5, {6, -1}},
    {"TubeFinDatabase", 0, 4, 5, {6, 8}},
    {"RingTailDatabase", 0, 4, 5, {6, -1}},
    {"TubeCouplerDatabase", 0, 4, 5, {6, -1}},
    {"GraphDatabase", 23, -1, -1, {-1, -1}},
};

// A material's fixed dimension: its kind, unit and value.
constexpr int kFixedKindField = 27;
constexpr int kFixedUnitField = 28;
constexpr int kFixedValueField = 29;

// The checks of one database's records.
struct KindRules
{
    std::vector<NumericColumn> numbers;
    std::vector<UnitColumn> units;
    std::vector<int> keys;
    // The fields that name a material.
    std::vector<int> materials;
    // How many fields a new record needs: one more than the highest field in use, so a last column
    // at field 9 makes it 10.
    int wholeFields = 0;
    // Points into kDimensions; null for a database without a row there, whose diameters and
    // lengths are then not compared.
    const Dimensions *dimensions = nullptr;
    bool material = false;
};

// Adds to the rules instead of replacing them, so that a part's rules can be gathered from the
// shared head columns and its own columns in two calls. A column that needs no check still counts
// towards wholeFields.
void addColumns(const Layout &layout, KindRules &rules)
{
    for (std::size_t i = 0; i < layout.count; ++i) {
        const ColumnSpec &column = layout.columns[i];
        rules.wholeFields = std::max(rules.wholeFields, column.field + 1);
        if (const ValueRange *range = rangeOf(column))
            rules.numbers.push_back({column.field, column.valueType, range});
        // Amounts and the choice of their unit share the same value kinds, so the cell kind tells
        // them apart: a LengthKind number cell gets a range above, a LengthKind choice cell is
        // checked as a unit name.
        const bool unit = column.valueKind == LengthKind || column.valueKind == MassKind
            || column.valueKind == DensityUnitKind;
        if (column.cellKind == COXDatabaseColumn::ChoiceCell && unit)
            rules.units.push_back({column.field, column.valueKind});
        if (column.valueKind == MaterialKind)
            rules.materials.push_back(column.field);
    }
}

// The rules of the database that the setting key names.
KindRules makeRules(const QString &settingKey)
{
    KindRules rules;
    if (settingKey == QLatin1String(materialLayout().settingKey)) {
        addColumns(materialLayout(), rules);
        rules.keys = {0};
        rules.material = true;
    } else if (settingKey == QLatin1String(graphLayout().settingKey)) {
        addColumns(graphLayout(), rules);
        rules.keys = {0};
    }
    std::size_t count = 0;
    const Layout *parts = partsLayouts(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (settingKey == QLatin1String(parts[i].settingKey)) {
            addColumns(partsHeadColumns(), rules);
            addColumns(parts[i], rules);
            if (parts[i].materialField >= 0)
                rules.materials.push_back(parts[i].materialField);
            // Parts are matched by two fields, so neither may be blank; materials and graphs need
            // only field 0.
            rules.keys = {0, 1};
        }
    }
    // The maximum lets leastFields raise the count but not lower it: if the grid's last field were
    // 13, FinSetDatabase would need max(14, 18) = 18 fields. The loop variable has to be a
    // reference, because its address is kept in the rules.
    for (const Dimensions &dimensions : kDimensions) {
        if (settingKey == QLatin1String(dimensions.settingKey)) {
            rules.dimensions = &dimensions;
            rules.wholeFields = std::max(rules.wholeFields, dimensions.leastFields);
        }
    }
    return rules;
}

// The rules of the database that the setting key names, made once for every database that has
// any: a grid checks each record it shows by them. A key of no database has none.
const KindRules &rulesOf(const QString &settingKey)
{
    // Filled on the first call and const from then on, so the references handed out stay valid.
    // The static empty rules do the same for an unknown key, and refuse no value.
    static const QHash<QString, KindRules> madeRules = [] {
        QStringList keys{QLatin1String(materialLayout().settingKey), QLatin1String(graphLayout().settingKey)};
        std::size_t count = 0;
        const Layout *parts = partsLayouts(count);
        for (std::size_t i = 0; i < count; ++i)
            keys << QLatin1String(parts[i].settingKey);
        // A key may be listed both by a layout and here; inserting it again only replaces its
        // rules with equal ones.
        for (const Dimensions &dimensions : kDimensions)
            keys << QLatin1String(dimensions.settingKey);
        QHash<QString, KindRules> rules;
        for (const QString &key : qAsConst(keys))
            rules.insert(key, makeRules(key));
        return rules;
    }();
    static const KindRules none;
    const auto found = madeRules.constFind(settingKey);
    return found == madeRules.constEnd() ? none : *found;
}

// A column as the messages name it: by its name, or by its number when it has none.
QString columnOf(const DatabaseFileCheck::RecordPlace &place, int field)
{
    // value() gives an empty name for a field beyond the header, so the message falls back to the
    // number counted from 1: field 4 is called 5.
    const QString name = place.columnNames.value(field).trimmed();
    return name.isEmpty() ? QString::number(field + 1) : QStringLiteral("\"%1\"").arg(name);
}

// What is wrong with a numeric column's text; empty when the column takes it.
QString numberProblem(const NumericColumn &column, const QString &text)
{
    const QString number = text.trimmed();
    if (number.isEmpty())
        return QString();
    double value = 0;
    if (!parseNumberText(number, value))
        return fileCheckText("\"%1\" is no number (numbers are written as 25.4 or 1e-3)").arg(text);
    // A count must also read as a decimal int, so 12 passes while 12.5 and 1e3 do not, although
    // both are numbers. For other columns this stays true and only the range decides.
    bool whole = true;
    if (column.valueType == IntegerValue)
        number.toInt(&whole, 10);
    if (!whole || value < column.range->least || value > column.range->most)
        return fileCheckText("\"%1\" is not a number the column takes").arg(text);
    return QString();
}

// addColumns admits only three unit kinds, so what is neither a length nor a mass here is a
// density. A negative index stands for an unknown name, which is why the density's index starts at
// -1.
bool knownUnit(const UnitColumn &column, const QString &text)
{
    const QString unit = text.trimmed();
    if (column.valueKind == LengthKind)
        return parseLengthUnit(unit.toUtf8()) >= 0;
    if (column.valueKind == MassKind)
        return parseMassUnit(unit.toUtf8()) >= 0;
    int kind = 0;
    int parsed = -1;
    return parseDensityUnit(unit, kind, parsed) && parsed >= 0;
}

// A field the record lacks reads as empty text and passes, so short records do not break the
// loops. The texts go into one arg() call on purpose: chained calls would also replace a %2 that
// came in with the file's own text.
QString valueProblem(const QStringList &fields, const KindRules &rules, const DatabaseFileCheck::RecordPlace &place)
{
    for (const NumericColumn &column : rules.numbers) {
        const QString problem = numberProblem(column, fields.value(column.field));
        if (!problem.isEmpty())
            return QStringLiteral("%1, column %2: %3").arg(place.where, columnOf(place, column.field), problem);
    }
    for (const UnitColumn &column : rules.units) {
        const QString text = fields.value(column.field);
        if (!text.trimmed().isEmpty() && !knownUnit(column, text))
            return fileCheckText("%1, column %2: \"%3\" names no unit the program knows")
                .arg(place.where, columnOf(place, column.field), text);
    }
    return QString();
}

// The number of a field that the record gives; false when it gives none.
bool givenNumber(const QStringList &fields, int field, double &value)
{
    // The bounds come first because at() must not be called out of range. They also make -1, the
    // mark for no field, answer false just like a missing field or text that is no number.
    return field >= 0 && field < fields.size() && parseNumberText(fields.at(field), value);
}

// The match is exact and case-sensitive. With other text in the field, dimensionProblem does not
// ask for the unit and the value.
bool namesFixedDimension(const QStringList &fields)
{
    const QString kind = fields.value(kFixedKindField);
    return kind == QLatin1String("Thickness") || kind == QLatin1String("Diameter");
}

// The dimensions the record gives that make no part.
QString dimensionProblem(const QStringList &fields, const KindRules &rules, const DatabaseFileCheck::RecordPlace &place)
{
    // Only numbers the record gives are judged; a missing or unreadable one passes here, and
    // completenessProblem asks for it in a new record.
    if (rules.dimensions) {
        const Dimensions &dimensions = *rules.dimensions;
        for (int field : dimensions.positive) {
            double value = 0;
            if (givenNumber(fields, field, value) && !(value > 0))
                return fileCheckText("%1, column %2 is not above 0").arg(place.where, columnOf(place, field));
        }
        // Equal diameters are refused too: with 24 for both, 24 > 24 is false. Unless both numbers
        // are given there is nothing to compare, which also skips kinds whose pair is -1.
        double inner = 0;
        double outer = 0;
        if (givenNumber(fields, dimensions.inner, inner) && givenNumber(fields, dimensions.outer, outer)
            && !(outer > inner))
            return fileCheckText("%1, column %2 is not above column %3")
                .arg(place.where, columnOf(place, dimensions.outer), columnOf(place, dimensions.inner));
    }
    // Unlike the dimensions above, a fixed dimension that is named must have its unit and value in
    // every record checked, not just in a new one.
    if (rules.material && namesFixedDimension(fields)) {
        double value = 0;
        if (fields.value(kFixedUnitField).trimmed().isEmpty())
            return fileCheckText("%1, column %2 gives no unit of the fixed dimension")
                .arg(place.where, columnOf(place, kFixedUnitField));
        if (!givenNumber(fields, kFixedValueField, value) || !(value > 0))
            return fileCheckText("%1, column %2 is not above 0").arg(place.where, columnOf(place, kFixedValueField));
    }
    return QString();
}

QString keyProblem(const QStringList &fields, const KindRules &rules, const DatabaseFileCheck::RecordPlace &place)
{
    // A key field past the record's end passes here; the number of fields is compared in
    // deliveredRecordProblem and completenessProblem.
    for (int key : rules.keys) {
        if (key < fields.size() && fields.at(key).trimmed().isEmpty())
            return fileCheckText("%1, column %2 is empty: records are matched by it").arg(place.where, columnOf(place, key));
    }
    return QString();
}

// What a record lacks that its kind needs: the fields the part's reader or the grid reads, its units
// and its dimensions.
QString completenessProblem(const QStringList &fields, const KindRules &rules, const DatabaseFileCheck::RecordPlace &place)
{
    // This test has to come first: wholeFields is above the field of every unit column, so once it
    // has passed, at() below stays within the list.
    if (fields.size() < rules.wholeFields)
        return fileCheckText("%1 holds a record of %2 fields, which needs %3")
            .arg(place.where)
            .arg(fields.size())
            .arg(rules.wholeFields);
    for (const UnitColumn &column : rules.units) {
        // Only a material that names a fixed dimension needs this unit, and dimensionProblem asks
        // for it then.
        const bool needed = !(rules.material && column.field == kFixedUnitField);
        if (needed && fields.at(column.field).trimmed().isEmpty())
            return fileCheckText("%1, column %2 gives no unit").arg(place.where, columnOf(place, column.field));
    }
    if (rules.dimensions) {
        const Dimensions &dimensions = *rules.dimensions;
        // givenNumber is false for -1 as well, so unused slots are passed over first; otherwise
        // they would be reported as missing numbers.
        for (int field : {dimensions.positive[0], dimensions.positive[1], dimensions.inner, dimensions.outer}) {
            double value = 0;
            if (field >= 0 && !givenNumber(fields, field, value))
                return fileCheckText("%1, column %2 gives no number").arg(place.where, columnOf(place, field));
        }
    }
    return QString();
}

// The field count is settled before the rules are applied, so that messages can name each field by
// the header. Values come before dimensions because dimensionProblem passes over text that is no
// number.
QString deliveredRecordProblem(const COXDatabase &delivered, const QStringList &header, const KindRules &rules, int line)
{
    QString problem = lineProblem(delivered, line);
    if (!problem.isEmpty())
        return problem;
    const QStringList &fields = delivered.recordFields();
    if (fields.size() != header.size())
        return fileCheckText("line %1 has %2 fields, its header %3").arg(line).arg(fields.size()).arg(header.size());
    const DatabaseFileCheck::RecordPlace place{fileCheckText("line %1").arg(line), header};
    problem = keyProblem(fields, rules, place);
    if (problem.isEmpty())
        problem = valueProblem(fields, rules, place);
    return problem.isEmpty() ? dimensionProblem(fields, rules, place) : problem;
}

QString headerProblem(const QStringList &delivered, const QStringList &user, bool material)
{
    const int keyCount =
        DatabaseCatalogues::matchKeyCount(material ? DatabaseCatalogue::Material : DatabaseCatalogue::Part);
    // Key columns may not even be renamed, or records would be matched by fields of another
    // meaning. Letter case does not count.
    for (int column : COXDatabase::keyFields(keyCount)) {
        if (column < user.size() && delivered.value(column).compare(user.at(column), Qt::CaseInsensitive) != 0)
            return fileCheckText("the header names column %1 \"%2\", where your file has \"%3\"")
                .arg(column + 1)
                .arg(delivered.value(column), user.at(column));
    }
    // A new name is accepted, but one that the user's header has elsewhere means moved columns. If
    // the user has Name, Length, Mass and the delivered file Name, Mass, Length, then "Mass" is
    // reported as column 2 here and column 3 there.
    for (int column = 0; column < delivered.size(); ++column) {
        const QString &name = delivered.at(column);
        if (column < user.size() && name.compare(user.at(column), Qt::CaseInsensitive) == 0)
            continue;
        for (int other = 0; other < user.size(); ++other) {
            if (other != column && name.compare(user.at(other), Qt::CaseInsensitive) == 0)
                return fileCheckText("the header has \"%1\" as column %2, your file as column %3")
                    .arg(name)
                    .arg(column + 1)
                    .arg(other + 1);
        }
    }
    return QString();
}

} // namespace

namespace DatabaseFileCheck {

// Record 0 is the header, so names start at record 1. If the catalogue cannot be opened the set
// stays empty, and then every name looked up is unknown.
MaterialNames::MaterialNames(COXDatabase &materials)
{
    if (!materials.open(true))
        return;
    for (int record = 1; record < materials.recordCount(); ++record) {
        if (materials.ReadRecord(record, true) && !materials.recordFields().isEmpty())
            m_names.insert(materials.recordFields().first().toCaseFolded());
    }
}

// Folds the case just as the constructor did; both must change together or names would no longer
// be found.
bool MaterialNames::contains(const QString &name) const
{
    return m_names.contains(name.toCaseFolded());
}

// Compares paths as text, so the caller has to pass the path in the form dataFilePath gives it.
// The material layout is tried first and the first match wins; graphs are not looked up.
QString settingKeyOf(const QString &databasePath)
{
    if (!theOrvexGlobal)
        return QString();
    std::size_t count = 0;
    const Layout *parts = partsLayouts(count);
    std::vector<const Layout *> layouts{&materialLayout()};
    for (std::size_t i = 0; i < count; ++i)
        layouts.push_back(&parts[i]);
    for (const Layout *layout : layouts) {
        const QString key = QLatin1String(layout->settingKey);
        if (theOrvexGlobal->dataFilePath(theOrvexGlobal->databaseName(key)) == databasePath)
            return key;
    }
    return QString();
}

QString unreadableLine(COXDatabase &database)
{
    for (int record = 0; record < database.recordCount(); ++record) {
        if (!database.ReadRecord(record, false))
            return fileCheckText("line %1 cannot be read").arg(record + 1);
        const QString problem = lineProblem(database, record + 1);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString unreadableValue(const QStringList &fields, const QString &settingKey, const RecordPlace &place)
{
    return valueProblem(fields, rulesOf(settingKey), place);
}

QString deliveredFileProblem(COXDatabase &delivered, const QStringList *userHeader, const QString &settingKey,
                             bool material)
{
    // A file without records, not even a header, brings nothing to merge and is no problem.
    if (delivered.recordCount() == 0)
        return QString();
    if (!delivered.ReadRecord(0, true))
        return fileCheckText("line %1 cannot be read").arg(1);
    QString problem = lineProblem(delivered, 1);
    if (!problem.isEmpty())
        return problem;
    // Kept as a copy, because reading the next records replaces the fields the database holds, and
    // each of them is compared with this header.
    const QStringList header = delivered.recordFields();
    if (userHeader)
        problem = headerProblem(header, *userHeader, material);
    const KindRules &rules = rulesOf(settingKey);
    // The condition on the problem also keeps the loop from starting when the header was refused.
    // Text that is empty because a carriage return cut it is still checked, so such a line is
    // reported and not taken for a blank one.
    for (int record = 1; record < delivered.recordCount() && problem.isEmpty(); ++record) {
        // A blank line is no record.
        if (!delivered.ReadRecord(record, true))
            problem = fileCheckText("line %1 cannot be read").arg(record + 1);
        else if (!delivered.recordText().isEmpty() || delivered.recordCutAtReturn())
            problem = deliveredRecordProblem(delivered, header, rules, record + 1);
    }
    return problem;
}

QString recordProblem(const QStringList &fields, const QString &settingKey, const RecordPlace &place, bool whole)
{
    const KindRules &rules = rulesOf(settingKey);
    // The three checks share one signature, so they can be run from a list, in the same order as
    // for a delivered record.
    for (const auto &check : {keyProblem, valueProblem, dimensionProblem}) {
        const QString problem = check(fields, rules, place);
        if (!problem.isEmpty())
            return problem;
    }
    return whole ? completenessProblem(fields, rules, place) : QString();
}

// The fields of a part's record that name a material the catalogue does not hold.
static QVector<int> unknownMaterialFields(const QStringList &fields, const QString &settingKey,
                                          const MaterialNames &materials)
{
    // Gives field numbers instead of names, so that materialProblem can name the column and
    // unknownMaterials can list the names.
    QVector<int> unknown;
    for (int field : rulesOf(settingKey).materials) {
        const QString name = fields.value(field);
        if (!name.isEmpty() && !materials.contains(name))
            unknown << field;
    }
    return unknown;
}

QString materialProblem(const QStringList &fields, const QString &settingKey, const RecordPlace &place,
                        const MaterialNames &materials)
{
    // A field gets into this list only when its text is not empty, so it lies within the record
    // and at() below is in range.
    const QVector<int> unknown = unknownMaterialFields(fields, settingKey, materials);
    if (unknown.isEmpty())
        return QString();
    return fileCheckText("%1, column %2 names the material \"%3\", which no material catalogue holds")
        .arg(place.where, columnOf(place, unknown.first()), fields.at(unknown.first()));
}

QStringList unknownMaterials(const QStringList &fields, const QString &settingKey, const MaterialNames &materials)
{
    QStringList names;
    for (int field : unknownMaterialFields(fields, settingKey, materials))
        names << fields.at(field);
    return names;
}

} // namespace DatabaseFileCheck
