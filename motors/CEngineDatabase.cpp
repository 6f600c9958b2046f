/*
 * Keeps an owned list of motors, fills it from RASP, Alt4 or XML files and writes it back. The
 * extension of the current file name picks the format; a load reads into a separate list and hands
 * it over only when the whole file was accepted. Saving checks the bounds before it writes and
 * again on the written size, so a refused save leaves the previous file in place. The text formats
 * share one reader, one write file and one read error, which open resets and close ends. Lookups
 * and edits share a current index, which moves only to a valid position.
 */
#include "motors/CEngineDatabase.h"

#include "foundation/MessageText.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/TextDecoding.h"
#include "motors/CEngineDatabase_ParseState.h"
#include "motors/MotorFileFormats.h"
#include "motors/MotorTextReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace {

// The rows stand in the order of the Element enum below, which ownMember uses to find the member
// for a row.
const QzanElementSpec kEngineDatabaseElements[] = {
    {"version", QzanElementKind::Attribute, QzanValueType::Text},
    {"engine-list", QzanElementKind::ChildList, QzanValueType::None},
    {"rasp-ext", QzanElementKind::RuntimeOnly, QzanValueType::Text},
    {"edx-ext", QzanElementKind::RuntimeOnly, QzanValueType::Text},
    {"oxe-ext", QzanElementKind::RuntimeOnly, QzanValueType::Text},
    {"last-error", QzanElementKind::RuntimeOnly, QzanValueType::Text},
};

enum Element : int { Version = 0, EngineList, RaspExt, EdxExt, OxeExt, LastError };

// Files whose failures the last error names at most; each failure takes a few lines.
constexpr int kNamedFailures = 3;


QString databaseText(const char *text)
{
    return QCoreApplication::translate("CEngineDatabase", text);
}

// A character that an XML 1.0 document cannot hold.
bool outsideXml(const QString &text)
{
    // Compared as numbers: a call per character would take most of the time a long comment takes.
    const ushort *const begin = reinterpret_cast<const ushort *>(text.constData());
    // The text is walked by UTF-16 code units, so a character beyond the basic plane arrives as
    // two units.
    const ushort *const end = begin + text.size();
    for (const ushort *c = begin; c != end; ++c) {
        const ushort u = *c;
        // Ordinary text leaves the loop body here after two comparisons; what remains are
        // controls, surrogates and the units from 0xE000 up.
        if (u >= 0x20 && u < 0xD800)
            continue;
        // A proper pair is one valid character and both units are consumed: 0xD83D followed by
        // 0xDE00 passes. A 0xD83D at the end of the text, or before a letter, falls through and is
        // refused below as a lone surrogate.
        if (QChar::isHighSurrogate(u) && c + 1 != end && QChar::isLowSurrogate(c[1])) {
            ++c;
            continue;
        }
        // Tab, line feed and carriage return are the control characters below 0x20 that XML 1.0
        // permits.
        const bool control = u < 0x20 && u != '\t' && u != '\n' && u != '\r';
        if (control || QChar::isSurrogate(u) || u == 0xFFFE || u == 0xFFFF)
            return true;
    }
    return false;
}

QString motorName(const CEngine &engine)
{
    // Both texts go into one arg call, so a percent sign and digit inside the manufacturer's name
    // is not taken for a placeholder. Trimming removes the space left over when either text is
    // empty.
    return QStringLiteral("%1 %2").arg(engine.manufacturer(), engine.code()).trimmed();
}

} // namespace

const char *const CEngineDatabase::kXmlName = "engine-database";

const QzanElementSpecTable &CEngineDatabase::specTable()
{
    static const QzanElementSpecTable table(kEngineDatabaseElements);
    return table;
}

CEngineDatabase::CEngineDatabase()
{
    resetExtensions();
}

CEngineDatabase::CEngineDatabase(const QString &fileName) : CEngineDatabase()
{
    m_fileName = fileName;
}

// The delegated constructor sets the default extensions first, as copyFrom does not bring them
// along.
CEngineDatabase::CEngineDatabase(const CEngineDatabase &other) : CEngineDatabase()
{
    copyFrom(other);
}

