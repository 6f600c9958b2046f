#include "simulation/SimulationSampleWriter.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SimulationSampleWriter", text);
}

const char kCannotOpen[] =
    QT_TRANSLATE_NOOP("SimulationSampleWriter", "Cannot open simulation data file: %1\nReason for failure: %2 ");
const char kCannotWrite[] =
    QT_TRANSLATE_NOOP("SimulationSampleWriter", "Cannot write simulation data file: %1\nReason for failure: %2 ");
const char kFileFull[] =
    QT_TRANSLATE_NOOP("SimulationSampleWriter", "The file holds as many records as its count can hold.");

constexpr qint64 kRecordSize = sizeof(SimulationSample);

} // namespace

SimulationSampleWriter::SimulationSampleWriter(int bufferedRecords)
    : m_buffer(new SimulationSample[std::max(bufferedRecords, 1)])
    , m_bufferCapacity(std::max(bufferedRecords, 1))
{
}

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
    close();
    m_error.clear();
    m_buffered = 0;
    m_count = 0;
    m_written = 0;
    m_file.setFileName(path);
    QIODevice::OpenMode mode = QIODevice::ReadWrite | QIODevice::Unbuffered;
    if (truncate)
        mode |= QIODevice::Truncate;
    if (!m_file.open(mode)) {
        m_error = tr(kCannotOpen).arg(path, 0, QLatin1Char(' ')).arg(m_file.errorString(), 0, QLatin1Char(' '));
        return false;
    }
    const qint64 size = m_file.size();
    int32_t counted = 0;
    if (size >= kSampleFileHeaderSize) {
        char header[kSampleFileHeaderSize];
        if (m_file.read(header, sizeof header) != sizeof header)
            return fail(m_file.errorString());
        const qint64 whole = std::min<qint64>((size - kSampleFileHeaderSize) / kRecordSize,
                                              std::numeric_limits<int32_t>::max());
        counted = static_cast<int32_t>(std::clamp<qint64>(qFromLittleEndian<qint32>(header), 0, whole));
    }
    const qint64 end = kSampleFileHeaderSize + counted * kRecordSize;
    if (size != end && !m_file.resize(end))
        return fail(m_file.errorString());
    m_count = m_written = counted;
    if (!writeHeader(0) || !m_file.seek(end))
        return fail(m_file.errorString());
    return true;
}

bool SimulationSampleWriter::append(const SimulationSample &sample)
{
    if (!isOpen() || failed())
        return false;
    if (m_count == std::numeric_limits<int32_t>::max())
        return fail(tr(kFileFull));
    SimulationSample &slot = m_buffer[m_buffered++];
    slot = sample;
    convertSampleByteOrder(&slot, 1);
    ++m_count;
    return m_buffered < m_bufferCapacity || flush();
}

bool SimulationSampleWriter::flush()
{
    if (!isOpen() || failed() || m_buffered == 0)
        return isOpen() && !failed();
    const qint64 bytes = m_buffered * kRecordSize;
    const qint64 written = m_file.write(reinterpret_cast<const char *>(m_buffer.get()), bytes);
    m_buffered = 0;
    if (written > 0)
        m_written += static_cast<int32_t>(written / kRecordSize);
    if (written != bytes)
        return fail(m_file.errorString());
    return true;
}

bool SimulationSampleWriter::close()
{
    if (!isOpen())
        return !failed();
    flush();
    // After a failure the count covers the records that reached the file whole.
    if (!writeHeader(m_written) && !failed())
        fail(m_file.errorString());
    m_file.close();
    if (m_file.error() != QFileDevice::NoError && !failed())
        fail(m_file.errorString());
    m_buffered = 0;
    return !failed();
}

bool SimulationSampleWriter::writeCount(int32_t n)
{
    if (!isOpen() || failed())
        return false;
    if (!writeHeader(n) || !m_file.seek(kSampleFileHeaderSize + m_written * kRecordSize))
        return fail(m_file.errorString());
    return true;
}

bool SimulationSampleWriter::writeHeader(int32_t count)
{
    char header[kSampleFileHeaderSize];
    qToLittleEndian<qint32>(count, header);
    return m_file.seek(0) && m_file.write(header, sizeof header) == sizeof header;
}

bool SimulationSampleWriter::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = tr(kCannotWrite).arg(m_file.fileName(), 0, QLatin1Char(' ')).arg(reason, 0, QLatin1Char(' '));
    return false;
}
