#pragma once

#include "render2d/CExporter.h"

#include <QVector>

class CSimulation;
class QIODevice;
struct SimulationSample;

// The recorded samples of one flown simulation as delimited text: a line of variable names, a line
// of their units, then one "%9.6f" line per sample, CR LF line ends, Latin-1. The columns, the time
// window, the delimiter and the row limit are the application's "Export" settings.
class CExportSimulationData : public CExporter
{
public:
    // The most columns an export holds.
    static constexpr int MaxColumns = 68;

    CExportSimulationData();
    ~CExportSimulationData() override;

    void setSimulation(CSimulation *simulation) { m_simulation = simulation; }
    CSimulation *simulation() const { return m_simulation; }
    // The save dialog for a CSV file.
    bool selectOutputFile(QWidget *parent) override;

    // collectData, then writeData. The flag is not used; sampleFlags 4 and 8 take the booster files.
    virtual bool exportData(bool unused, int sampleFlags);
    // Writes the collected samples to the output file through a save file; false with the error text.
    virtual bool writeData();
    // Writes the collected samples to the device; false when a write failed.
    virtual bool writeTo(QIODevice *device);
    // Reads the window of samples and the chosen columns; false, with the error text, when the
    // simulation delivers no records.
    virtual bool collectData(bool unused, int sampleFlags);
    virtual bool writeHeader(QIODevice *device);
    virtual bool writeSample(QIODevice *device, const SimulationSample *record);

    // The columns of the chosen variables as the last collectData read them from the settings.
    QVector<int> selectedColumns() const { return m_selected; }
    int sampleCount() const { return m_sampleCount; }
    // The variable indices the parts of a "|"-joined text name, at most MaxColumns; parts that are
    // no variable index are skipped.
    static QVector<int> parseSelection(const QString &text);

private:
    // The variables written: all of them, or the chosen ones.
    QVector<int> exportedColumns() const;
    bool writeLine(QIODevice *device, const QStringList &fields);

    CSimulation *m_simulation = nullptr;
    const SimulationSample *m_samples = nullptr;
    int m_first = 0;
    int m_last = -1;
    int m_sampleCount = 0;
    QVector<int> m_selected;
};
