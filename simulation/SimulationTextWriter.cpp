#include "simulation/SimulationTextWriter.h"

#include "simulation/SimulationVariables.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SimulationTextWriter", text);
}

const char kCannotOpen[] =
    QT_TRANSLATE_NOOP("SimulationTextWriter", "Cannot open simulation text file: %1\nReason for failure: %2 ");
const char kCannotWrite[] =
    QT_TRANSLATE_NOOP("SimulationTextWriter", "Cannot write simulation text file: %1\nReason for failure: %2 ");

constexpr int kStateMaskSlot = 32;
constexpr int kFieldWidth = 15;
constexpr int kDecimals = 15;
// The longest "%.15f" of a double: a sign, 309 integral digits, the point and the decimals.
constexpr int kMaxFieldChars = 1 + 309 + 1 + kDecimals;

struct StateTag
{
    int bit;
    const char *text;
};

const StateTag kStateTags[] = {
    {0x01, "S|"}, {0x02, "B2|"}, {0x04, "B1|"}, {0x08, "F|"}, {0x10, "Str|"}, {0x20, "Par|"}, {0x40, "Smk"},
};

constexpr int tagChars()
{
    int chars = 0;
    for (const StateTag &tag : kStateTags)
        chars += static_cast<int>(std::char_traits<char>::length(tag.text));
    return chars;
}

// Fields of a line: every variable slot but the state mask, each with its comma.
constexpr int kMaxLineChars = (kSimulationVariableSlots - 1) * (kMaxFieldChars + 1) + tagChars() + 2;

// "%-15.15f," without the locale: the decimal point is always ".".
char *appendField(char *out, double value)
{
    const std::to_chars_result result =
        std::to_chars(out, out + kMaxFieldChars, value, std::chars_format::fixed, kDecimals);
    char *end = result.ptr;
    while (end - out < kFieldWidth)
        *end++ = ' ';
    *end++ = ',';
    return end;
}

char *appendStateMask(char *out, double value)
{
    const int mask = std::isfinite(value) && value >= 0 && value < 1 << 30 ? static_cast<int>(value) : 0;
    for (const StateTag &tag : kStateTags) {
        if (mask & tag.bit) {
            const size_t length = std::strlen(tag.text);
            std::memcpy(out, tag.text, length);
            out += length;
        }
    }
    *out++ = ',';
    return out;
}

// Writes the line of sample into out (at least kMaxLineChars) and returns its length.
int formatSampleLine(char *out, const SimulationSample &sample)
{
    char *end = out;
    for (int i = 0; i < kSimulationVariableSlots; ++i)
        end = i == kStateMaskSlot ? appendStateMask(end, sample.slot[i]) : appendField(end, sample.slot[i]);
    *end++ = '\n';
    return static_cast<int>(end - out);
}

QByteArray headerLine(SimulationTextWriter::Names names, const QString &separator)
{
    QStringList texts;
    for (int i = 0; i < kSimulationVariableSlots; ++i) {
        const SimulationVariable &variable = simulationVariable(i);
        texts.append(names == SimulationTextWriter::Names::Long ? variable.longName : variable.shortName);
    }
    return (texts.join(separator) + QLatin1Char('\n')).toUtf8();
}

} // namespace

SimulationTextWriter::SimulationTextWriter(int bufferBytes)
    : m_line(new char[kMaxLineChars])
    , m_buffer(new char[std::max(bufferBytes, kMaxLineChars)])
    , m_bufferCapacity(std::max(bufferBytes, kMaxLineChars))
{
}

SimulationTextWriter::~SimulationTextWriter()
{
    close();
}

bool SimulationTextWriter::open(const QString &path, Names names, const QString &separator)
{
    close();
    m_error.clear();
    m_buffered = 0;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        m_error = tr(kCannotOpen).arg(path, 0, QLatin1Char(' ')).arg(m_file.errorString(), 0, QLatin1Char(' '));
        return false;
    }
    if (m_file.size() == 0) {
        const QByteArray header = headerLine(names, separator);
        return write(header.constData(), header.size());
    }
    return true;
}

bool SimulationTextWriter::append(const SimulationSample &sample)
{
    if (!isOpen() || failed())
        return false;
    return write(m_line.get(), formatSampleLine(m_line.get(), sample));
}

bool SimulationTextWriter::write(const char *data, qint64 size)
{
    if (m_buffered + size > m_bufferCapacity && !flush())
        return false;
    if (size > m_bufferCapacity) {
        if (m_file.write(data, size) != size)
            return fail(m_file.errorString());
        return true;
    }
    std::memcpy(m_buffer.get() + m_buffered, data, static_cast<size_t>(size));
    m_buffered += static_cast<int>(size);
    return true;
}

bool SimulationTextWriter::flush()
{
    if (!isOpen() || failed() || m_buffered == 0)
        return isOpen() && !failed();
    const qint64 written = m_file.write(m_buffer.get(), m_buffered);
    const bool complete = written == m_buffered;
    m_buffered = 0;
    return complete || fail(m_file.errorString());
}

bool SimulationTextWriter::close()
{
    if (!isOpen())
        return !failed();
    flush();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError && !failed())
        fail(m_file.errorString());
    m_buffered = 0;
    return !failed();
}

QByteArray SimulationTextWriter::formatLine(const SimulationSample &sample)
{
    QByteArray line(kMaxLineChars, '\0');
    line.truncate(formatSampleLine(line.data(), sample));
    return line;
}

bool SimulationTextWriter::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = tr(kCannotWrite).arg(m_file.fileName(), 0, QLatin1Char(' ')).arg(reason, 0, QLatin1Char(' '));
    return false;
}