CEngineDatabase::~CEngineDatabase()
{
    deleteAllEngines();
}

// Copies version, motors, extensions and last error, but not the file name. Each motor is
// duplicated, so the two databases never share one.
CEngineDatabase *CEngineDatabase::clone(CEngineDatabase *target) const
{
    if (!target)
        target = new CEngineDatabase;
    // Without this return, cloning onto itself would delete the source motors before they are
    // copied.
    if (target == this)
        return target;
    target->m_version = m_version;
    target->deleteAllEngines();
    for (const CEngine *engine : m_engines)
        target->m_engines.append(engine->clone());
    std::copy(std::begin(m_extensions), std::end(m_extensions), std::begin(target->m_extensions));
    target->m_lastError = m_lastError;
    return target;
}

bool CEngineDatabase::loadFolder(const QString &folder, const QString &nameFilter)
{
    // The filter is a list parted by spaces: "*.abc *.xyz" gives two patterns. A filter of nothing
    // but spaces counts as empty and falls back to the extensions of this database.
    QStringList patterns = nameFilter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (patterns.isEmpty()) {
        // QDir takes them in any letter case.
        for (const QString &extension : m_extensions)
            patterns << QLatin1Char('*') + extension;
    }
    const QDir dir(folder);
    QStringList paths;
    // Sorting by name makes the order of the motors in the list follow from the file names.
    const QFileInfoList files = dir.entryInfoList(patterns, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files)
        paths.append(file.filePath());
    return loadFiles(paths);
}

// Replaces the motor list by those of the given files. One readable file is enough for true: of
// three paths with one broken, the motors of two are held, the third path is in the failed list
// and the last error tells why. The list is emptied even when no file can be read.
bool CEngineDatabase::loadFiles(const QStringList &paths)
{
    clearEngineList();
    m_failedFiles.clear();
    int loaded = 0;
    // The failures are gathered apart from m_lastError because each load call clears that text.
    NamedList failures(kNamedFailures);
    for (const QString &path : paths) {
        setFileName(path);
        if (load(true)) {
            ++loaded;
            continue;
        }
        m_failedFiles.append(path);
        if (failures.namesNext())
            failures.add(namedLastError());
        else
            failures.addUnnamed();
    }
    m_lastError = failures.text();
    return loaded > 0;
}

QString CEngineDatabase::namedLastError() const
{
    // Some messages, such as those from readFailure, already hold the file name; the others get it
    // as a heading, so that a report on several files shows which one is meant.
    if (m_lastError.contains(m_fileName))
        return m_lastError;
    return QStringLiteral("%1:\n%2").arg(quotedPath(QDir::toNativeSeparators(m_fileName)), m_lastError);
}

// With append the motors are added to the list, otherwise they replace it. On failure the list
// stays as it was and the last error says why.
bool CEngineDatabase::load(bool append)
{
    m_lastError.clear();
    // The motors stay in this list until the file is known to be good; until then this function
    // must delete them.
    QList<CEngine *> read;
    bool complete = false;
    const MotorFileFormat *format = fileFormat();
    if (!format)
        m_lastError = readFailure(MotorFileFormats::noFormatReason(m_fileName));
    else if (format->reader == MotorFileFormat::Xml)
        complete = loadXml(read);
    else
        complete = loadText(format->reader, read);
    // A file that was not read whole, refused at a bound or at a broken motor, gives no motor.
    if (!complete) {
        qDeleteAll(read);
        return false;
    }
    // The values that follow from a motor's curve and masses are the curve's, whatever a file states.
    for (CEngine *engine : qAsConst(read)) {
        engine->computeDerivedValues();
        // An initial mass of 40 g with 12.5 g of propellant gives an empty mass of 27.5 g.
        engine->setEmptyMass(engine->initialMassIn() - engine->propellantMassIn());
    }
    // The old motors go only now, after a successful read, so a failed load does not cost the
    // caller the previous list.
    if (!append)
        deleteAllEngines();
    // The database owns the motors from here on.
    m_engines.append(read);
    return true;
}

