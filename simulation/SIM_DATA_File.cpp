/*
 * Stores simulation samples as fixed-size records behind a header that counts them, and loads them
 * back whole or for a time window, thinned to a wanted number. setNames comes first, since loading
 * does nothing without a name. Each load reopens the file, checks its count against its size and
 * fills m_records; a window also uses a time index kept between calls. Writing goes through the
 * writer that openForWrite creates. Read errors are shown to the user, write errors are returned
 * to the caller.
 */
#include "simulation/SIM_DATA_File.h"

#include "foundation/QzanPromptService.h"
#include "foundation/RegularFile.h"
#include "simulation/SimulationVariables.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

static_assert(kMostSampleFileBytes <= MostFileBytes, "a sample file's largest size is a bound a reader may give");

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SIM_DATA_File", text);
}

const char kTitle[] = QT_TRANSLATE_NOOP("SIM_DATA_File", "Orvex simulation");
const char kCannotOpen[] =
    QT_TRANSLATE_NOOP("SIM_DATA_File", "Cannot open simulation data file: %1\nReason for failure: %2 ");
const char kShortRead[] = QT_TRANSLATE_NOOP("SIM_DATA_File",
                                            "Unable to read simulation data from file: %1.\n%2 bytes were expected "
                                            "and only %3 were read.\nThe following error was encountered:%4\n");
const char kTruncated[] = QT_TRANSLATE_NOOP("SIM_DATA_File", "The file ends before the records it counts.");
const char kNoMemory[] = QT_TRANSLATE_NOOP(
    "SIM_DATA_File", "There is insufficient memory to run this simulation. Try selecting a smaller number of "
                     "samples per second. This value can be altered via the Edit-Settings option.");

constexpr qint64 kRecordSize = sizeof(SimulationSample);
constexpr int32_t kMaxWholeFileStep = 100;
// Records read at a time for the time index, so that a long file needs no buffer for all its
// samples.
constexpr int32_t kIndexChunkRecords = 256;

void showCritical(const QString &text)
{
    QzanPromptService::current()->message(nullptr, QzanPromptService::Critical, tr(kTitle), text);
}

// The file is open on its handle (openRegularFile), so its name comes apart.
void showShortRead(const QFile &file, const QString &fileName, qint64 expected, qint64 read)
{
    // A read can fall short without a device error, and then the file simply ended early. A failed
    // read counts as 0 bytes in the message.
    const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : tr(kTruncated);
    showCritical(tr(kShortRead)
                     .arg(fileName, 0, QLatin1Char(' '))
                     .arg(expected)
                     .arg(std::max<qint64>(read, 0))
                     .arg(reason, 0, QLatin1Char(' ')));
}

qint64 recordOffset(int32_t index)
{
    // kRecordSize is 64 bits wide, so the product is too and does not overflow for large indexes.
    return kSampleFileHeaderSize + index * kRecordSize;
}

} // namespace

// For 1000 records and at most 300 samples the step is 1000 / 301 + 1 = 4, which keeps 250; a step
// of 3 would keep 333. A limit of 0 or less gives step 1, and a step cut to maxStep can leave more
// than maxSamples.
int32_t sampleThinningStep(int32_t records, int32_t maxSamples, int32_t maxStep)
{
    if (maxSamples <= 0 || records <= maxSamples)
        return 1;
    // The smallest step with records / step <= maxSamples (integer division).
    const int64_t step = int64_t(records) / (int64_t(maxSamples) + 1) + 1;
    return static_cast<int32_t>(std::min<int64_t>(step, std::max(maxStep, 1)));
}

SIM_DATA_File::SIM_DATA_File() = default;

SIM_DATA_File::~SIM_DATA_File() = default;

bool SIM_DATA_File::isValid() const
{
    return true;
}

const SimulationSample *SIM_DATA_File::samplesBetween(double t0, double t1, int maxSamples, int flags)
{
    if (flags & ReleaseFirst)
        closeRemove(false);
    // The result is not tested, because false also means that the wanted window is already loaded.
    // The returned records stay owned by this object, and a later load may overwrite or free them.
    readWindow(t0, t1, maxSamples);
    return m_records.get();
}

