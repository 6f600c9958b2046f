#include "simulation/SimulationOutputFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const char kFolderName[] = "sim_output";
const char *const kCleanedSuffixes[] = {"tmp", "TMP", "csv", "CSV"};

// The design's file name without folders (either separator) and without its last suffix.
QString designBaseName(const QString &design)
{
    const int slash = std::max(design.lastIndexOf(QLatin1Char('/')), design.lastIndexOf(QLatin1Char('\\')));
    const QString name = design.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

} // namespace

QString simulationOutputFolderPath()
{
    return QStringLiteral("./%1/").arg(QLatin1String(kFolderName));
}

SimulationOutputNames simulationOutputNames(const QString &folder, const QString &design, const QString &identity,
                                            bool pod)
{
    const QString base = folder + designBaseName(design);
    const QString sim = folder + QStringLiteral("SIM");
    const QString unique = QLatin1Char('_') + identity;
    const QString podMark = pod ? QStringLiteral("pod") : QString();

    SimulationOutputNames names;
    names.nominalSample = sim + "_NOMINAL" + unique + podMark + ".tmp";
    names.nominalText = base + "_NOMINAL" + unique + podMark + ".csv";
    names.splashHeader = base + "_SPLASH_HDR" + unique + ".csv";
    names.splashSite = base + "_SPLASH_SITE" + unique + ".csv";
    names.gpxReport = base + "_SPLASH" + unique + ".gpx";
    names.kmlReport = base + "_SPLASH" + unique + ".kml";
    for (int i = 0; i < 3; ++i) {
        const QString stage = QStringLiteral("_%1").arg(i + 1);
        names.stageSample[i] = sim + "_STAGE" + stage + unique + ".tmp";
        names.stageText[i] = base + "_STAGE" + stage + unique + ".csv";
        names.splashPattern[i] = base + "_SPLASH" + stage + unique + ".csv";
    }
    return names;
}

void cleanSimOutputFolder(const QString &folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        const QString suffix = file.suffix();
        for (const char *cleaned : kCleanedSuffixes) {
            if (suffix == QLatin1String(cleaned)) {
                QFile::remove(file.filePath());
                break;
            }
        }
    }
}
