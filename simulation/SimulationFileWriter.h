#pragma once

#include <QFile>
#include <QString>

#include <memory>

// The part the writers of flight output files share: a file written through a buffer allocated
// once, so that writing allocates nothing, and the first failure (open, write, seek, close) kept,
// so that every later write and the close answer false and errorString() tells what happened.
class SimulationFileWriter
{
public:
    SimulationFileWriter(const SimulationFileWriter &) = delete;
    SimulationFileWriter &operator=(const SimulationFileWriter &) = delete;

    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_path; }
    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // Writes what is buffered.
    bool flush();

protected:
    // The messages take the path and the system's reason: "...: %1\nReason for failure: %2 ".
    struct Messages
    {
        const char *context;
        const char *cannotOpen;
        const char *cannotWrite;
    };

    SimulationFileWriter(const Messages &messages, int bufferBytes);
    ~SimulationFileWriter();

    // Opens path (closing a file already open, forgetting an earlier failure).
    bool openFile(const QString &path, QIODevice::OpenMode mode);
    // Buffers data, writing the buffer out whenever it is full.
    bool write(const char *data, qint64 size);
    // Flushes and closes; false when anything failed since the file was opened.
    bool closeFile();
    // Keeps the first failure; always false.
    bool fail(const QString &reason);

    // Bytes that reached the file since it was opened.
    qint64 bytesWritten() const { return m_bytesWritten; }
    QFile &file() { return m_file; }

private:
    Messages m_messages;
    QFile m_file;
    // The file's name, which the file opened on its handle does not keep.
    QString m_path;
    std::unique_ptr<char[]> m_buffer;
    qint64 m_bufferCapacity;
    qint64 m_buffered = 0;
    qint64 m_bytesWritten = 0;
    QString m_error;
};
