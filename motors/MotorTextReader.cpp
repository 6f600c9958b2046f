#include "motors/MotorTextReader.h"

#include "foundation/RegularFile.h"
#include "foundation/TextDecoding.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;
constexpr qint64 kBytesPerMegabyte = 1024 * 1024;
// A character of a line takes at most three bytes of UTF-8 (four for two of a surrogate pair).
constexpr int kMaxBytesPerCharacter = 3;

QString tr(const char *text)
{
    return QCoreApplication::translate("CEngineDatabase", text);
}

// Whether the bytes can be part of a text file: no byte below 32 other than tab, line feed, form
// feed, carriage return and the end-of-file mark (26) that old text files end with.
bool holdsText(const char *bytes, qint64 size)
{
    return std::none_of(bytes, bytes + size, [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return code < 32 && code != '\t' && code != '\n' && code != '\f' && code != '\r' && code != 26;
    });
}

} // namespace

bool openMotorFile(QFile &file, QString &reason)
{
    if (!openRegularFile(file, tr("It is not a plain file."), reason))
        return false;
    if (file.size() > kMaxMotorFileBytes) {
        file.close();
        reason = tr("The file is larger than %1 MB, the largest engine file that is read.")
                     .arg(kMaxMotorFileBytes / kBytesPerMegabyte);
        return false;
    }
    return true;
}

bool MotorTextReader::open(const QString &path)
{
    close();
    m_file.setFileName(path);
    if (!openMotorFile(m_file, m_reason)) {
        m_failure = Failure::CannotOpen;
        return false;
    }
    // The bytes as they are now; a file that grows meanwhile is read no further.
    Utf8Validation utf8;
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    qint64 size = 0;
    for (qint64 read; size <= kMaxMotorFileBytes && (read = m_file.read(chunk.data(), kChunkBytes)) > 0;) {
        size += read;
        if (!holdsText(chunk.constData(), read)) {
            close();
            m_failure = Failure::NotText;
            return false;
        }
        utf8.add(chunk.constData(), read);
    }
    m_utf8 = utf8.isValid();
    m_size = std::min(size, kMaxMotorFileBytes);
    return rewind();
}

bool MotorTextReader::rewind()
{
    if (!m_file.isOpen() || !m_file.seek(0))
        return false;
    m_bytesRead = 0;
    m_decoding = std::make_unique<QTextCodec::ConverterState>();
    return true;
}

bool MotorTextReader::atEnd() const
{
    return !m_file.isOpen() || m_bytesRead >= m_size || m_file.atEnd();
}

bool MotorTextReader::readLine(QString &line, int maxCharacters, bool &tooLong)
{
    tooLong = false;
    if (atEnd())
        return false;
    const qint64 perCharacter = m_utf8 ? kMaxBytesPerCharacter : 1;
    // Room for the line end: a line that fills it without one is too long whatever its text.
    const qint64 lineBytes = std::min<qint64>(maxCharacters * perCharacter + 2, m_size - m_bytesRead);
    // readLine keeps room for a terminating zero.
    QByteArray bytes = m_file.readLine(lineBytes + 1);
    m_bytesRead += bytes.size();
    const bool ended = bytes.endsWith('\n') || atEnd();
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    line = m_utf8 ? QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), m_decoding.get())
                  : QString::fromLatin1(bytes);
    tooLong = !ended || line.size() > maxCharacters;
    return !tooLong;
}

void MotorTextReader::close()
{
    m_file.close();
    m_bytesRead = 0;
    m_size = 0;
    m_failure = Failure::None;
    m_reason.clear();
}