bool CEngineDatabase::loadText(MotorFileFormat::Reader format, QList<CEngine *> &read)
{
    // open leaves an already open reader where it stands, so the rewind is needed to start at the
    // beginning.
    if (!open(true) || !rewind())
        return false;
    m_currentIndex = 0;
    // Each motor is read into its own object: a copy would hold a large curve twice.
    for (auto engine = std::make_unique<CEngine>();; engine = std::make_unique<CEngine>()) {
        if (format == MotorFileFormat::Rasp) {
            // False means either the end of the file or an error; m_readError tells them apart
            // after the loop.
            if (!readRaspEngine(*engine))
                break;
            engine->setFileSpec(m_fileName);
        } else if (!readAlt4Engine(*engine)) {
            // Here false may also mean that this stretch of the file gave no motor. With no error
            // and text still left, reading goes on with a fresh motor object.
            if (m_readError.isEmpty() && !atEndOfFile())
                continue;
            break;
        }
        // The check comes before the append, so a file with exactly the permitted number loads and
        // one more motor refuses it. That extra motor is freed by its unique_ptr.
        if (read.size() == kMaxEnginesPerFile) {
            m_readError = databaseText("Error reading the engine database.\n%1\n").arg(tooManyEngines());
            break;
        }
        read.append(engine.release());
    }
    // close leaves m_readError alone, so it can still be tested below.
    close();
    if (m_readError.isEmpty())
        return true;
    m_lastError = m_readError;
    return false;
}

bool CEngineDatabase::loadXml(QList<CEngine *> &read)
{
    RegularFile file(m_fileName);
    QString reason;
    if (!openRegularFile(file, kMaxMotorFileBytes, reason)) {
        m_lastError = readFailure(reason);
        return false;
    }
    // The parser is given this database to work on, so the version and extensions are kept here
    // and put back if the file is refused.
    const QString version = m_version;
    QString extensions[MotorFileFormat::ReaderCount];
    std::copy(std::begin(m_extensions), std::end(m_extensions), std::begin(extensions));
    CEngineDatabase_ParseManager manager(this, &read);
    QString report;
    // Three checks follow one another, and the first to fail supplies the report: the parse
    // itself, then numbers out of their bounds, then the time order of the curve points.
    if (manager.parse(&file, kMaxMotorXmlTextLength, report) == QzanResult::Ok) {
        report = outOfBoundsReport(manager.outOfBounds());
        if (report.isEmpty())
            report = curveOrderProblem(read);
        if (report.isEmpty())
            return true;
    }
    m_version = version;
    std::copy(std::begin(extensions), std::end(extensions), std::begin(m_extensions));
    qDeleteAll(read);
    // The list must be emptied after the deletion, because load deletes whatever is left in it
    // when a read fails.
    read.clear();
    m_lastError = report;
    return false;
}

// Writes in the format that the file name's extension selects. An unknown extension and a format
// that can only be read end in the same error.
bool CEngineDatabase::save()
{
    m_lastError.clear();
    const MotorFileFormat *format = fileFormat();
    if (format && format->writable)
        return format->reader == MotorFileFormat::Rasp ? saveRasp() : saveXml();
    m_lastError = databaseText("Unable to write engine data file:\n%1\nError: %2")
                      .arg(m_fileName, databaseText("Engines can be written only as %1 files.")
                                           .arg(MotorFileFormats::writableFormatsText()));
    return false;
}

