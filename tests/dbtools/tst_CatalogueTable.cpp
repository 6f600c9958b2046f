/*
 * Checks that the descriptions of the catalogue files agree with one another: the table in
 * DatabaseCatalogues, the grid layouts, the record field numbers and the header of the body tube
 * file in the data folder. Setting keys, file names and column positions tie them together, and
 * the compiler does not notice when they drift apart, so a change to one has to be carried into
 * the others.
 */
#include "common/TestMain.h"

#include "dbtools/COXDatabaseLayouts.h"
#include "motors/DatabaseCatalogues.h"
#include "motors/PartRecordLayouts.h"

#include <QFile>
#include <QSet>
#include <QTest>

// The one table of the record databases and the named body tube layout, against the grid's layouts
// and the shipped body tube catalogue.
class TestCatalogueTable : public QObject
{
    Q_OBJECT

    static QStringList shippedHeader(const QString &name)
    {
        // Only the first line is read, and trimmed takes off its line end, a carriage return
        // included. A file that cannot be opened gives an empty list, which fails the caller's
        // check of the number of columns.
        QFile file(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/") + name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(','));
    }

private slots:
    void keysAndFilesAreNamedOnce()
    {
        std::size_t count = 0;
        const DatabaseCatalogue *catalogues = DatabaseCatalogues::all(count);
        // A set keeps one of several equal entries, so its size falls below count when a key or a
        // file repeats. File names are compared in lower case, since a file system that ignores
        // case would take two such names for one file.
        QSet<QString> keys;
        QSet<QString> files;
        for (std::size_t i = 0; i < count; ++i) {
            keys.insert(QLatin1String(catalogues[i].settingKey));
            files.insert(QString::fromLatin1(catalogues[i].fileName).toLower());
        }
        QCOMPARE(keys.size(), int(count));
        QCOMPARE(files.size(), int(count));
        // The merge takes the materials first: the parts are checked against them.
        QCOMPARE(catalogues[0].kind, DatabaseCatalogue::Material);
    }

    // Every grid layout reads a database of the table, of its kind, and every database the merge
    // takes has a grid layout that checks its records.
    void everyLayoutIsADatabaseOfItsKind()
    {
        QHash<QString, DatabaseCatalogue::Kind> layouts;
        layouts.insert(QLatin1String(COXDatabaseLayouts::materialLayout().settingKey), DatabaseCatalogue::Material);
        layouts.insert(QLatin1String(COXDatabaseLayouts::graphLayout().settingKey), DatabaseCatalogue::Graph);
        std::size_t parts = 0;
        const COXDatabaseLayouts::Layout *partLayouts = COXDatabaseLayouts::partsLayouts(parts);
        for (std::size_t i = 0; i < parts; ++i)
            layouts.insert(QLatin1String(partLayouts[i].settingKey), DatabaseCatalogue::Part);
        // The two are the material and the graph layout. insert replaces the value of a key that
        // is already there, so a key used by two layouts would make the hash smaller than this.
        QCOMPARE(layouts.size(), int(parts) + 2);
        for (auto layout = layouts.cbegin(); layout != layouts.cend(); ++layout) {
            const DatabaseCatalogue *catalogue = DatabaseCatalogues::find(layout.key());
            QVERIFY2(catalogue, qPrintable(layout.key()));
            QCOMPARE(catalogue->kind, layout.value());
        }
        std::size_t count = 0;
        const DatabaseCatalogue *catalogues = DatabaseCatalogues::all(count);
        // The other direction: a database has a grid layout exactly when its title is set.
        for (std::size_t i = 0; i < count; ++i) {
            const QString key = QLatin1String(catalogues[i].settingKey);
            QCOMPARE(layouts.contains(key), catalogues[i].title != nullptr);
        }
    }

    // The named fields are the columns of the shipped body tube catalogue, which a new catalogue's
    // header repeats.
    void theBodyTubeFieldsAreTheShippedColumns()
    {
        const DatabaseCatalogue *tubes = DatabaseCatalogues::find(QStringLiteral("BodyTubeDatabase"));
        QVERIFY(tubes);
        QCOMPARE(QLatin1String(tubes->fileName), QLatin1String("BTDATA.CSV"));
        const QStringList header = shippedHeader(QLatin1String(tubes->fileName));
        const QList<std::pair<int, QString>> columns = {
            {PartRecord::Manufacturer, "Mfg"},
            {PartRecord::PartNumber, "PartNo"},
            {PartRecord::Description, "Description"},
            {BodyTubeRecord::LengthUnits, "Units"},
            {BodyTubeRecord::InnerDiameter, "ID"},
            {BodyTubeRecord::OuterDiameter, "OD"},
            {BodyTubeRecord::Length, "Length"},
            {BodyTubeRecord::Material, "Material"},
            {BodyTubeRecord::Reserved, "Reserved"},
            {BodyTubeRecord::MassUnits, "MassUnits"},
            {BodyTubeRecord::Mass, "Mass"},
        };
        // Without this check a column added at the end of the file would go unnoticed, as the loop
        // looks only at the listed positions.
        QCOMPARE(header.size(), columns.size());
        for (const auto &column : columns)
            QCOMPARE(header.value(column.first), column.second);
        std::size_t parts = 0;
        const COXDatabaseLayouts::Layout *partLayouts = COXDatabaseLayouts::partsLayouts(parts);
        for (std::size_t i = 0; i < parts; ++i) {
            if (QLatin1String(partLayouts[i].settingKey) == QLatin1String(tubes->settingKey))
                QCOMPARE(QString::fromLatin1(partLayouts[i].header).split(QLatin1Char(',')), header);
        }
    }
};

ORVEX_TEST(TestCatalogueTable)
#include "tst_CatalogueTable.moc"