const SimulationSample *SIM_DATA_File::allSamples(int &countOut, int maxSamples, int flags)
{
    countOut = 0;
    if (flags & ReleaseFirst)
        closeRemove(false);
    // Records already loaded are returned as they are, whatever maxSamples and the other flags
    // say; ReleaseFirst forces a new read.
    if (!m_records)
        readAll(flags, maxSamples);
    if (!m_records)
        return nullptr;
    countOut = m_count;
    return m_records.get();
}

bool SIM_DATA_File::openForReading(RegularFile &file, int32_t &records)
{
    records = 0;
    file.setFileName(m_fileName);
    QString reason;
    if (!openRegularFile(file, kMostSampleFileBytes, reason)) {
        showCritical(tr(kCannotOpen)
                         .arg(m_fileName, 0, QLatin1Char(' '))
                         .arg(reason, 0, QLatin1Char(' ')));
        // Forgetting the name makes later loads return at once instead of showing the same message
        // again.
        m_fileName.clear();
        m_named = false;
        return false;
    }
    char header[kSampleFileHeaderSize];
    const qint64 read = file.read(header, sizeof header);
    if (read != sizeof header) {
        showShortRead(file, m_fileName, sizeof header, read);
        return false;
    }
    // A negative count is taken as 0.
    const int32_t counted = std::max<int32_t>(qFromLittleEndian<qint32>(header), 0);
    const qint64 available = file.size() - kSampleFileHeaderSize;
    // A file that counts 1000 records but holds 990 and a half gives 990, after the message.
    if (counted > available / kRecordSize) {
        showShortRead(file, m_fileName, counted * kRecordSize, available);
        records = static_cast<int32_t>(available / kRecordSize);
    } else {
        records = counted;
    }
    return true;
}

bool SIM_DATA_File::allocateRecords(int32_t records)
{
    // The new buffer is zeroed and does not throw when memory runs out. Replacing the buffer also
    // discards the remembered window, which described the old contents.
    m_records.reset(new (std::nothrow) SimulationSample[records]());
    m_capacity = m_records ? records : 0;
    m_count = 0;
    m_windowFirst = m_windowLast = -1;
    if (!m_records)
        showCritical(tr(kNoMemory));
    return m_records != nullptr;
}

// Fills m_records from its start and returns how many whole records arrived, which can be fewer
// than asked. The buffer must already have room for them.
int32_t SIM_DATA_File::readRecords(QFile &file, int32_t first, int32_t records, int32_t step)
{
    int32_t read = 0;
    if (step == 1) {
        const qint64 expected = records * kRecordSize;
        const qint64 bytes =
            file.seek(recordOffset(first)) ? file.read(reinterpret_cast<char *>(m_records.get()), expected) : -1;
        // The integer division drops a partly read last record.
        read = static_cast<int32_t>(std::max<qint64>(bytes, 0) / kRecordSize);
        if (bytes != expected)
            showShortRead(file, m_fileName, expected, bytes);
    } else {
        for (; read < records; ++read) {
            // From first 10 with step 4 this reads records 10, 14 and 18; each needs its own seek.
            const int32_t index = first + read * step;
            const qint64 bytes = file.seek(recordOffset(index))
                                     ? file.read(reinterpret_cast<char *>(&m_records[read]), kRecordSize)
                                     : -1;
            if (bytes != kRecordSize) {
                showShortRead(file, m_fileName, kRecordSize, bytes);
                break;
            }
        }
    }
    // Must come before any value is used, and covers only the records that were read.
    convertSampleByteOrder(m_records.get(), read);
    return read;
}

bool SIM_DATA_File::readAll(int flags, int maxSamples)
{
    if (!m_named)
        return false;
    RegularFile file;
    int32_t records = 0;
    if (!openForReading(file, records) || records == 0)
        return false;
    m_totalCount = records;
    // The step is capped at 100, so a long file can give more than maxSamples: 50000 records with
    // a limit of 100 would need step 496, but step 100 keeps 500.
    const int32_t step = sampleThinningStep(records, maxSamples, kMaxWholeFileStep);
    const int32_t wanted = maxSamples >= 1 ? records / step : 0;
    // The added step keeps the allocation above zero even when no sample is wanted.
    if (!allocateRecords(wanted + step))
        return false;
    m_step = step;
    m_count = readRecords(file, 0, wanted, step);
    file.close();
    // Converts only on request, while readWindow always converts.
    if (flags & ConvertUnits)
        convertUnits();
    return true;
}

