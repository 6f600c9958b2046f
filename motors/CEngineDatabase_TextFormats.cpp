// The RASP (".eng") and ALT4 (".edx") text formats of CEngineDatabase.
#include "motors/CEngineDatabase.h"

#include "foundation/MessageText.h"
#include "foundation/QzanNumberText.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "motors/MotorBounds.h"

#include <QCoreApplication>
#include <QPointF>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// RASP header fields after the code, numbered from 1 as the error report names them.
const char *const kRaspFieldNames[] = {
    QT_TRANSLATE_NOOP("CEngineDatabase", "diameter"),
    QT_TRANSLATE_NOOP("CEngineDatabase", "length"),
    QT_TRANSLATE_NOOP("CEngineDatabase", "delays"),
    QT_TRANSLATE_NOOP("CEngineDatabase", "propellant mass"),
    QT_TRANSLATE_NOOP("CEngineDatabase", "Initial mass"),
    QT_TRANSLATE_NOOP("CEngineDatabase", "Mfg. code"),
    QT_TRANSLATE_NOOP("CEngineDatabase", "thrust curve"),
};
enum RaspField : int { Diameter = 1, Length, DelaysField, PropellantMass, InitialMass, Manufacturer, Curve };

// Columns of an ALT4 line.
constexpr int kAlt4TagWidth = 2;
constexpr int kAlt4LabelStart = 4;
constexpr int kAlt4LabelWidth = 14;
constexpr int kAlt4ValueStart = 19;
constexpr int kAlt4MinimumLength = 18;

enum Alt4Tag : int {
    CodeTag = 1,
    ManufacturerTag = 3,
    DiameterTag = 7,
    LengthTag = 8,
    MassUnitTag = 9,
    PropellantMassTag = 11,
    InitialMassTag = 12,
    CommentTag = 18,
    CommentContinuationTag = 19,
    PointTag = 20,
};

// The index of the first blank (" " or tab) of the text from the position on, or -1. The characters
// are compared as numbers: a call per character would take most of the time a file takes to read.
int blankIndex(const QString &text, int from)
{
    const ushort *const characters = reinterpret_cast<const ushort *>(text.constData());
    for (int i = from; i < text.size(); ++i) {
        if (characters[i] == ' ' || characters[i] == '\t')
            return i;
    }
    return -1;
}

// Sets the text to the part in the text's own room, which then serves the next part: reading a line
// takes no new memory. A null part gives a null text.
void assignPart(QString &text, const QStringRef &part)
{
    if (part.isNull()) {
        text = QString();
        return;
    }
    text.resize(part.size());
    std::copy(part.begin(), part.end(), text.begin());
}

// The first two parts of the text split at each blank, an empty part between two blanks included;
// the second is null for a text without a blank.
void firstTwoParts(const QString &text, QString &first, QString &second)
{
    const int firstEnd = blankIndex(text, 0);
    assignPart(first, QStringRef(&text, 0, firstEnd < 0 ? text.size() : firstEnd));
    if (firstEnd < 0) {
        second = QString();
        return;
    }
    const int secondEnd = blankIndex(text, firstEnd + 1);
    const int secondStart = firstEnd + 1;
    assignPart(second, QStringRef(&text, secondStart, (secondEnd < 0 ? text.size() : secondEnd) - secondStart));
}

const char *const kUnnamedCode = "X?";
const char *const kUnnamedManufacturer = "MFG?";

QString formatText(const char *text)
{
    return QCoreApplication::translate("CEngineDatabase", text);
}

// Powers of ten between the kilograms of a RASP file and the grams of a motor.
constexpr int kGramsPerKilogramPower = 3;

// A motor's grams as the kilograms of a RASP file: the gram value's shortest text with its decimal
// point moved, so that 7.59 g is written 0.00759 and reads back as 7.59 g.
QString kilogramText(double grams)
{
    return formatScaledNumberText(grams, -kGramsPerKilogramPower);
}

// The grams of a kilogram token read as the number kilograms, scaled in decimal where the token
// allows it.
double gramsOf(const QString &kilogramToken, double kilograms)
{
    double grams = 0;
    if (parseScaledNumberText(kilogramToken, kGramsPerKilogramPower, grams))
        return grams;
    return convertMass(kilograms, MassUnit::Kilogram, MassUnit::Gram, -1);
}

