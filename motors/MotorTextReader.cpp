#include "motors/MotorTextReader.h"

#include "foundation/RegularFile.h"
#include "foundation/TextDecoding.h"


#include <algorithm>

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;
// A character of a line takes at most three bytes of UTF-8 (four for two of a surrogate pair).
constexpr int kMaxBytesPerCharacter = 3;

// Whether the bytes can be part of a text file: no byte below 32 other than tab, line feed, form
// feed, carriage return and the end-of-file mark (26) that old text files end with.
bool holdsText(const char *bytes, qint64 size)
{
    // A plain loop: a call per byte would take most of the time a large file takes to open.
    for (qint64 i = 0; i < size; ++i) {
        const auto code = static_cast<unsigned char>(bytes[i]);
        if (code < 32 && code != '\t' && code != '\n' && code != '\f' && code != '\r' && code != 26)
            return false;
    }
    return true;
}

bool isAscii(const char *bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool MotorTextReader::open(const QString &path)
{
    close();
    m_file.setFileName(path);
    if (!openRegularFile(m_file, kMaxMotorFileBytes, m_reason)) {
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
    // readLine keeps room for a terminating zero. The buffer is kept from line to line.
    if (m_lineBytes.size() < lineBytes + 1)
        m_lineBytes.resize(int(lineBytes + 1));
    char *const bytes = m_lineBytes.data();
    int size = int(std::max<qint64>(0, m_file.readLine(bytes, lineBytes + 1)));
    m_bytesRead += size;
    const bool newLine = size > 0 && bytes[size - 1] == '\n';
    const bool ended = newLine || atEnd();
    if (newLine)
        --size;
    if (size > 0 && bytes[size - 1] == '\r')
        --size;
    decode(bytes, size, line);
    tooLong = !ended || line.size() > maxCharacters;
    return !tooLong;
}

void MotorTextReader::decode(const char *bytes, int size, QString &line)
{
    // Once the decoder has passed the start of the text (its byte order mark), a line of ASCII is
    // its bytes as they are; it goes into the line's own room, which serves the next line.
    const bool started = m_decoding && m_decoding->flags.testFlag(QTextCodec::IgnoreHeader)
        && m_decoding->remainingChars == 0;
    if (m_utf8 && !(started && isAscii(bytes, size))) {
        line = QTextCodec::codecForMib(106)->toUnicode(bytes, size, m_decoding.get());
        return;
    }
    line.resize(size);
    ushort *const characters = reinterpret_cast<ushort *>(line.data());
    for (int i = 0; i < size; ++i)
        characters[i] = static_cast<unsigned char>(bytes[i]);
}

void MotorTextReader::close()
{
    m_file.close();
    m_bytesRead = 0;
    m_size = 0;
    m_failure = Failure::None;
    m_reason.clear();
}