// False means only that memory ran out. A read error leaves a shorter index and still returns
// true, so the window is taken from what was indexed.
bool SIM_DATA_File::readTimeIndex(QFile &file, int32_t records)
{
    m_timeIndexLength = 0;
    m_timeIndex.reset(new (std::nothrow) double[std::max(records, 1)]);
    if (!m_timeIndex) {
        showCritical(tr(kNoMemory));
        return false;
    }
    if (!file.seek(kSampleFileHeaderSize)) {
        showShortRead(file, m_fileName, kRecordSize, -1);
        return true;
    }
    std::vector<SimulationSample> chunk(static_cast<size_t>(std::min(records, kIndexChunkRecords)));
    while (m_timeIndexLength < records) {
        const int32_t wanted = std::min(records - m_timeIndexLength, kIndexChunkRecords);
        const qint64 expected = wanted * kRecordSize;
        const qint64 bytes = file.read(reinterpret_cast<char *>(chunk.data()), expected);
        const int32_t whole = static_cast<int32_t>(std::max<qint64>(bytes, 0) / kRecordSize);
        convertSampleByteOrder(chunk.data(), whole);
        // Slot 0 holds the time, kept here as the file stores it, before any conversion to display
        // units.
        for (int32_t k = 0; k < whole; ++k)
            m_timeIndex[m_timeIndexLength + k] = chunk[k].slot[0];
        m_timeIndexLength += whole;
        if (bytes != expected) {
            showShortRead(file, m_fileName, expected, bytes);
            break;
        }
    }
    return true;
}

// False covers a failure as well as a window that is already loaded; true means the buffer was
// refilled or emptied.
bool SIM_DATA_File::readWindow(double t0, double t1, int maxSamples)
{
    if (!m_named)
        return false;
    RegularFile file;
    int32_t records = 0;
    if (!openForReading(file, records))
        return false;
    // A different record count means the index no longer matches the file. An index cut short by a
    // read error is rebuilt here as well.
    if (m_timeIndex && records != m_timeIndexLength)
        m_timeIndex.reset();
    m_totalCount = records;
    if (!m_timeIndex) {
        m_windowFirst = m_windowLast = -1;
        if (!readTimeIndex(file, records))
            return false;
    }
    if (m_timeIndexLength == 0) {
        // Without records a buffer is still kept, so callers get a non-null pointer with a count
        // of 0.
        if (!m_records && !allocateRecords(1))
            return false;
        m_count = 0;
        m_windowFirst = m_windowLast = -1;
        return true;
    }
    int32_t first = indexOfTime(t0);
    int32_t last = indexOfTime(t1);
    // A range that is reversed or falls on a single record selects the whole file instead.
    if (first >= last) {
        first = 0;
        last = m_timeIndexLength - 1;
    }
    // Returning here also keeps the loaded samples from being converted a second time. maxSamples
    // is compared because it changes the thinning.
    if (m_records && first == m_windowFirst && last == m_windowLast && maxSamples == m_windowMaxSamples)
        return false;
    const int32_t inWindow = last - first + 1;
    // No cap on the step here, so the window keeps within a positive maxSamples: 1001 records with
    // a limit of 500 get step 2 and give 500.
    const int32_t step = sampleThinningStep(inWindow, maxSamples, std::numeric_limits<int32_t>::max());
    const int32_t wanted = maxSamples >= 1 ? inWindow / step : 0;
    if ((!m_records || m_capacity < std::max(wanted, 1)) && !allocateRecords(std::max(wanted, 1)))
        return false;
    m_step = step;
    m_count = readRecords(file, first, wanted, step);
    file.close();
    // A short read is not remembered as a window, so the same request reads the file again.
    if (m_count == wanted) {
        m_windowFirst = first;
        m_windowLast = last;
        m_windowMaxSamples = maxSamples;
    } else {
        m_windowFirst = m_windowLast = -1;
    }
    convertUnits();
    return true;
}