bool isOrigin(const CEngineDataPoint *point)
{
    return point->time() == 0 && point->thrust() == 0;
}

// Index of the first curve point written to a RASP file: the reader puts the origin in front.
int firstWrittenPoint(const CEngine &engine)
{
    int first = 0;
    while (first < engine.points().size() && isOrigin(engine.points().at(first)))
        ++first;
    return first;
}

// The comment lines a RASP file holds of the comments, each without its ";": a line of the comments
// without a carriage return at its end. They refer to the comments, which must outlive them.
QVector<QStringRef> commentParts(const QString &comments)
{
    QVector<QStringRef> parts = comments.splitRef(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (QStringRef &part : parts) {
        if (part.endsWith(QLatin1Char('\r')))
            part.chop(1);
    }
    return parts;
}

// The text of a comment line as the reader takes it: after the ";", without white space at its ends.
QString commentText(QString line)
{
    while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    return line.mid(1).trimmed();
}

// Adds a comment line's text to those of a motor; empty ones before the first are dropped.
void collectComment(QStringList &comments, const QString &comment)
{
    if (!comment.isEmpty() || !comments.isEmpty())
        comments.append(comment);
}

// The comments of the motor as a RASP file written of it gives them back.
QString commentsReadBack(const CEngine &engine)
{
    const QString written = engine.comments();
    QStringList comments;
    for (const QStringRef &part : commentParts(written))
        collectComment(comments, commentText(QLatin1Char(';') + part.toString()));
    return comments.join(QLatin1Char('\n'));
}

// The manufacturer field: each blank "_".
QString makerField(const QString &maker)
{
    return QString(maker).replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('\t'), QLatin1Char('_'));
}

