#pragma once

#include "foundation/RegularFile.h"
#include "simulation/SimulationDisplayUnits.h"
#include "simulation/SimulationSample.h"
#include "simulation/SimulationSampleWriter.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>

// Reads one sample file of a simulation, whole or a time window, thinned to a maximum number of
// records and converted into display units, and keeps what it read until it is released. The file
// is open only inside one operation. Records are read only as far as the file holds them whole,
// whatever its header counts: count is always the number of records actually read.
// Failures show a critical message (title "Orvex simulation") through the prompt service.
class SIM_DATA_File
{
public:
    // Flags of the read operations.
    enum Flag { ReleaseFirst = 1, ConvertUnits = 2 };

    SIM_DATA_File();
    virtual ~SIM_DATA_File();

    SIM_DATA_File(const SIM_DATA_File &) = delete;
    SIM_DATA_File &operator=(const SIM_DATA_File &) = delete;

    virtual bool isValid() const;
    // Reads the records between two times (always in display units); the buffer, or null when none.
    virtual const SimulationSample *samplesBetween(double t0, double t1, int maxSamples, int flags);
    // The whole file, read once and kept; countOut is the number of records, 0 with null.
    virtual const SimulationSample *allSamples(int &countOut, int maxSamples, int flags);
    // Reads the records from the one at or next to t0 to the one at or next to t1, the whole file
    // when t0 does not come before t1. False when nothing was read, and when the window is the one
    // already held with the same maxSamples (the buffer then stays as it is).
    virtual bool readWindow(double t0, double t1, int maxSamples);
    // Reads the whole file, every step-th record so that at most maxSamples remain unless that
    // needs a step above 100; flag ConvertUnits converts them after a successful read.
    virtual bool readAll(int flags, int maxSamples);
    // Frees what was read; with remove also deletes the file, its ".csv" sibling and its text twin
    // and forgets the names.
    virtual void closeRemove(bool remove);
    // Converts the buffered records into the current display units.
    virtual void convertUnits();
    // The index of the record at t: 0 for a negative time, the last record beyond the end.
    virtual int indexOfTime(double t) const;

    // Converts the buffered records into the given display units.
    void convertUnitsTo(const SimulationDisplayUnits &units);

    // Names the sample file and its text twin (done by the simulation's output names).
    void setNames(const QString &fileName, const QString &textFileName);
    bool isNamed() const { return m_named; }
    QString fileName() const { return m_fileName; }
    QString textFileName() const { return m_textFileName; }
    bool flightDataComplete() const { return m_flightDataComplete; }
    void setFlightDataComplete(bool complete) { m_flightDataComplete = complete; }

    // Records of the file at the last read: its header count, bounded by the whole records it holds.
    int32_t totalCount() const { return m_totalCount; }
    int32_t capacity() const { return m_capacity; }
    int32_t count() const { return m_count; }
    int32_t step() const { return m_step; }
    int32_t windowFirst() const { return m_windowFirst; }
    int32_t windowLast() const { return m_windowLast; }
    // The buffered records (count of them), or null when nothing was read.
    const SimulationSample *records() const { return m_records.get(); }
    SimulationSample *records() { return m_records.get(); }

    // Creates or empties the file for writing. On failure errorOut tells why, the names are
    // forgotten and the result is false.
    bool openForWrite(QString &errorOut);
    // Writes n as the record count of the file opened by openForWrite.
    bool writeCount(int32_t n);
    // Appends a record to the file opened by openForWrite; closeWrite counts it.
    bool appendRecord(const SimulationSample &sample);
    // Closes the file opened by openForWrite; false with errorOut when a write failed.
    bool closeWrite(QString &errorOut);

private:
    bool openForReading(RegularFile &file, int32_t &records);
    bool allocateRecords(int32_t records);
    bool readTimeIndex(QFile &file, int32_t records);
    int32_t readRecords(QFile &file, int32_t first, int32_t records, int32_t step);
    void freeBuffers();

    QString m_fileName;
    QString m_textFileName;
    bool m_named = false;
    bool m_flightDataComplete = false;
    int32_t m_totalCount = 0;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    int32_t m_step = 1;
    int32_t m_windowFirst = -1;
    int32_t m_windowLast = -1;
    int m_windowMaxSamples = 0;
    std::unique_ptr<SimulationSample[]> m_records; // capacity records
    std::unique_ptr<double[]> m_timeIndex;         // slot 0 of the first timeIndexLength records
    int32_t m_timeIndexLength = 0;
    std::unique_ptr<SimulationSampleWriter> m_writer;
};

// The thinning step that leaves at most maxSamples of records (every step-th record, counting from
// the first), capped at maxStep; 1 when maxSamples is 0 or less.
int32_t sampleThinningStep(int32_t records, int32_t maxSamples, int32_t maxStep);