void SIM_DATA_File::freeBuffers()
{
    m_records.reset();
    m_capacity = 0;
    m_count = 0;
    m_windowFirst = m_windowLast = -1;
    m_timeIndex.reset();
    m_timeIndexLength = 0;
}

void SIM_DATA_File::closeRemove(bool remove)
{
    freeBuffers();
    if (!remove)
        return;
    // The writer is released before its file is removed, as some platforms do not delete an open
    // file.
    m_writer.reset();
    if (!m_fileName.isEmpty()) {
        QFile::remove(m_fileName);
        // The sibling takes the suffix of the file's own name, never a dot of its folders.
        const int dot = QFileInfo(m_fileName).fileName().lastIndexOf(QLatin1Char('.'));
        // For "runs.v2/flight.dat" the suffix is 4 characters long and the sibling is
        // "runs.v2/flight.csv". A name without a dot, or with only a leading one, has no sibling.
        if (dot > 0) {
            const int suffixLength = QFileInfo(m_fileName).fileName().size() - dot;
            QFile::remove(m_fileName.left(m_fileName.size() - suffixLength) + QStringLiteral(".csv"));
        }
    }
    if (!m_textFileName.isEmpty())
        QFile::remove(m_textFileName);
    m_named = false;
    m_flightDataComplete = false;
}

void SIM_DATA_File::convertUnits()
{
    convertUnitsTo(currentSimulationDisplayUnits());
}

// Converts in place, so it may run only once on freshly read records.
void SIM_DATA_File::convertUnitsTo(const SimulationDisplayUnits &units)
{
    for (int32_t k = 0; k < m_count; ++k)
        convertSampleToDisplayUnits(m_records[k], units);
}

// Needs ascending times. With the index it returns a position in the file, without it one among
// the loaded records, which may be thinned.
int SIM_DATA_File::indexOfTime(double t) const
{
    if (t < 0)
        return 0;
    if (m_timeIndex) {
        int32_t low = 0;
        int32_t high = m_timeIndexLength - 1;
        while (high > low) {
            const int32_t middle = low + (high - low) / 2;
            if (m_timeIndex[middle] == t)
                return middle;
            if (m_timeIndex[middle] > t)
                high = middle - 1;
            else
                low = middle + 1;
        }
        // Without an exact match the result can be either neighbour: for times 0, 1, 2, 3 a search
        // for 1.5 gives index 1, but 2.5 gives index 3.
        return std::max(std::min(high, m_timeIndexLength - 1), 0);
    }
    for (int32_t k = 0; k < m_count; ++k) {
        if (m_records[k].slot[0] >= t)
            return k;
    }
    return std::max(m_count - 1, 0);
}

// Changes the names only; records and time index already loaded stay until they are released or
// replaced.
void SIM_DATA_File::setNames(const QString &fileName, const QString &textFileName)
{
    m_fileName = fileName;
    m_textFileName = textFileName;
    m_named = true;
}

bool SIM_DATA_File::openForWrite(QString &errorOut)
{
    if (!m_writer)
        m_writer = std::make_unique<SimulationSampleWriter>(1);
    if (m_writer->create(m_fileName))
        return true;
    // The message is taken from the writer, which is kept for another attempt, while the name is
    // dropped so that nothing is loaded from a file that was not created.
    errorOut = m_writer->errorString();
    m_fileName.clear();
    m_named = false;
    return false;
}

bool SIM_DATA_File::writeCount(int32_t n)
{
    return m_writer && m_writer->writeCount(n);
}

bool SIM_DATA_File::appendRecord(const SimulationSample &sample)
{
    return m_writer && m_writer->append(sample);
}

bool SIM_DATA_File::closeWrite(QString &errorOut)
{
    // Having no writer counts as success, so closing is allowed when nothing was opened.
    if (!m_writer || m_writer->close())
        return true;
    errorOut = m_writer->errorString();
    return false;
}