bool CEngineDatabase::saveRasp()
{
    // No bytes exist yet, so 0 is passed and this call checks the counts of motors and points
    // alone.
    m_lastError = writeBoundProblem(0);
    if (!m_lastError.isEmpty())
        return false;
    // All motors are checked before the file is opened, so one that RASP cannot hold stops the
    // save before anything is written.
    for (const CEngine *engine : qAsConst(m_engines)) {
        const QString problem = raspWriteProblem(*engine);
        if (!problem.isEmpty()) {
            m_lastError = problem;
            return false;
        }
    }
    if (!open(false))
        return false;
    for (const CEngine *engine : qAsConst(m_engines)) {
        if (!writeRaspEngine(*engine)) {
            // Dropped uncommitted: the previous file stays.
            m_writeFile.reset();
            m_lastError = databaseText("Unable to write engine data file:\n%1\nError: %2")
                              .arg(m_fileName, QzanErrors::message(QzanResult::FileIO));
            return false;
        }
    }
    // The file as written: a file past the size readers take is dropped uncommitted.
    m_lastError = writeBoundProblem(m_writeFile->writtenBytes());
    if (!m_lastError.isEmpty()) {
        m_writeFile.reset();
        return false;
    }
    // Closing completes the write, so its result is the result of the save.
    return close();
}

bool CEngineDatabase::saveXml()
{
    // The texts are checked first, because here the message can still name the motor concerned.
    for (const CEngine *engine : qAsConst(m_engines)) {
        if (outsideXml(engine->manufacturer()) || outsideXml(engine->code()) || outsideXml(engine->comments())) {
            m_lastError = databaseText("The engine %1 cannot be written: a text of it holds a character that an XML file "
                                       "cannot hold.")
                              .arg(motorName(*engine));
            return false;
        }
    }
    if (outsideXml(m_version)) {
        m_lastError = databaseText("The version text holds a character that an XML file cannot hold.");
        return false;
    }
    m_lastError = writeBoundProblem(0);
    if (!m_lastError.isEmpty())
        return false;
    // This file is local to the save and independent of the one that open and close manage.
    QzanXmlFile file(m_fileName);
    file.setMostWrittenText(kMaxMotorXmlTextLength);
    // The file as written: a file past the size readers take is dropped uncommitted.
    QString tooLarge;
    const int32_t result = file.writeDocument([this, &file, &tooLarge] {
        const int32_t written = writeXml(file);
        if (written == QzanResult::Ok)
            tooLarge = writeBoundProblem(file.writtenBytes());
        // A size problem is turned into an error code, so that writeDocument does not take the
        // document as complete.
        return tooLarge.isEmpty() ? written : QzanResult::OutOfRange;
    });
    // Tested before the result, which is also a failure in this case and would give a general file
    // error instead of the size message.
    if (!tooLarge.isEmpty()) {
        m_lastError = tooLarge;
        return false;
    }
    if (result != QzanResult::Ok) {
        m_lastError = databaseText("Unable to write engine data file:\n%1\nError: %2").arg(m_fileName, file.errorString());
        return false;
    }
    return true;
}

// Reports the first motor whose curve goes back in time, or an empty text. For times 0, 0.5 and
// 0.3 the index found is 2, so the message names point 3 and compares 0.3 with 0.5.
QString CEngineDatabase::curveOrderProblem(const QList<CEngine *> &engines)
{
    for (const CEngine *engine : engines) {
        const int point = engine->firstPointOutOfTime();
        if (point < 0)
            continue;
        // The first point has no predecessor and is measured against ignition at 0.
        const double previous = point > 0 ? engine->pointAt(point - 1)->time() : 0;
        return databaseText("Error reading the engine database.\nThe engine %1, curve point %2 (\"eng-data\" %2):\n%3\n")
            .arg(quotedText(motorName(*engine)))
            .arg(point + 1)
            .arg(curveTimeProblem(previous, engine->pointAt(point)->time()));
    }
    return QString();
}

QString CEngineDatabase::outOfBoundsReport(const CEngineDatabase_ParseManager::OutOfBounds &value)
{
    if (value.problem.isEmpty())
        return QString();
    const QString name = quotedText(motorName(*value.engine));
    // A negative point index means that the number belongs to the motor itself and not to a point
    // of its curve.
    const QString where = value.point < 0 ? databaseText("The engine %1:").arg(name)
                                          : databaseText("The engine %1, curve point %2 (\"eng-data\" %2):").arg(name).arg(value.point + 1);
    return databaseText("Error reading the engine database.\n%1\n%2\nLine %3 of the file.\n").arg(where, value.problem).arg(value.line);
}

