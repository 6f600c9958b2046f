/*
 * Turns the samples of one simulation into delimited text. collectData takes the time window and
 * the columns from the settings and leaves the samples and their index range in the members;
 * writeData then opens the output file, and writeTo sends the header and the samples through
 * writeLine. Collection has to succeed first, since writing only reads what it left. The first
 * failure stops the export, and exportData's caller finds the reason in the base class's error
 * text.
 */
#include "render2d/CExportSimulationData.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/FileCommit.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationVariables.h"


#include <numeric>

namespace {

// The time of a window's start or end condition; code 0 is the recording's start or end.
double conditionTime(const CSimulation &simulation, int code, double value, double whenZero)
{
    return code == 0 ? whenZero : simulation.eventTime(code, value);
}

} // namespace

CExportSimulationData::CExportSimulationData() = default;

CExportSimulationData::~CExportSimulationData() = default;

bool CExportSimulationData::selectOutputFile(QWidget *parent)
{
    setCaption(tr("Orvex - Export 2D vector drawing."));
    setFilter(tr("Text CSV (*.csv);;"));
    setSettingsKey(QStringLiteral("ExportSimulationData"));
    setDefaultExtension(QStringLiteral(".csv"));
    // The base dialog reads the caption, filter and settings key, so they are set before it runs.
    return CExporter::selectOutputFile(parent);
}

bool CExportSimulationData::exportData(bool unused, int sampleFlags)
{
    return collectData(unused, sampleFlags) && writeData();
}

QVector<int> CExportSimulationData::parseSelection(const QString &text)
{
    // Order and repeats are kept: "2|x|2|-1" gives columns 2 and 2, as "x" is no number and -1 is
    // out of range. The range check matters because writeSample uses the index on a record's slots
    // unchecked.
    QVector<int> columns;
    for (const QString &part : text.split(QLatin1Char('|'))) {
        bool isNumber = false;
        const int index = part.toInt(&isNumber);
        if (isNumber && index >= 0 && index < simulationVariableCount() && columns.size() < MaxColumns)
            columns << index;
    }
    return columns;
}

bool CExportSimulationData::collectData(bool, int sampleFlags)
{
    m_selected.clear();
    m_samples = nullptr;
    m_sampleCount = 0;
    m_first = 0;
    // 0 to -1 is an empty range: until every check below has passed, writeTo finds no sample to
    // write.
    m_last = -1;
    if (!m_simulation || !theOrvexGlobal) {
        setErrorText(tr("There is no simulation to export."));
        return false;
    }
    const COrvexGlobal &options = *theOrvexGlobal;
    m_simulation->releaseDataFiles(false);
    const double start = conditionTime(*m_simulation, options.exportStartAtCode, options.exportStartAtValue, 0);
    const double end = conditionTime(*m_simulation, options.exportEndAtCode, options.exportEndAtValue, 1e12);
    m_samples = m_simulation->samplesBetween(start, end, options.exportSampleCount, sampleFlags);
    if (!m_samples) {
        setErrorText(tr("The simulation holds no flight data to export."));
        return false;
    }
    m_selected = parseSelection(options.exportSelectedData);
    // Needs m_selected parsed first, as exportedColumns returns it when only chosen columns are
    // wanted. When all variables are exported, an empty selection does not matter.
    if (exportedColumns().isEmpty()) {
        setErrorText(tr("No column is chosen: the export would hold no data."));
        return false;
    }
    m_sampleCount = m_simulation->outputFiles().sampleFile(sampleFlags).count();
    // The last index is inclusive: 5 samples give 0 to 4, and none gives -1, which writes the
    // header alone.
    m_last = m_sampleCount - 1;
    return true;
}

QVector<int> CExportSimulationData::exportedColumns() const
{
    // The setting is read at each call, while m_selected dates from the last collectData. The
    // header and the samples both take their columns from here, which keeps names, units and
    // values aligned.
    if (theOrvexGlobal && theOrvexGlobal->exportSelectedColumnsOnly != 0)
        return m_selected;
    QVector<int> all(simulationVariableCount());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

bool CExportSimulationData::writeLine(QIODevice *device, const QStringList &fields)
{
    const QChar delimiter(theOrvexGlobal ? theOrvexGlobal->exportDelimiter : ',');
    return writeWhole(*device, (fields.join(delimiter) + QLatin1String("\r\n")).toLatin1());
}

bool CExportSimulationData::writeHeader(QIODevice *device)
{
    const SimulationDisplayUnits units = currentSimulationDisplayUnits();
    QStringList names, unitTexts;
    for (const int column : exportedColumns()) {
        names << simulationVariable(column).longName;
        unitTexts << simulationVariableUnitLabel(column, units);
    }
    return writeLine(device, names) && writeLine(device, unitTexts);
}

bool CExportSimulationData::writeSample(QIODevice *device, const SimulationSample *record)
{
    QStringList values;
    // At least 9 characters, padded on the left, with six decimals: 1.5 becomes " 1.500000", while
    // 123.5 takes 10 characters. The decimal sign is a point in any locale.
    for (const int column : exportedColumns())
        values << QString::asprintf("%9.6f", record->slot[column]);
    return writeLine(device, values);
}

bool CExportSimulationData::writeTo(QIODevice *device)
{
    bool written = writeHeader(device);
    for (int i = m_first; written && i <= m_last; ++i)
        written = writeSample(device, m_samples + i);
    return written;
}

bool CExportSimulationData::writeData()
{
    const QString path = exportFileName(false);
    QzanCommitFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setErrorText(tr("Cannot open export data file: %1\nReason for failure: %2 ").arg(path, file.errorString()));
        return false;
    }
    bool written = writeTo(&file);
    QString reason;
    if (!written) {
        // The reason is taken before cancelWriting, while the file still stands as the failed
        // write left it.
        reason = failedWriteReason(file);
        file.cancelWriting();
    }
    // A failed write never reaches the commit; a failed commit fills in the reason itself.
    if (!written || !commitSaveFile(file, &reason)) {
        setErrorText(tr("The export data file %1 could not be written.\nReason for failure: %2").arg(path, reason));
        return false;
    }
    return true;
}
