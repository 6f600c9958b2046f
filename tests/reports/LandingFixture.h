#pragma once

#include "appstate/COrvexGlobal.h"
#include "common/SampleFileBytes.h"
#include "common/TestMain.h"
#include "foundation/UnitConversion.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "model/CRocketPartClasses.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimulation.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

#include <vector>

namespace landing {

// A landing-point database record: longitude, latitude, distance, heading, mass, Ixy, Iyy, Ixx,
// CG, Ca, CN, CP errors, then the motor, fin and recovery lists as the flight engine logs them.
struct PatternRecord
{
    double longitude = 0;
    double latitude = 0;
    double massError = 0;
    double iyyError = 0;
    double ixxError = 0;
    double cgError = 0;
    double caError = 0;
    double cnError = 0;
    double cpError = 0;
    QString motors;
    QString fins;
    QString recovery;
    // A body that did not come down: its landing fields are empty.
    bool landed = true;

    QString line() const
    {
        const auto n = [](double v) { return QString::number(v, 'g', 17); };
        if (!landed)
            return QStringList{"", "", "", "", n(massError), "0", n(iyyError), n(ixxError), n(cgError), n(caError),
                               n(cnError), n(cpError), motors, fins, recovery}
                .join(',');
        return QStringList{n(longitude), n(latitude), "0", "0", n(massError), "0", n(iyyError), n(ixxError),
                           n(cgError), n(caError), n(cnError), n(cpError), motors, fins, recovery}
            .join(',');
    }
};

// A site database record: apogee, time to apogee, landing and top velocity, top acceleration, then
// the launch guide's azimuth and elevation errors and the wind errors (speed|direction per row).
struct SiteRecord
{
    double azimuthError = 0;
    double elevationError = 0;
    QString wind;

    QString line() const
    {
        return QStringList{"100", "5", "6", "70", "90", QString::number(azimuthError, 'g', 17),
                           QString::number(elevationError, 'g', 17), wind}
            .join(',');
    }
};

// Writes a record database file: a header line and one line per record (the nominal run first).
inline void writeDatabase(const QString &path, const QString &header, const QStringList &records)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((header + '\n').toUtf8());
    for (const QString &record : records)
        file.write((record + '\n').toUtf8());
}

// A sample file of records whose slots 0..3 are the time, longitude, latitude and altitude.
inline void writeSamples(const QString &path, const std::vector<std::array<double, 4>> &points)
{
    QByteArray bytes;
    samplefile::appendInt32(bytes, int32_t(points.size()));
    for (const auto &point : points) {
        for (int slot = 0; slot < 68; ++slot)
            samplefile::appendDouble(bytes, slot < 4 ? point[size_t(slot)] : 0.0);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The application object with metric units, a design of the given stage count with named parts of
// chosen serial numbers, and a simulation of it whose output files lie in a folder of their own.
struct Fixture
{
    explicit Fixture(int stages, const QString &folderName = QStringLiteral("landing"))
    {
        global.altitudeUnit = LengthUnit::Meter;
        global.windSpeedUnit = VelocityUnit::MeterPerSecond;
        rocket.setName(QStringLiteral("Larkspur Two"));
        rocket.setStageCount(stages);
        simulation.setDesignRocket(&rocket);
        folder = orvextest::scratchDir(folderName);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        simulation.outputFiles().buildNames(folder + '/', QStringLiteral("larkspur"), QStringLiteral("guid-1"), false);
    }

    CRocketPart *addPart(int32_t type, const char *name, int32_t serialNo)
    {
        CRocketPart *part = rocket.createPart(type, true);
        part->setName(QLatin1String(name));
        part->setSerialNo(serialNo);
        rocket.stage3Parts().append(part);
        return part;
    }

    void addLoadout(int32_t mountSerialNo, const char *code)
    {
        auto *loadout = new CEngineSet;
        loadout->setMountSerialNo(mountSerialNo);
        loadout->setEngineCode(QLatin1String(code));
        simulation.stage1Engines().append(loadout);
    }

    void addEvent(int32_t serialNo)
    {
        auto *event = new CSimulationEvent;
        event->setPartSerialNo(serialNo);
        simulation.simulationEvents().append(event);
    }

    void writeSite(const QList<SiteRecord> &records)
    {
        QStringList lines;
        for (const SiteRecord &record : records)
            lines << record.line();
        writeDatabase(simulation.outputFiles().splashSite.fileName(), "Apogee,TTA,LV,MV,MA,Az,El,Wind", lines);
    }

    // Database 1..3.
    void writePattern(int database, const QList<PatternRecord> &records)
    {
        QStringList lines;
        for (const PatternRecord &record : records)
            lines << record.line();
        writeDatabase(simulation.outputFiles().splashPattern[database - 1].fileName(),
                      "Lon,Lat,Dist,Head,Mass,Ixy,Iyy,Ixx,CG,Ca,CN,CP,Engines,Fins,Recovery", lines);
    }

    COrvexGlobal global;
    CRocket rocket;
    CSimulation simulation;
    QString folder;
};

} // namespace landing