// Returns the first bound exceeded, or an empty text; a value equal to its bound passes. The
// result is a phrase without a full stop, because writeBoundProblem sets it into a sentence.
QString CEngineDatabase::boundProblem(int engines, int points, int longestCurve, qint64 bytes)
{
    if (engines > kMaxEnginesPerFile)
        return databaseText("%1 engines, more than the %2 a motor file may hold").arg(engines).arg(kMaxEnginesPerFile);
    if (points > kMaxPointsPerFile)
        return databaseText("%1 thrust curve points, more than the %2 a motor file may hold").arg(points).arg(kMaxPointsPerFile);
    if (longestCurve > kMaxPointsPerCurve)
        return databaseText("a thrust curve of %1 points, more than the %2 a curve may hold")
            .arg(longestCurve)
            .arg(kMaxPointsPerCurve);
    if (bytes > kMaxMotorFileBytes)
        return databaseText("more than the %1 MB a motor file may hold").arg(kMaxMotorFileBytes / (1024 * 1024));
    return QString();
}

// Curves of 10, 30 and 20 points give 60 points and a longest curve of 30; an empty list gives 0
// for both.
void CEngineDatabase::countPoints(int &points, int &longestCurve) const
{
    points = 0;
    longestCurve = 0;
    for (const CEngine *engine : m_engines) {
        points += engine->points().size();
        longestCurve = std::max(longestCurve, int(engine->points().size()));
    }
}

// An empty text means that the file may be written. Callers pass 0 bytes before writing and the
// real size afterwards.
QString CEngineDatabase::writeBoundProblem(qint64 bytes) const
{
    int points = 0;
    int longestCurve = 0;
    countPoints(points, longestCurve);
    const QString problem = boundProblem(m_engines.size(), points, longestCurve, bytes);
    return problem.isEmpty()
        ? problem
        : databaseText("The engine file %1 is not written: it would hold %2. The file stays as it was.").arg(m_fileName, problem);
}

QString CEngineDatabase::tooManyEngines()
{
    return databaseText("The file holds more than %1 engines.").arg(kMaxEnginesPerFile);
}

QString CEngineDatabase::tooManyPoints()
{
    return databaseText("The file holds more than %1 thrust curve points.").arg(kMaxPointsPerFile);
}

QString CEngineDatabase::tooManyCurvePoints()
{
    return databaseText("The thrust curve holds more than %1 points.").arg(kMaxPointsPerCurve);
}

QString CEngineDatabase::readFailure(const QString &reason) const
{
    return databaseText("Unable to read engine data file:\n%1\nError: %2").arg(m_fileName, reason);
}

// Returns a pointer to the member behind a table index, or an empty value for an unknown index.
// The extensions are stored by reader, not by element index, hence the translation in the cases.
QzanElementMember CEngineDatabase::ownMember(int index) const
{
    auto *self = const_cast<CEngineDatabase *>(this);
    switch (index) {
    case Version:
        return &self->m_version;
    case EngineList:
        return QzanChildListMember{&self->m_engines};
    case RaspExt:
        return &self->m_extensions[MotorFileFormat::Rasp];
    case EdxExt:
        return &self->m_extensions[MotorFileFormat::Alt4];
    case OxeExt:
        return &self->m_extensions[MotorFileFormat::Xml];
    case LastError:
        return &self->m_lastError;
    default:
        return {};
    }
}

int32_t CEngineDatabase::writeChildren(QzanXmlFile &file) const
{
    return writeChildList(file, QLatin1String(elementName(EngineList)), m_engines);
}

int32_t CEngineDatabase::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildList(stream, QLatin1String(elementName(EngineList)), m_engines);
}

// The file name and the current index are left as they are.
void CEngineDatabase::reset()
{
    m_version.clear();
    m_lastError.clear();
    deleteAllEngines();
    resetExtensions();
}

void CEngineDatabase::resetExtensions()
{
    // The loop relies on the reader values running from 0 without gaps, as they index the array.
    for (int reader = 0; reader < MotorFileFormat::ReaderCount; ++reader)
        m_extensions[reader] = QLatin1String(MotorFileFormats::of(MotorFileFormat::Reader(reader)).extension);
}

