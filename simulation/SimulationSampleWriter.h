#pragma once

#include "simulation/SimulationFileWriter.h"
#include "simulation/SimulationSample.h"

#include <cstdint>

// Writes a sample file: the record count at offset 0, then the records, gathered in the buffer so
// that appending a record allocates nothing. The count on disk stays 0 while the file is open and
// the final count is written when it closes, so an interrupted flight leaves a file that reads as
// empty. After a failed write the count covers the records that reached the file whole.
class SimulationSampleWriter : public SimulationFileWriter
{
public:
    static constexpr int DefaultBufferedRecords = 64;

    explicit SimulationSampleWriter(int bufferedRecords = DefaultBufferedRecords);
    // An open file is closed with its count; a failure then goes unreported.
    ~SimulationSampleWriter();

    // Creates the file or starts it anew, with the count 0: its records are written over the old
    // bytes, and the close cuts whatever lies after the last one. A file already open is closed first.
    bool create(const QString &path);
    // Opens the file to continue it (creating it when missing): its count is the records that the
    // header counts and the file holds in whole, the header reads 0 while the file is open, and
    // records are appended after the last counted one (anything after it is cut off).
    bool openToContinue(const QString &path);

    // Records of the file, written or buffered.
    int32_t count() const { return m_count; }

    // Adds one record; false when the file is not open, is full (2^31 - 1 records) or a write failed.
    bool append(const SimulationSample &sample);
    // Writes n as the count at offset 0 at once (the records appended so far stay buffered);
    // close writes the count of the records again.
    bool writeCount(int32_t n);
    // Writes the buffered records and the count, and closes the file. False when anything failed
    // since the file was opened. Closing a file that is not open answers whether the last one failed.
    bool close();

private:
    bool open(const QString &path, bool truncate);
    bool writeHeader(int32_t count);
    // Records that reached the file whole.
    int32_t recordsWritten() const;

    int32_t m_counted = 0; // records the file held when it was opened
    int32_t m_count = 0;   // records appended, buffered ones included
};
