/*
 * Formats sample records as text lines and passes them to the buffered base writer. Both ways of
 * opening share one path that writes the header only when the file is empty; after that, append
 * formats each record into m_line and hands the bytes on. The static formatLine runs the same
 * formatter into an array of its own, so it needs no open file. Header names come from the
 * process-wide variable table, which is filled on first use.
 */
#include "simulation/SimulationTextWriter.h"

#include "simulation/SimulationVariables.h"

#include <QCoreApplication>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

const char kTextContext[] = "SimulationTextWriter";
const char kTextCannotOpen[] =
    QT_TRANSLATE_NOOP("SimulationTextWriter", "Cannot open simulation text file: %1\nReason for failure: %2 ");
const char kTextCannotWrite[] =
    QT_TRANSLATE_NOOP("SimulationTextWriter", "Cannot write simulation text file: %1\nReason for failure: %2 ");

// Has to stay the index of the "State mask" row in the variable table; otherwise a number is
// printed as tags and the mask as a number.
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

// Tags are written in this order, whatever the order of the bits: mask 0x09 gives "S|F|,".
constexpr StateTag kStateTags[] = {
    {0x01, "S|"}, {0x02, "B2|"}, {0x04, "B1|"}, {0x08, "F|"}, {0x10, "Str|"}, {0x20, "Par|"}, {0x40, "Smk"},
};

// Length of all tags together, 21 characters, which is the worst case of a mask with every bit
// set. It is constexpr because the line size below is a compile-time constant.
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
    // to_chars adds no terminator, and its error code is not read because the range holds the
    // longest double.
    const std::to_chars_result result =
        std::to_chars(out, out + kMaxFieldChars, value, std::chars_format::fixed, kDecimals);
    char *end = result.ptr;
    // A finite value takes at least 17 characters (a digit, the point, 15 decimals), so blanks are
    // added only to short texts such as "inf".
    while (end - out < kFieldWidth)
        *end++ = ' ';
    *end++ = ',';
    return end;
}

char *appendStateMask(char *out, double value)
{
    // Casting a NaN or a double too large for int is undefined, so such values, like negative
    // ones, count as mask 0 and leave only the comma.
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
    : SimulationFileWriter({kTextContext, kTextCannotOpen, kTextCannotWrite}, bufferBytes)
    , m_line(new char[kMaxLineChars])
{
}

SimulationTextWriter::~SimulationTextWriter()
{
    close();
}

bool SimulationTextWriter::open(const QString &path, Names names, const QString &separator)
{
    return openWithHeader(path, QIODevice::WriteOnly | QIODevice::Append, names, separator);
}

bool SimulationTextWriter::create(const QString &path, Names names, const QString &separator)
{
    return openWithHeader(path, QIODevice::WriteOnly | QIODevice::Truncate, names, separator);
}

bool SimulationTextWriter::openWithHeader(const QString &path, QIODevice::OpenMode mode, Names names,
                                          const QString &separator)
{
    if (!openFile(path, mode))
        return false;
    // A continued file keeps the header it has, even when names or separator differ from those
    // passed now.
    if (file().size() > 0)
        return true;
    const QByteArray header = headerLine(names, separator);
    return write(header.constData(), header.size());
}

bool SimulationTextWriter::append(const SimulationSample &sample)
{
    return write(m_line.get(), formatSampleLine(m_line.get(), sample));
}

bool SimulationTextWriter::close()
{
    return closeFile();
}

QByteArray SimulationTextWriter::formatLine(const SimulationSample &sample)
{
    // Sized for the longest line, 43 fields of 327 characters, the 21 of the tags, a comma and a
    // newline: 14084 bytes, then cut to the length used.
    QByteArray line(kMaxLineChars, '\0');
    line.truncate(formatSampleLine(line.data(), sample));
    return line;
}