// The order of the motors counts: the same motors in another order are unequal. The last error is
// compared too, the file name is not.
bool CEngineDatabase::equals(const CEngineDatabase &other) const
{
    if (m_version != other.m_version || m_engines.size() != other.m_engines.size())
        return false;
    for (int i = 0; i < m_engines.size(); ++i) {
        if (!m_engines.at(i)->equals(*other.m_engines.at(i)))
            return false;
    }
    return std::equal(std::begin(m_extensions), std::end(m_extensions), std::begin(other.m_extensions))
        && m_lastError == other.m_lastError;
}

// Takes the file name and copies of the motors. The version, extensions and last error of this
// object stay, unlike in clone.
void CEngineDatabase::copyFrom(const CEngineDatabase &other)
{
    if (&other == this)
        return;
    m_fileName = other.m_fileName;
    deleteAllEngines();
    for (const CEngine *engine : other.m_engines)
        m_engines.append(new CEngine(*engine));
}

// Takes ownership of the given motors, which must be heap objects and appear once each, since they
// are deleted one by one later.
void CEngineDatabase::setEngines(const QList<CEngine *> &engines)
{
    // The new list may hold motors already owned here. With own motors 1, 2, 3 and given motors 1,
    // 3, 4, only motor 2 is deleted.
    const QSet<CEngine *> taken(engines.cbegin(), engines.cend());
    for (CEngine *own : qAsConst(m_engines)) {
        if (!taken.contains(own))
            delete own;
    }
    m_engines = engines;
}

// A hit is copied into target and becomes the current motor; without one, both stay unchanged.
bool CEngineDatabase::findEngine(const QString &code, const QString &manufacturer, CEngine &target)
{
    if (manufacturer.isEmpty())
        return false;
    // First the maker's name as given, then any name the manufacturer database gives the maker.
    for (const bool exact : {true, false}) {
        // The whole list is searched for the exact name before other names count, so an exact
        // match at index 5 wins over a differently named one at index 0.
        for (int i = 0; i < m_engines.size(); ++i) {
            const CEngine &engine = *m_engines.at(i);
            if (!engine.codeMatches(code))
                continue;
            const bool sameMaker = exact ? engine.manufacturer() == manufacturer
                                         : m_manufacturers.vendorsMatch(engine.manufacturer(), manufacturer, false);
            if (sameMaker)
                return engineAt(i, target);
        }
    }
    return false;
}

// The other positioning methods go through here. An index outside the list changes neither the
// current index nor target, so stepping past either end keeps the position. The caller gets a
// copy; edits return through replaceCurrentEngine.
bool CEngineDatabase::engineAt(int index, CEngine &target)
{
    if (index < 0 || index >= m_engines.size())
        return false;
    m_currentIndex = index;
    target.copyFrom(*m_engines.at(index));
    return true;
}

bool CEngineDatabase::firstEngine(CEngine &target)
{
    return engineAt(0, target);
}

bool CEngineDatabase::nextEngine(CEngine &target)
{
    return engineAt(m_currentIndex + 1, target);
}

bool CEngineDatabase::previousEngine(CEngine &target)
{
    return engineAt(m_currentIndex - 1, target);
}

bool CEngineDatabase::currentEngine(CEngine &target)
{
    return engineAt(m_currentIndex, target);
}

bool CEngineDatabase::lastEngine(CEngine &target)
{
    // On an empty list this asks for index -1, which engineAt refuses.
    return engineAt(m_engines.size() - 1, target);
}

void CEngineDatabase::copyEngine(CEngine &target, const CEngine &source) const
{
    target.copyFrom(source);
}

// The caller keeps its own motor, and the current index does not move to the new one.
bool CEngineDatabase::addEngineCopy(const CEngine &engine)
{
    m_engines.append(new CEngine(engine));
    return true;
}