// The manufacturer of a field read.
QString makerOfField(const QString &field)
{
    return QString(field).replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString raspHeader(const CEngine &engine)
{
    QString header = (engine.code().isEmpty() ? QLatin1String(kUnnamedCode) : engine.code()) + QLatin1Char(' ');
    header += formatNumberText(engine.diameterIn()) + QLatin1Char(' ') + formatNumberText(engine.lengthIn())
        + QLatin1Char(' ');
    const QStringList delays = engine.delayTexts(QStringLiteral("P"));
    header += (delays.isEmpty() ? QStringLiteral("0") : delays.join(QLatin1Char('-'))) + QLatin1Char(' ');
    header += kilogramText(engine.propellantMassIn()) + QLatin1Char(' ') + kilogramText(engine.initialMassIn())
        + QLatin1Char(' ');
    const QString maker = makerField(engine.manufacturer());
    header += (maker.isEmpty() ? QLatin1String(kUnnamedManufacturer) : maker) + QLatin1Char(' ');
    return header;
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Why the curve cannot be written: the reader ends a curve at its first thrust of 0.
QString curveProblem(const CEngine &engine)
{
    const CEngineDataPointList &points = engine.points();
    const int first = firstWrittenPoint(engine);
    if (first >= points.size())
        return formatText("it has no thrust curve.");
    for (int i = first; i < points.size(); ++i) {
        const CEngineDataPoint *point = points.at(i);
        if (!std::isfinite(point->time()) || !std::isfinite(point->thrust()))
            return formatText("its thrust curve holds a value that is not a number.");
        if (point->thrust() == 0 && i + 1 < points.size())
            return formatText("its thrust falls to 0 before the last point of its curve.");
    }
    if (points.last()->thrust() != 0)
        return formatText("its thrust curve does not end with a thrust of 0.");
    return QString();
}

QString headerProblem(const CEngine &engine)
{
    const QString &code = engine.code();
    if (code.startsWith(QLatin1Char(';')) || std::any_of(code.begin(), code.end(), [](QChar c) { return c.isSpace(); }))
        return formatText("its code holds a blank or begins with \";\".");
    if (holdsLineBreak(engine.manufacturer()))
        return formatText("its manufacturer holds a line break.");
    const QVector<int32_t> &delays = engine.delays();
    if (std::any_of(delays.begin(), delays.end(), [](int32_t delay) { return delay < 0; }))
        return formatText("it has a negative ejection delay.");
    const double numbers[] = {engine.diameterIn(), engine.lengthIn(), engine.propellantMassIn(),
                              engine.initialMassIn()};
    if (std::any_of(std::begin(numbers), std::end(numbers), [](double value) { return !std::isfinite(value); }))
        return formatText("its dimensions or masses hold a value that is not a number.");
    // A comment line holds its ";" too.
    const QString comments = engine.comments();
    const QVector<QStringRef> parts = commentParts(comments);
    if (raspHeader(engine).size() > CEngineDatabase::kMaxLineLength
        || std::any_of(parts.begin(), parts.end(),
                       [](const QStringRef &part) { return part.size() + 1 > CEngineDatabase::kMaxLineLength; }))
        return formatText("a line of it would be longer than %1 characters.").arg(CEngineDatabase::kMaxLineLength);
    return QString();
}

} // namespace

bool CEngineDatabase::isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool CEngineDatabase::atEndOfFile() const
{
    return m_reader.atEnd();
}

bool CEngineDatabase::readLine(QString &line)
{
    bool tooLong = false;
    if (!m_reader.readLine(line, kMaxLineLength, tooLong) && !tooLong)
        return false;
    ++m_lineNumber;
    if (tooLong) {
        m_readError = formatText("Error reading the engine database.\nLine %1 is longer than %2 characters.\n")
                          .arg(m_lineNumber)
                          .arg(kMaxLineLength);
        m_reader.stop();
        return false;
    }
    return true;
}

bool CEngineDatabase::readDataLine()
{
    while (readLine(m_line)) {
        if (m_line.startsWith(QLatin1Char(';'))) {
            collectComment(m_pendingComments, commentText(m_line));
            continue;
        }
        // Copied into the buffer's own room, which serves the next line.
        m_lineBuffer.truncate(0);
        m_lineBuffer += m_line;
        m_lineBuffer += QLatin1Char(' ');
        m_lineLength = m_lineBuffer.size();
        if (m_lineLength > 2) {
            m_readPosition = 0;
            return true;
        }
    }
    return false;
}

bool CEngineDatabase::rewind()
{
    if (!m_reader.isOpen() && !open(true))
        return false;
    if (!m_reader.rewind())
        return false;
    m_readPosition = 0;
    m_lineLength = 0;
    m_lineNumber = 0;
    m_pointsRead = 0;
    m_readError.clear();
    return true;
}

bool CEngineDatabase::readChar(QChar &c)
{
    if (!m_reader.isOpen() && !open(true))
        return false;
    if (m_readPosition >= m_lineLength && !readDataLine())
        return false;
    c = m_lineBuffer.at(m_readPosition++);
    return true;
}

bool CEngineDatabase::readToken(QString &text)
{
    text.truncate(0);
    QChar c;
    do {
        if (!readChar(c))
            return false;
    } while (isBlank(c));
    // The token ends at the next blank of its line (the line ends with one), which it takes too.
    const int start = m_readPosition - 1;
    const int end = blankIndex(m_lineBuffer, m_readPosition);
    assignPart(text, QStringRef(&m_lineBuffer, start, end - start));
    m_readPosition = end + 1;
    return true;
}

bool CEngineDatabase::readDouble(double &value)
{
    m_lastToken.truncate(0);
    if (!readToken(m_lastToken)) {
        m_lastToken.truncate(0);
        return false;
    }
    bool ok = false;
    value = m_lastToken.toDouble(&ok);
    return ok;
}

bool CEngineDatabase::readDelays(QVector<int32_t> &delays, QVector<bool> &plugged)
{
    QString token;
    if (!readToken(token))
        return false;
    static const QRegularExpression separators(QStringLiteral("[,\\-]"));
    delays.clear();
    plugged.clear();
    for (const QString &part : token.split(separators, Qt::KeepEmptyParts)) {
        const QString lower = part.toLower();
        bool whole = false;
        const int32_t delay = part.toInt(&whole, 10);
        const bool isPlugged = lower == QLatin1String("p") || lower == QLatin1String("plugged");
        if (isPlugged || whole) {
            delays.append(isPlugged ? 0 : delay);
            plugged.append(isPlugged);
        }
    }
    return true;
}

bool CEngineDatabase::readCurvePoints(CEngine &engine, QString &problem)
{
    problem.clear();
    engine.appendPoint(0, 0);
    QString timeText;
    for (;;) {
        double t = 0;
        double f = 0;
        if (!readDouble(t))
            return false;
        // The time's text stays for a message; the room it leaves serves the next token.
        timeText.swap(m_lastToken);
        if (!readDouble(f))
            return false;
        problem = MotorBounds::problem(MotorBounds::Quantity::PointTime, t, timeText);
        if (problem.isEmpty())
            problem = MotorBounds::problem(MotorBounds::Quantity::PointThrust, f, m_lastToken);
        if (!problem.isEmpty())
            return false;
        // The origin is already there; the curve goes on after it.
        if (engine.points().size() == 1 && t == 0 && f == 0)
            continue;
        const double previous = engine.points().last()->time();
        if (!CEngine::timeMayFollow(previous, t)) {
            problem = curveTimeProblem(previous, t);
            return false;
        }
        if (++m_pointsRead > kMaxPointsPerFile || engine.points().size() >= kMaxPointsPerCurve) {
            problem = m_pointsRead > kMaxPointsPerFile ? tooManyPoints() : tooManyCurvePoints();
            return false;
        }
        engine.appendPoint(t, f);
        if (f == 0)
            return true;
    }
}

QString CEngineDatabase::curveTimeProblem(double previous, double t)
{
    return formatText("The time %1 s of a thrust curve point is earlier than %2 s, the time of the point before it.")
        .arg(t)
        .arg(previous);
}

QString CEngineDatabase::currentLineText() const
{
    return m_lineBuffer.left(std::max(0, m_lineLength - 1));
}

void CEngineDatabase::setRaspFieldError(int field, const CEngine &engine, const QString &detail)
{
    m_readError = formatText("Error reading the engine database.\nThe file format is incorrect.\nCheck the following "
                             "entry:\nLine %1 \"%2\"\nLast engine code: %3, Last manufacturer: %4\nData field index: %5 "
                             "(Engine %6)\n")
                      .arg(QString::number(m_lineNumber), quotedText(currentLineText()), quotedText(engine.code()),
                           quotedText(engine.manufacturer()),
                           QString::number(field), formatText(kRaspFieldNames[field - 1]))
        + detail + QLatin1Char('\n');
}

bool CEngineDatabase::readRaspEngine(CEngine &engine)
{
    engine.clear();
    m_pendingComments.clear();
    if (!readDataLine())
        return false;
    if (!m_pendingComments.isEmpty())
        engine.setComments(m_pendingComments.join(QLatin1Char('\n')));
    QString code;
    if (!readToken(code))
        return false;
    engine.setCode(code);

    const auto fail = [this, &engine](int field) {
        const QString detail = m_lastToken.isEmpty()
            ? formatText("The file ends inside the engine.")
            : formatText("Engine Database Data Error: Expected float, found %1").arg(quotedText(m_lastToken));
        setRaspFieldError(field, engine, detail);
        return false;
    };
    // A number of the field out of its bounds, in the stored unit; as the file writes it in unit.
    const auto outOfBounds = [this, &engine](int field, MotorBounds::Quantity quantity, double value,
                                             const QString &written, const char *unit) {
        const QString problem = MotorBounds::problem(quantity, value, written, QLatin1String(unit));
        if (!problem.isEmpty())
            setRaspFieldError(field, engine, problem);
        return !problem.isEmpty();
    };
    double value = 0;
    if (!readDouble(value))
        return fail(Diameter);
    if (outOfBounds(Diameter, MotorBounds::Quantity::Diameter, value, m_lastToken, "mm"))
        return false;
    engine.setDiameter(value);
    if (!readDouble(value))
        return fail(Length);
    if (outOfBounds(Length, MotorBounds::Quantity::Length, value, m_lastToken, "mm"))
        return false;
    engine.setLength(value);
    QVector<int32_t> delays;
    QVector<bool> plugged;
    m_lastToken.clear();
    if (!readDelays(delays, plugged))
        return fail(DelaysField);
    for (const int32_t delay : qAsConst(delays)) {
        if (outOfBounds(DelaysField, MotorBounds::Quantity::Delay, delay, QString::number(delay), "s"))
            return false;
    }
    engine.setDelays(delays, plugged);
    if (!readDouble(value))
        return fail(PropellantMass);
    value = gramsOf(m_lastToken, value);
    if (outOfBounds(PropellantMass, MotorBounds::Quantity::PropellantMass, value, m_lastToken, "kg"))
        return false;
    engine.setPropellantMass(value);
    if (!readDouble(value))
        return fail(InitialMass);
    value = gramsOf(m_lastToken, value);
    if (outOfBounds(InitialMass, MotorBounds::Quantity::InitialMass, value, m_lastToken, "kg"))
        return false;
    engine.setInitialMass(value);
    QString maker;
    m_lastToken.clear();
    if (!readToken(maker))
        return fail(Manufacturer);
    engine.setManufacturer(makerOfField(maker));
    QString problem;
    if (!readCurvePoints(engine, problem)) {
        if (problem.isEmpty())
            return fail(Curve);
        setRaspFieldError(Curve, engine, problem);
        return false;
    }
    return true;
}

int CEngineDatabase::readAlt4Line(QString &tag, QString &label, QString &value)
{
    if (!readDataLine())
        return -1;
    // The line without the blank the buffer adds.
    const QStringRef line(&m_lineBuffer, 0, m_lineLength - 1);
    if (line.size() < kAlt4MinimumLength)
        return -1;
    assignPart(tag, line.left(kAlt4TagWidth));
    assignPart(label, line.mid(kAlt4LabelStart, kAlt4LabelWidth));
    assignPart(value, line.mid(kAlt4ValueStart));
    bool whole = false;
    const int number = line.left(kAlt4TagWidth).trimmed().toInt(&whole, 10);
    return whole ? number : -1;
}

bool CEngineDatabase::readAlt4Engine(CEngine &engine)
{
    engine.clear();
    QString comments;
    int lineCount = 0;
    int massUnit = MassUnit::Gram;
    bool lastNumberValid = false;
    int lastNumberLine = 0;
    QString lastNumberText;
    QString tag;
    QString label;
    QString value;
    // Refuses the motor for a number of the line out of its bounds (in the stored unit).
    const auto outOfBounds = [&](MotorBounds::Quantity quantity, double stored, const QString &written,
                                 const QString &unit) {
        const QString problem = MotorBounds::problem(quantity, stored, written, unit);
        if (!problem.isEmpty())
            m_readError = formatText("Error reading the engine database.\nLine %1 \"%2\" of the engine %3:\n%4\n")
                              .arg(QString::number(m_lineNumber), quotedText(currentLineText()),
                                   quotedText(engine.code()), problem);
        return !problem.isEmpty();
    };
    QString unitName;
    QVector<QPointF> curve;
    QString timeText;
    QString thrustText;
    for (int number; (number = readAlt4Line(tag, label, value)) != -1;) {
        ++lineCount;
        const auto readNumber = [&]() {
            double result = value.toDouble(&lastNumberValid);
            lastNumberLine = m_lineNumber;
            lastNumberText = currentLineText();
            return lastNumberValid ? result : 0.0;
        };
        switch (number) {
        case CodeTag:
            engine.setCode(value);
            break;
        case ManufacturerTag:
            engine.setManufacturer(value);
            break;
        case DiameterTag:
        case LengthTag: {
            const bool diameter = number == DiameterTag;
            const double millimetres = convertLength(readNumber(), LengthUnit::Inch, LengthUnit::Millimeter, -1);
            if (outOfBounds(diameter ? MotorBounds::Quantity::Diameter : MotorBounds::Quantity::Length, millimetres,
                            value, lengthUnitName(unitName, LengthUnit::Inch, false)))
                return false;
            diameter ? engine.setDiameter(millimetres) : engine.setLength(millimetres);
            break;
        }
        case MassUnitTag: {
            const int unit = parseMassUnit(value.trimmed().toLower().toUtf8());
            massUnit = unit >= 0 ? unit : MassUnit::Gram;
            break;
        }
        case PropellantMassTag:
        case InitialMassTag: {
            const bool propellant = number == PropellantMassTag;
            const double grams = convertMass(readNumber(), massUnit, MassUnit::Gram, -1);
            if (outOfBounds(propellant ? MotorBounds::Quantity::PropellantMass : MotorBounds::Quantity::InitialMass,
                            grams, value, massUnitName(unitName, massUnit, false)))
                return false;
            propellant ? engine.setPropellantMass(grams) : engine.setInitialMass(grams);
            break;
        }
        case CommentTag:
            comments += value + QStringLiteral("\r\n");
            break;
        case CommentContinuationTag:
            comments += value;
            break;
        case PointTag: {
            firstTwoParts(value, timeText, thrustText);
            const double t = timeText.toDouble();
            const double f = thrustText.toDouble();
            // The points are put in time order.
            if (outOfBounds(MotorBounds::Quantity::PointTime, t, timeText, QString())
                || outOfBounds(MotorBounds::Quantity::PointThrust, f, thrustText, QString()))
                return false;
            if (++m_pointsRead > kMaxPointsPerFile || curve.size() + 1 >= kMaxPointsPerCurve) {
                m_readError = formatText("Error reading the engine database.\nLine %1 \"%2\" of the engine %3:\n%4\n")
                                  .arg(QString::number(m_lineNumber), quotedText(currentLineText()),
                                       quotedText(engine.code()),
                                       m_pointsRead > kMaxPointsPerFile ? tooManyPoints() : tooManyCurvePoints());
                return false;
            }
            curve.append({t, f});
            break;
        }
        default:
            break;
        }
    }
    // The curve after the origin, in time order (points of one time in file order): sorted once, as a
    // sort for every point would take time growing with the cube of the curve.
    if (!curve.isEmpty()) {
        std::stable_sort(curve.begin(), curve.end(),
                         [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
        engine.appendPoint(0, 0);
        for (const QPointF &point : qAsConst(curve))
            engine.appendPoint(point.x(), point.y());
    }
    if (lineCount > 0)
        engine.setComments(comments);
    if (lineCount > 0 && !lastNumberValid && m_readError.isEmpty()) {
        m_readError = lastNumberLine > 0
            ? formatText("Error reading the engine database.\nLine %1 \"%2\": the value is not a number.\n")
                  .arg(lastNumberLine)
                  .arg(quotedText(lastNumberText))
            : formatText("Error reading the engine database.\nThe engine ending at line %1 has no diameter, length or "
                         "mass.\n")
                  .arg(m_lineNumber);
    }
    return lastNumberValid;
}

bool CEngineDatabase::writeRaspEngine(const CEngine &engine)
{
    const QString problem = raspWriteProblem(engine);
    if (!problem.isEmpty()) {
        m_lastError = problem;
        return false;
    }
    bool written = true;
    // Each line is put together in the room of the one before.
    QString line;
    const QString comments = engine.comments();
    for (const QStringRef &part : commentParts(comments)) {
        line.truncate(0);
        line += QLatin1Char(';');
        line += part;
        line += QLatin1String("\r\n");
        written = writeText(line) && written;
    }
    written = writeText(raspHeader(engine) + QStringLiteral("\r\n")) && written;
    const CEngineDataPointList &points = engine.points();
    for (int i = firstWrittenPoint(engine); i < points.size(); ++i) {
        line.truncate(0);
        line += formatNumberText(points.at(i)->time());
        line += QLatin1Char(' ');
        line += formatNumberText(points.at(i)->thrust());
        line += QLatin1String("\r\n");
        written = writeText(line) && written;
    }
    return writeText(QStringLiteral(";\r\n")) && written;
}

QString CEngineDatabase::raspWriteProblem(const CEngine &engine)
{
    QString problem = curveProblem(engine);
    if (problem.isEmpty())
        problem = headerProblem(engine);
    if (problem.isEmpty())
        return problem;
    const QString name = engine.code().isEmpty() ? QLatin1String(kUnnamedCode) : engine.code();
    return formatText("The engine %1 cannot be written to a RASP file: %2").arg(name, problem);
}

int CEngineDatabase::raspLosses(const CEngine &engine)
{
    int losses = 0;
    losses |= engine.autoCalcMass() ? 0 : OwnMassCurve;
    losses |= engine.autoCalcCG() ? 0 : OwnCgCurve;
    losses |= engine.throatDiameterIn() != 0 || engine.exitDiameterIn() != 0 ? NozzleDiameters : 0;
    losses |= engine.typeValue() != CEngine_type::Unspecified ? MotorType : 0;
    const QString &maker = engine.manufacturer();
    losses |= maker.isEmpty() ? NoManufacturer : makerOfField(makerField(maker)) != maker ? ManufacturerBlanks : 0;
    losses |= engine.code().isEmpty() ? NoCode : 0;
    losses |= commentsReadBack(engine) != engine.comments() ? CommentLines : 0;
    losses |= engine.delays().isEmpty() ? NoDelays : 0;
    return losses;
}
