/*
 * Writes an XML document through a file that is committed only after the stream reports no error,
 * and reads one under a byte limit. The text stream works on the file object held in m_file: open
 * and openForReading create and attach it, close commits or closes it. writeDocument and
 * readDocument each run a whole pass and leave the reason for a failure in errorString.
 */
#include "foundation/QzanXmlFile.h"

#include "foundation/FileCommit.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXml_ParseManager_Base.h"
#include "foundation/RegularFile.h"

#include <QTextCodec>

namespace {

bool replacesFile(QIODevice::OpenMode mode)
{
    // ReadWrite contains the ReadOnly bit, so it is refused just as Append is; WriteOnly with or
    // without Truncate passes.
    return (mode & QIODevice::WriteOnly) && !(mode & (QIODevice::ReadOnly | QIODevice::Append));
}

} // namespace

QzanXmlFile::QzanXmlFile() = default;

QzanXmlFile::QzanXmlFile(const QString &fileName) : m_fileName(fileName)
{
}

QzanXmlFile::~QzanXmlFile()
{
    // The stream flushes into its device when it lets go of it, so release it while the file lives.
    setDevice(nullptr);
}

void QzanXmlFile::setFileName(const QString &fileName)
{
    m_fileName = fileName;
}

bool QzanXmlFile::open(QIODevice::OpenMode mode)
{
    if (isOpen())
        return false;
    m_failure.clear();
    // Kept because setDevice puts the stream back to its default codec; without restoring it, the
    // UTF-8 set by writeDocument would be lost.
    QTextCodec *const chosenCodec = codec();
    // Assigning m_file below destroys the earlier file object, so the stream must let go of it
    // first.
    setDevice(nullptr);
    // Only the whole file is written.
    if (!replacesFile(mode))
        return false;
    m_file = std::make_unique<QzanCommitFile>(m_fileName);
    if (!m_file->open(mode))
        return false;
    setDevice(m_file.get());
    setCodec(chosenCodec);
    return true;
}

bool QzanXmlFile::openForReading(qint64 maxBytes)
{
    if (isOpen())
        return false;
    m_failure.clear();
    QTextCodec *const chosenCodec = codec();
    setDevice(nullptr);
    auto file = std::make_unique<RegularFile>(m_fileName);
    const bool opened = openRegularFile(*file, maxBytes, m_failure);
    // Stored before the result is tested, so after a failed open deviceErrorString can still ask
    // the file when m_failure is empty.
    m_file = std::move(file);
    if (!opened)
        return false;
    setDevice(m_file.get());
    setCodec(chosenCodec);
    return true;
}

bool QzanXmlFile::close()
{
    if (!isOpen())
        return true;
    // The stream buffers its text, so a failed write may show in status() only after this.
    flush();
    const bool written = status() == QTextStream::Ok;
    if (auto *saveFile = qobject_cast<QzanCommitFile *>(m_file.get())) {
        if (written)
            return commitSaveFile(*saveFile, &m_failure);
        // Taken before the cancel, so that cancelling cannot replace the reason.
        m_failure = failedWriteReason(*saveFile);
        saveFile->cancelWriting();
        saveFile->commit(); // removes the temporary file
        return false;
    }
    m_file->close();
    return written && m_file->error() == QFileDevice::NoError;
}

bool QzanXmlFile::isOpen() const
{
    return m_file && m_file->isOpen();
}

QString QzanXmlFile::deviceErrorString() const
{
    if (!m_failure.isEmpty())
        return m_failure;
    return m_file ? m_file->errorString() : QString();
}

int32_t QzanXmlFile::writeRaw(const QString &text)
{
    *this << text;
    return outputFailed() ? -1 : 0;
}

qint64 QzanXmlFile::writtenBytes()
{
    // Text still in the stream's buffer is not yet counted in the device's position.
    flush();
    return m_file ? m_file->pos() : 0;
}

void QzanXmlFile::discardWrite()
{
    // Cancelled first, because close would commit an incomplete document whose text so far was
    // written without error.
    if (auto *saveFile = qobject_cast<QzanCommitFile *>(m_file.get()))
        saveFile->cancelWriting();
    close();
}

QString QzanXmlFile::failureText(int32_t code) const
{
    if (!m_failure.isEmpty() || (m_file && m_file->error() != QFileDevice::NoError))
        return deviceErrorString();
    // A write that reached the disk only in part sets no reason of its own.
    if (m_file && m_file->isOpen() && outputFailed())
        return failedWriteReason(*m_file);
    return QzanErrors::message(code);
}

int32_t QzanXmlFile::writeDocument(const std::function<int32_t()> &writeModel)
{
    // Emptied so that a text found after a failure below comes from this pass, not an earlier one.
    setErrorString(QString());
    setCodec("UTF-8");
    if (!open(QIODevice::WriteOnly)) {
        setErrorString(deviceErrorString());
        return QzanResult::FileIO;
    }
    int32_t result = writeXmlDeclaration();
    if (result == QzanResult::Ok)
        result = writeModel();
    if (result != QzanResult::Ok) {
        // A model or the writer may have said why.
        if (errorString().isEmpty())
            setErrorString(failureText(result));
        // Only after the reason is taken: failureText recognises a partial write by the file still
        // being open, and this closes it.
        discardWrite();
        return result;
    }
    if (!close()) {
        setErrorString(failureText(QzanResult::FileIO));
        return QzanResult::FileIO;
    }
    return QzanResult::Ok;
}

int32_t QzanXmlFile::readDocument(QzanXml_ParseManager_Base &manager, qint64 maxBytes, int maxTextLength)
{
    setErrorString(QString());
    setCodec("UTF-8");
    if (!openForReading(maxBytes)) {
        setErrorString(deviceErrorString());
        return QzanResult::FileIO;
    }
    QString report;
    // The parser reads the device itself, not the text stream, and fills report with the reason
    // kept below on failure.
    const int32_t result = manager.parse(m_file.get(), maxTextLength, report);
    close();
    if (result != QzanResult::Ok)
        setErrorString(report);
    return result;
}