bool CEngineDatabase::removeCurrentEngine()
{
    if (m_currentIndex < 0 || m_currentIndex >= m_engines.size())
        return false;
    delete m_engines.takeAt(m_currentIndex);
    // After a removal the index points at the following motor. If the last of three goes, index 2
    // becomes 1. After the only motor it stays 0, and the range checks refuse it until a motor is
    // added.
    if (m_currentIndex >= m_engines.size() && m_currentIndex > 0)
        --m_currentIndex;
    return true;
}

bool CEngineDatabase::replaceCurrentEngine(const CEngine &engine)
{
    if (m_currentIndex < 0 || m_currentIndex >= m_engines.size())
        return false;
    // The values are copied into the existing object, so pointers to this motor stay valid.
    m_engines.at(m_currentIndex)->copyFrom(engine);
    return true;
}

void CEngineDatabase::clearEngineList()
{
    deleteAllEngines();
}

void CEngineDatabase::deleteAllEngines()
{
    qDeleteAll(m_engines);
    // qDeleteAll leaves the pointers in the list, so it must be cleared as well.
    m_engines.clear();
}

// An empty name keeps the current file name.
bool CEngineDatabase::openFile(const QString &fileName, bool forReading)
{
    if (!fileName.isEmpty())
        setFileName(fileName);
    return open(forReading);
}

bool CEngineDatabase::open(bool forReading)
{
    // A file already open in the wanted direction is kept, together with its position and read
    // error.
    if (forReading ? m_reader.isOpen() : bool(m_writeFile))
        return true;
    // This ends work in the other direction, completing a write still in progress.
    close();
    if (forReading) {
        if (!m_reader.open(m_fileName)) {
            // Nothing of a file that is not text is quoted in a message.
            m_lastError = m_reader.failure() == MotorTextReader::Failure::NotText
                ? databaseText("Error reading the engine database.\nThe file is not a text file, so it holds no engine "
                               "data.\n")
                : readFailure(m_reader.reason());
            return false;
        }
    } else {
        auto file = std::make_unique<QzanXmlFile>(m_fileName);
        file->setCodec("UTF-8");
        file->setMostWrittenText(kMaxMotorXmlTextLength);
        if (!file->open(QIODevice::WriteOnly)) {
            m_lastError =
                databaseText("Unable to write engine data file:\n%1\nError: %2").arg(m_fileName, file->deviceErrorString());
            return false;
        }
        // The file is stored only once it is open, so a non-null m_writeFile means that writing is
        // possible.
        m_writeFile = std::move(file);
    }
    m_readPosition = 0;
    m_lineLength = 0;
    m_lineNumber = 0;
    m_readError.clear();
    return true;
}

bool CEngineDatabase::close()
{
    m_reader.close();
    if (!m_writeFile)
        return true;
    // The result and the error text are taken before the reset below destroys the file object.
    const bool written = m_writeFile->close();
    if (!written) {
        m_lastError = databaseText("Unable to write engine data file:\n%1\nError: %2")
                          .arg(m_fileName, m_writeFile->deviceErrorString());
    }
    m_writeFile.reset();
    return written;
}

bool CEngineDatabase::writeText(const QString &text)
{
    // False without an open write file, so a caller need not test for one first.
    return m_writeFile && m_writeFile->writeRaw(text) == 0;
}

bool CEngineDatabase::hasExtension(const QString &extension) const
{
    // Each name ends with the empty text, so an empty extension must be excluded or it would match
    // any file.
    return !extension.isEmpty() && m_fileName.endsWith(extension, Qt::CaseInsensitive);
}

const MotorFileFormat *CEngineDatabase::fileFormat() const
{
    std::size_t count = 0;
    const MotorFileFormat *formats = MotorFileFormats::all(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The comparison uses this database's own extensions, which may differ from the format's
        // defaults; the first match in format order wins.
        if (hasExtension(m_extensions[formats[i].reader]))
            return &formats[i];
    }
    return nullptr;
}

void CEngineDatabase::setVendorFileName(const QString &name)
{
    // The manufacturer database behind this name serves the second pass of findEngine.
    m_manufacturers.setFileName(name);
}
