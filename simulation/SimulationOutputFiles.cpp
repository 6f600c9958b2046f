/*
 * Builds the file names of one simulation, gives them to its file objects and deletes the files
 * again. buildNames comes first: it composes the set, refuses it whole if one name would leave the
 * folder, and otherwise names each member. The sample reads then pick a file by flag and report a
 * missing result to the user. Sample files and landing files are released separately, while
 * cleanSimOutputFolder works on a folder by suffix, without these objects.
 */
#include "simulation/SimulationOutputFiles.h"

#include "foundation/QzanPromptService.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const char kFolderName[] = "sim_output";
// Only marked for translation here; reportedWhenMissing looks the texts up when it shows them, so
// its context name must stay the same as this one.
const char kTitle[] = QT_TRANSLATE_NOOP("SimulationOutputFiles", "Orvex simulation");
const char kNoData[] = QT_TRANSLATE_NOOP(
    "SimulationOutputFiles", "INTERNAL ERROR: No simulation data available for the requested  simulation.");
// Compared with exact case, so a file ending in "Csv" stays, as do the reports ending in "gpx" or
// "kml".
const char *const kCleanedSuffixes[] = {"tmp", "TMP", "csv", "CSV"};

// The design's file name without folders (either separator) and without its last suffix.
QString designBaseName(const QString &design)
{
    // The later of the two separators counts, and -1 for none makes mid(0) keep the whole text:
    // "a/b\My.v2.x" gives "My.v2".
    const int slash = std::max(design.lastIndexOf(QLatin1Char('/')), design.lastIndexOf(QLatin1Char('\\')));
    const QString name = design.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// Hands the pointer on unchanged, null included, so callers must still test the result after the
// message.
const SimulationSample *reportedWhenMissing(const SimulationSample *samples, const char *logLine)
{
    if (!samples) {
        qDebug() << logLine;
        QzanPromptService::current()->message(nullptr, QzanPromptService::Critical,
                                              QCoreApplication::translate("SimulationOutputFiles", kTitle),
                                              QCoreApplication::translate("SimulationOutputFiles", kNoData));
    }
    return samples;
}

// The first of the names that does not lie directly in the folder (a separator of either kind in its
// file name counts as leaving it); empty when every name does.
QString nameOutside(const SimulationOutputNames &names, const QString &folder)
{
    // Both sides are made absolute and cleaned, so the folder's end slash does not matter. An
    // identity such as "a/b" would put SIM_NOMINAL_a/b.tmp one folder deeper, and that name is
    // returned.
    const QString home = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList all{names.nominalSample, names.nominalText, names.splashHeader, names.splashSite, names.gpxReport,
                    names.kmlReport};
    for (int i = 0; i < 3; ++i)
        all << names.stageSample[i] << names.stageText[i] << names.splashPattern[i];
    for (const QString &name : all) {
        const QFileInfo file(name);
        // Where a backslash is an ordinary character in file names, the path test alone would let
        // it pass.
        if (QDir::cleanPath(file.absolutePath()) != home || file.fileName().contains(QLatin1Char('\\')))
            return name;
    }
    return QString();
}

} // namespace

QString simulationOutputFolderPath()
{
    return QStringLiteral("./%1/").arg(QLatin1String(kFolderName));
}

bool isBracedGuid(const QString &text)
{
    // The whole text: "$" alone also matches before a final line break.
    static const QRegularExpression braced(QRegularExpression::anchoredPattern(
        QStringLiteral("\\{[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\\}")));
    return braced.match(text).hasMatch();
}

SimulationOutputNames simulationOutputNames(const QString &folder, const QString &design, const QString &identity,
                                            bool pod)
{
    const QString base = folder + designBaseName(design);
    const QString sim = folder + QStringLiteral("SIM");
    const QString unique = QLatin1Char('_') + identity;
    const QString podMark = pod ? QStringLiteral("pod") : QString();

    SimulationOutputNames names;
    // Sample names start with SIM instead of the design's name, so the identity alone keeps them
    // apart. Design "Bee.x" and identity "{1}" give SIM_NOMINAL_{1}.tmp and Bee_NOMINAL_{1}.csv,
    // or SIM_NOMINAL_{1}pod.tmp for a pod; the other names carry no pod mark.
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
    // The list is complete before the first removal, and subfolders are not in it. The suffix is
    // the part after the last dot, so "a.csv.bak" stays.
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

SimulationOutputFiles::SimulationOutputFiles() = default;

SimulationOutputFiles::~SimulationOutputFiles() = default;

bool SimulationOutputFiles::buildNames(const QString &folder, const QString &design, const QString &identity,
                                       bool pod, QString *outsideName)
{
    // The nominal sample file's name stands for the whole set: once it is there, the arguments are
    // ignored, even if they differ.
    if (nominalSamples.isNamed())
        return true;
    const SimulationOutputNames names = simulationOutputNames(folder, design, identity, pod);
    // Checked before the first member is named, so a refusal leaves the set as it was and a later
    // call can try again.
    const QString outside = nameOutside(names, folder);
    if (!outside.isEmpty()) {
        if (outsideName)
            *outsideName = outside;
        return false;
    }
    nominalSamples.setNames(names.nominalSample, names.nominalText);
    splashHeader.setFileName(names.splashHeader);
    splashSite.setFileName(names.splashSite);
    gpxReport = names.gpxReport;
    kmlReport = names.kmlReport;
    for (int i = 0; i < 3; ++i) {
        stageSamples[i].setNames(names.stageSample[i], names.stageText[i]);
        splashPattern[i].setFileName(names.splashPattern[i]);
    }
    return true;
}

void SimulationOutputFiles::releaseDataFiles(bool remove)
{
    nominalSamples.closeRemove(remove);
    for (SIM_DATA_File &file : stageSamples)
        file.closeRemove(remove);
}

void SimulationOutputFiles::removeLandingFiles()
{
    splashHeader.removeFile();
    splashSite.removeFile();
    for (CSplashPatternDatabase &pattern : splashPattern)
        pattern.removeFile();
    // The reports are mere paths without a file object, empty until buildNames has taken a set of
    // names.
    for (const QString &report : {gpxReport, kmlReport}) {
        if (!report.isEmpty())
            QFile::remove(report);
    }
}

SIM_DATA_File &SimulationOutputFiles::sampleFile(int flags)
{
    // StageFile1 is tested first, so flags of 12, both bits, choose stageSamples[0].
    if (flags & StageFile1)
        return stageSamples[0];
    if (flags & StageFile2)
        return stageSamples[1];
    return nominalSamples;
}

const SimulationSample *SimulationOutputFiles::allSamples(int &countOut, int maxSamples, int flags)
{
    return reportedWhenMissing(sampleFile(flags).allSamples(countOut, maxSamples, flags),
                               "No simulation data available for this simulation");
}

const SimulationSample *SimulationOutputFiles::samplesBetween(double t0, double t1, int maxSamples, int flags)
{
    return reportedWhenMissing(sampleFile(flags).samplesBetween(t0, t1, maxSamples, flags),
                               "No data available for this simulation");
}
