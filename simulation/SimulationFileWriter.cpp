/*
 * Collects small writes in a fixed buffer and passes them to the file in larger blocks. openFile
 * resets the state, write fills the buffer, flush empties it and closeFile ends the run. m_error
 * links them: fail keeps the first reason, and while it is set write and flush do nothing.
 */
#include "simulation/SimulationFileWriter.h"

#include "foundation/FileCommit.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

SimulationFileWriter::SimulationFileWriter(const Messages &messages, int bufferBytes)
    : m_messages(messages)
    , m_buffer(new char[std::max(bufferBytes, 1)])
    , m_bufferCapacity(std::max(bufferBytes, 1))
{
}

SimulationFileWriter::~SimulationFileWriter() = default;

bool SimulationFileWriter::openFile(const QString &path, QIODevice::OpenMode mode)
{
    // Bytes still buffered are dropped, so a writer that needs them closes first, as
    // SimulationSampleWriter::open does.
    if (isOpen())
        m_file.close();
    m_error.clear();
    m_buffered = 0;
    m_bytesWritten = 0;
    m_file.setFileName(path);
    m_path = path;
    QString reason;
    if (openFileInPlace(m_file, mode | QIODevice::Unbuffered, &reason))
        return true;
    m_error = QCoreApplication::translate(m_messages.context, m_messages.cannotOpen)
                  .arg(path, 0, QLatin1Char(' '))
                  .arg(reason, 0, QLatin1Char(' '));
    return false;
}

bool SimulationFileWriter::write(const char *data, qint64 size)
{
    if (!isOpen() || failed())
        return false;
    // With a capacity of 100 and 80 bytes held, 20 more still fit, while 21 flush the 80 first.
    if (m_buffered + size > m_bufferCapacity && !flush())
        return false;
    // The buffer is empty here, since such a size has forced the flush above, so writing past it
    // keeps the data in sequence.
    if (size > m_bufferCapacity) {
        const qint64 written = m_file.write(data, size);
        m_bytesWritten += std::max<qint64>(written, 0);
        return written == size || fail(m_file.errorString());
    }
    std::memcpy(m_buffer.get() + m_buffered, data, static_cast<size_t>(size));
    m_buffered += size;
    return true;
}

bool SimulationFileWriter::flush()
{
    if (!isOpen() || failed())
        return false;
    if (m_buffered == 0)
        return true;
    const qint64 written = m_file.write(m_buffer.get(), m_buffered);
    const bool complete = written == m_buffered;
    m_bytesWritten += std::max<qint64>(written, 0);
    m_buffered = 0;
    return complete || fail(m_file.errorString());
}

bool SimulationFileWriter::closeFile()
{
    if (!isOpen())
        return !failed();
    // The result can be ignored: a failure stays in m_error, and the file has to be closed either
    // way.
    flush();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(m_file.errorString());
    m_buffered = 0;
    return !failed();
}

bool SimulationFileWriter::fail(const QString &reason)
{
    if (m_error.isEmpty()) {
        m_error = QCoreApplication::translate(m_messages.context, m_messages.cannotWrite)
                      .arg(m_path, 0, QLatin1Char(' '))
                      .arg(reason, 0, QLatin1Char(' '));
    }
    return false;
}
