/*
 * Writes flight samples as a count followed by fixed-size records, through the base class's
 * buffer. The count in the file is 0 from opening until writeCount or close sets it, so a reader
 * going by the count finds no records after an interrupted run. The header bypasses the buffer and
 * moves the file position, so outside close each header write is followed by a seek back to the
 * end of the records that reached the file.
 */
#include "simulation/SimulationSampleWriter.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

const char kContext[] = "SimulationSampleWriter";
const char kCannotOpen[] =
    QT_TRANSLATE_NOOP("SimulationSampleWriter", "Cannot open simulation data file: %1\nReason for failure: %2 ");
const char kCannotWrite[] =
    QT_TRANSLATE_NOOP("SimulationSampleWriter", "Cannot write simulation data file: %1\nReason for failure: %2 ");
const char kFileFull[] =
    QT_TRANSLATE_NOOP("SimulationSampleWriter", "The file holds as many records as its count can hold.");

constexpr qint64 kRecordSize = sizeof(SimulationSample);

} // namespace

// The buffer holds a whole number of records: 10 of them take 5440 bytes.
SimulationSampleWriter::SimulationSampleWriter(int bufferedRecords)
    : SimulationFileWriter({kContext, kCannotOpen, kCannotWrite},
                           static_cast<int>(std::max(bufferedRecords, 1) * kRecordSize))
{
}

// Closes here because the base class would not write the count.
SimulationSampleWriter::~SimulationSampleWriter()
{
    close();
}

bool SimulationSampleWriter::create(const QString &path)
{
    return open(path, true);
}

bool SimulationSampleWriter::openToContinue(const QString &path)
{
    return open(path, false);
}

bool SimulationSampleWriter::open(const QString &path, bool truncate)
{
    // Comes before the reset, because finishing the earlier file needs its m_counted.
    close();
    m_counted = m_count = 0;
    // A file made anew is written over in place and cut at its close: emptying it first would have
    // the file system write it back at that close, while the flight waits.
    if (!openFile(path, QIODevice::ReadWrite))
        return false;
    const qint64 size = file().size();
    if (truncate) {
        if (!writeHeader(0) || !file().seek(kSampleFileHeaderSize))
            return fail(file().errorString());
        return true;
    }
    if (size >= kSampleFileHeaderSize) {
        char header[kSampleFileHeaderSize];
        if (file().read(header, sizeof header) != sizeof header)
            return fail(file().errorString());
        // A file of 1736 bytes has room for 3 whole records (1732 / 544). A header of 5 is limited
        // to 3; a header of 2 stays, and the file is cut to 1092 bytes below.
        const qint64 whole = std::min<qint64>((size - kSampleFileHeaderSize) / kRecordSize,
                                              std::numeric_limits<int32_t>::max());
        m_counted = static_cast<int32_t>(std::clamp<qint64>(qFromLittleEndian<qint32>(header), 0, whole));
    }
    const qint64 end = kSampleFileHeaderSize + m_counted * kRecordSize;
    if (size != end && !file().resize(end))
        return fail(file().errorString());
    m_count = m_counted;
    if (!writeHeader(0) || !file().seek(end))
        return fail(file().errorString());
    return true;
}

bool SimulationSampleWriter::append(const SimulationSample &sample)
{
    if (!isOpen() || failed())
        return false;
    if (m_count == std::numeric_limits<int32_t>::max())
        return fail(QCoreApplication::translate(kContext, kFileFull));
    SimulationSample littleEndian = sample;
    convertSampleByteOrder(&littleEndian, 1);
    if (!write(reinterpret_cast<const char *>(&littleEndian), kRecordSize))
        return false;
    ++m_count;
    return true;
}

bool SimulationSampleWriter::writeCount(int32_t n)
{
    if (!isOpen() || failed())
        return false;
    // Buffered records are left out of the position, since the next flush puts them there.
    if (!writeHeader(n) || !file().seek(kSampleFileHeaderSize + recordsWritten() * kRecordSize))
        return fail(file().errorString());
    return true;
}

bool SimulationSampleWriter::close()
{
    if (!isOpen())
        return !failed();
    // The order matters: the flush brings the last records into recordsWritten, the cut then
    // removes what lies behind them, such as the tail of a longer earlier file or a record written
    // in part, and the header gets the final count.
    flush();
    const qint64 end = kSampleFileHeaderSize + recordsWritten() * kRecordSize;
    if (file().size() > end && !file().resize(end))
        fail(file().errorString());
    if (!writeHeader(recordsWritten()))
        fail(file().errorString());
    return closeFile();
}

bool SimulationSampleWriter::writeHeader(int32_t count)
{
    char header[kSampleFileHeaderSize];
    qToLittleEndian<qint32>(count, header);
    return file().seek(0) && file().write(header, sizeof header) == sizeof header;
}

int32_t SimulationSampleWriter::recordsWritten() const
{
    // bytesWritten counts only what went through write, so headers do not enter. The division
    // drops a record written in part: 1000 bytes give 1.
    return m_counted + static_cast<int32_t>(bytesWritten() / kRecordSize);
}
