#include "common/ExampleSeries.h"
#include "common/TestMain.h"
#include "motors/CSplashPatternDatabase.h"
#include "reports/CKMLWriter.h"
#include "results/CImpactPlotData.h"

#include <QDomDocument>
#include <QFile>
#include <QTest>

#include <cmath>

namespace {

// Within a few kilometres of the launch site.
bool nearTheSite(const CSimulation &simulation, double longitudeDeg, double latitudeDeg)
{
    const SimulationDefinition &site = simulation.definition();
    return std::fabs(longitudeDeg - site.launchLongitudeDeg) < 0.05 && std::fabs(latitudeDeg - site.launchLatitudeDeg) < 0.05;
}

} // namespace

// A series in which motors fail to ignite: the rockets that stay on the pad stand at the launch site,
// in the landing records, the KML report and the landing-point plot alike.
class TestLandingSeries : public QObject
{
    Q_OBJECT
private slots:
    void rocketsLeftOnThePadAreAtTheLaunchSite()
    {
        ExampleSeries series(QStringLiteral("starter_single_stage.rkt"));
        QVERIFY(series.loaded);
        series.spreads().values[UncertaintySet::Ignition] = 30;
        QCOMPARE(series.run(40, 20240611u), 0);
        CSimulation &simulation = *series.simulation;

        COXDatabase &landings = simulation.outputFiles().splashPattern[0];
        QVERIFY(landings.open(true));
        QCOMPARE(landings.recordCount(), 42);
        int unlit = 0;
        for (int record = 2; record < landings.recordCount(); ++record) {
            QVERIFY(landings.ReadRecord(record, true));
            QString motors;
            landings.fieldText(CSplashPatternDatabase::EnginesField, motors);
            unlit += motors.section(QLatin1Char('|'), 1, 1) == QLatin1String("1") ? 1 : 0;
        }
        QVERIFY2(unlit >= 5, qPrintable(QString::number(unlit)));

        // Every run is a point of the plot, and every point lies near the site.
        const CImpactPlotData points(&landings, 1, 0, LandingPlotFrame());
        landings.close();
        QCOMPARE(int(points.size()), 41);
        QCOMPARE(points.runsLeftOut(), 0);
        for (int i = 0; i < 41; ++i)
            QVERIFY2(nearTheSite(simulation, points.x(i), points.y(i)),
                     qPrintable(QStringLiteral("%1: %2, %3").arg(i).arg(points.x(i)).arg(points.y(i))));

        // So is every placemark of the report: the launch point, the nominal one and P1 to P40.
        CKMLWriter writer;
        QCOMPARE(writer.writeReport(&simulation, series.folder.filePath(QStringLiteral("KMLSettings.dat"))), 0);
        QFile file(simulation.outputFiles().kmlReport);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(&file, true));
        int placed = 0;
        const QDomNodeList coordinates = document.elementsByTagName(QStringLiteral("coordinates"));
        for (int i = 0; i < coordinates.size(); ++i) {
            const QDomElement element = coordinates.at(i).toElement();
            if (element.parentNode().nodeName() != QLatin1String("Point"))
                continue;
            const QStringList at = element.text().split(QLatin1Char(','));
            QVERIFY2(at.size() == 3 && nearTheSite(simulation, at[0].toDouble(), at[1].toDouble()),
                     qPrintable(element.text()));
            ++placed;
        }
        QCOMPARE(placed, 42);
    }
};

ORVEX_TEST(TestLandingSeries)

#include "tst_LandingSeries.moc"
