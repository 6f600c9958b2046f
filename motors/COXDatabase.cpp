#include "motors/COXDatabase.h"

#include "foundation/FileCommit.h"
#include "foundation/FileStamp.h"
#include "foundation/NumericHelpers.h"
#include "foundation/OwnTemporaryFiles.h"
#include "foundation/QzanColor.h"
#include "foundation/QzanErrors.h"
#include "foundation/RegularFile.h"
#include "foundation/TextDecoding.h"
#include "foundation/UnitConversion.h"
#include "foundation/QzanTextLists.h"
#include "foundation/UnitNames.h"
#include "motors/CatalogueLock.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include <unistd.h>

namespace {

const char kMessageTitle[] = "Orvex";
const char kCommaSeparator[] = "[,]";
const char kTabSeparator[] = "[\t]";
// The right double quotation mark in UTF-8; files get a straight quote in its place.
const char kClosingQuote[] = "\xE2\x80\x9D";

const char kOpenFailure[] =
    QT_TRANSLATE_NOOP("COXDatabase", "Unable to open database file: \"%1\"\n%2.\n");
const char kNotRegularFile[] = QT_TRANSLATE_NOOP("COXDatabase", "It is not a regular file");
const char kIndexFailure[] =
    QT_TRANSLATE_NOOP("COXDatabase", "Unable to read database file: \"%1\"\n%2.\n");
const char kAppendFailure[] =
    QT_TRANSLATE_NOOP("COXDatabase", "Unable to write database file: \"%1\"\n%2.\n");
const char kNoHeader[] = QT_TRANSLATE_NOOP(
    "COXDatabase", "Unable to create database file: \"%1\"\r\nNo header text was provided.\r\n");
const char kCreateFailure[] = QT_TRANSLATE_NOOP(
    "COXDatabase", "Unable to create database file: \"%1\"\n%2.\n");
const char kInvalidRecordIndex[] = QT_TRANSLATE_NOOP("COXDatabase", "Invalid record index %1");
const char kAppendModeRewrite[] = QT_TRANSLATE_NOOP("COXDatabase", "WriteRecord not allowed in apend mode.");
const char kUpdateNotCompleted[] = QT_TRANSLATE_NOOP("COXDatabase", "The database update could not be completed.");
const char kUnreadableRecord[] =
    QT_TRANSLATE_NOOP("COXDatabase", "Cannot read record %1 of database file:\n\"%2\"\n");
const char kTempWriteFailure[] =
    QT_TRANSLATE_NOOP("COXDatabase", "Cannot write temp database file:\n\"%1\"\nError: %2.\n");
const char kInvalidIndex[] = QT_TRANSLATE_NOOP("COXDatabase", "Invalid index %1.");
const char kWriteFailure[] = QT_TRANSLATE_NOOP("COXDatabase", "Database write failure on: %1\n%2");
const char kTempOpenFailure[] =
    QT_TRANSLATE_NOOP("COXDatabase", "Unable to open temp database file: \"%1\"\nError: %2.\n");
const char kLosesWriters[] = QT_TRANSLATE_NOOP(
    "COXDatabase", "The database file:\n\"%1\"\nis replaced by a file of yours that %2 can no longer write: you "
                   "may not give it the group or the owner of the file it replaces.\nReplace it all the same?");
const char kChangedFile[] = QT_TRANSLATE_NOOP(
    "COXDatabase", "The database file:\n\"%1\"\nwas changed by another window or program since this record was "
                   "looked up in it.\n\nReload: look the record up in the file as it is now; what was asked is "
                   "asked again.\nOverwrite: make this change in the file as it is now; a change made elsewhere to "
                   "the same record is lost, the other records stay as they are.\nCancel: nothing is written.");
// The order is fixed by changeLocatedRecord(): index 0 looks the record up again, index 1 does so
// with the overwrite flag set, and any other result gives up.
const char *const kChangedFileAnswers[] = {QT_TRANSLATE_NOOP("COXDatabase", "Reload"),
                                           QT_TRANSLATE_NOOP("COXDatabase", "Overwrite"),
                                           QT_TRANSLATE_NOOP("COXDatabase", "Cancel")};
const char kBackupFailure[] = QT_TRANSLATE_NOOP("COXDatabase", "Database backup failure on: %1\n%2");
const char kTooLargeToWrite[] = QT_TRANSLATE_NOOP(
    "COXDatabase", "The record is not saved: with it, the database file:\n\"%1\"\nwould be too large: %2.\nThe file "
                   "stays as it is.");
const char kTooManyBytes[] = QT_TRANSLATE_NOOP("COXDatabase", "it is larger than %1 MB, the most a catalogue may be");
const char kTooManyRecords[] =
    QT_TRANSLATE_NOOP("COXDatabase", "it holds %1 records, more than the %2 a catalogue may hold");
const char kUnknownMassUnits[] = QT_TRANSLATE_NOOP("COXDatabase", "Unknown database mass units (%1).");
const char kUnknownDensityUnits[] = QT_TRANSLATE_NOOP("COXDatabase", "Unknown database density units (%1).");
const char kUnknownLinearDensityUnits[] =
    QT_TRANSLATE_NOOP("COXDatabase", "Unknown database linear density units (%1).");

// Messages of a rewrite and of a deletion when the new file cannot take the old one's place; the last
// two name the system's reason.
const char *const kRewriteReplaceTexts[3] = {
    QT_TRANSLATE_NOOP("COXDatabase", "Cannot remove old backup database file:\n \"%1\"\nError: Remove failed."),
    QT_TRANSLATE_NOOP("COXDatabase", "Cannot backup current database file:\n \"%1\"\nTo: \"%2\"\nError: %3."),
    QT_TRANSLATE_NOOP("COXDatabase", "Cannot create new database file:\n\"%1\"\nFrom: \"%2\"\nError: %3.\n"),
};
const char *const kDeleteReplaceTexts[3] = {
    QT_TRANSLATE_NOOP("COXDatabase", "Cannot remove old backup database file:\n \"%1\"\n"),
    QT_TRANSLATE_NOOP("COXDatabase", "Cannot backup current database file:\n \"%1\"\nTo: \"%2\"\nError: %3.\n"),
    QT_TRANSLATE_NOOP("COXDatabase", "Cannot create new database file:\n\"%1\"\nFrom: \"%2\"\nError: %3.\n"),
};

// Texts that unit fields of the files hold for the unit indexes; any other index is written "??".
struct UnitText
{
    int unit;
    const char *text;
};

const UnitText kMassUnitTexts[] = {{0, "oz."}, {2, "g"}};
const UnitText kDensityUnitTexts[] = {{0, "lb/ft3"}, {1, "kg/m3"}, {2, "g/cm3"}};
const UnitText kLinearDensityUnitTexts[] = {{0, "g/mm"}, {1, "g/cm"}, {2, "oz/in"}};
const UnitText kLengthUnitTexts[] = {{0, "in"}, {1, "mm"}, {2, "ft"}, {3, "m"}, {6, "cm"}};

// The array is taken by reference so that its length is deduced. The unit is searched for, not
// used as an index, because the numbers have gaps: in the length table unit 6 is the fifth entry.
template<int N>
QString unitText(const UnitText (&table)[N], int unit)
{
    for (const UnitText &entry : table) {
        if (entry.unit == unit)
            return QLatin1String(entry.text);
    }
    return QStringLiteral("??");
}

// For the functions of this namespace, which have no tr() of their own. The context must be the
// one named in the QT_TRANSLATE_NOOP marks, or the translation is not found.
QString translated(const char *text)
{
    return QCoreApplication::translate("COXDatabase", text);
}

// A finite number of the text, C locale.
bool numberOf(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// A decimal integer beyond the int range.
bool overflowingInteger(const QString &text)
{
    // The pattern tells a number that is too large from a text that is no integer: "3000000000"
    // fails toInt() but matches, while "abc" and "2.5" fail both tests and are not counted as
    // overflow.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    text.toInt(&ok, 10);
    return !ok && integer.match(text).hasMatch();
}

// A number beyond the range of a double.
bool overflowingNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return !ok && std::isinf(value);
}

double numberOrZero(const QString &text)
{
    double value = 0;
    return numberOf(text, value) ? value : 0;
}

// A number in thousandths, rounded half up, as keys compare it.
double thousandths(double value)
{
    // For example 12.3456 becomes 12345.6, then 12346.1 with the half added, and 12346 after the
    // floor. Adding 0.0 makes sure that a zero has no minus sign, which would otherwise show in
    // the text of a key.
    return std::floor(value * 1000 + 0.5) + 0.0;
}

// Equal fields of a record match: numbers to a thousandth, other texts as they are stored (without
// blanks around them) ignoring case.
bool keyFieldsEqual(const QString &a, const QString &b, bool numeric)
{
    double x = 0;
    double y = 0;
    // Both fields have to be numbers for the numeric comparison, by which "12" equals "12.0". If
    // one of them is not, the texts are compared, and there those two would differ.
    if (numeric && numberOf(a, x) && numberOf(b, y))
        return thousandths(x) == thousandths(y);
    return COXDatabase::storedFieldText(a).compare(COXDatabase::storedFieldText(b), Qt::CaseInsensitive) == 0;
}

// The text folded code point by code point, as a comparison ignoring case folds it.
QString foldedText(const QString &text)
{
    // Going through UCS-4 keeps surrogate pairs together, so that letters outside the basic plane
    // are folded too.
    QVector<uint> codes = text.toUcs4();
    for (uint &code : codes)
        code = QChar::toCaseFolded(code);
    return QString::fromUcs4(codes.constData(), codes.size());
}

// Equal under keyFieldsEqual gives equal keys: numbers and texts each in a namespace of their own.
QString fieldKey(const QString &field, bool numeric)
{
    // "12" and "12.0" both give "n12000", while a text field reading N12000 gives "tn12000", so
    // the two cannot collide. Seventeen digits are enough to keep different doubles apart. A
    // change to the rounding or the cleaning here has to be made in keyFieldsEqual() as well.
    double value = 0;
    if (numeric && numberOf(field, value))
        return QLatin1Char('n') + QString::number(thousandths(value), 'g', 17);
    return QLatin1Char('t') + foldedText(COXDatabase::storedFieldText(field));
}

// The line without its end: cut at the first carriage return, then at the first line feed.
void cutLineEnd(QByteArray &line)
{
    const int cr = line.indexOf('\r');
    if (cr >= 0)
        line.truncate(cr);
    const int lf = line.indexOf('\n');
    if (lf >= 0)
        line.truncate(lf);
}

// A file whose last line lacks its line feed; appending there would join the new record to it.
bool endsWithoutLineFeed(const QString &path)
{
    RegularFile file(path);
    // Starting with a line feed makes the failure cases harmless: a file that is empty or cannot
    // be read counts as properly ended, and no extra line feed is written.
    char last = '\n';
    QString reason;
    return openRegularFile(file, COXDatabase::MostBytes, reason) && file.size() > 0 && file.seek(file.size() - 1)
        && file.getChar(&last) && last != '\n';
}

bool writeAll(QFile &file, const QByteArray &bytes, QString &error)
{
    QString reason;
    if (writeWhole(file, bytes, &reason))
        return true;
    error = translated(kTempWriteFailure).arg(file.fileName(), reason);
    return false;
}

// Flushes and syncs the temporary file before it may take the file's place.
bool closeWritten(QFile &file, QString &error)
{
    // Without the sync, a crash after the rename could leave the catalogue's name on a file whose
    // data never reached the disk. The error is checked once more after close(), which can itself
    // fail.
    if (file.flush() && file.error() == QFileDevice::NoError && ::fsync(file.handle()) == 0) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    error = translated(kTempWriteFailure).arg(file.fileName(), failedWriteReason(file));
    file.close();
    return false;
}

// Removes a temporary file given up; QFile::remove on the open file would keep it when the close
// fails to flush the rest of its buffer.
void discardTemp(QFile &file)
{
    file.close();
    QFile::remove(file.fileName());
}

} // namespace

COXDatabase::COXDatabase()
{
    COXDatabase::reset();
}

COXDatabase::COXDatabase(const QString &fileName)
{
    COXDatabase::reset();
    m_fileName = fileName;
}

COXDatabase::~COXDatabase()
{
    m_file.close();
}

void COXDatabase::setParentWidget(QObject *parent)
{
    m_parentWidget = parent;
}

void COXDatabase::showMessage(const QString &text)
{
    QzanPromptService::current()->message(m_parentWidget, QzanPromptService::Information,
                                          QLatin1String(kMessageTitle), text);
}

QzanPromptService::Button COXDatabase::askQuestion(const QString &text, QzanPromptService::Buttons buttons,
                                                   QzanPromptService::Button defaultButton)
{
    return QzanPromptService::current()->question(m_parentWidget, QLatin1String(kMessageTitle), text, buttons,
                                                  defaultButton);
}

void COXDatabase::copyFieldsFrom(const COXDatabase &other)
{
    // The read fields of the other object become the write fields of this one, each cleaned again
    // by setFieldText(). The fields this object has read are left alone.
    m_writeFields.clear();
    for (int i = 0; i < other.m_fieldCount; ++i)
        setFieldText(i, other.m_fields.at(i));
}

int COXDatabase::findRecord(int field, const QString &text)
{
    // No data record in the index (not built yet), or none to read in append mode.
    if (m_recordCount < 2 || m_appendMode || !open(true))
        return -1;
    // A design looks up the same few materials for thousands of parts: one pass over the file per field.
    const int n = valueIndex(field).value(text.toCaseFolded(), -1);
    // The hit is read again because building the value index leaves a different record current,
    // and callers go on to use the fields of the match. Record 0 is not in the index, so the
    // header is never found.
    return n > 0 && ReadRecord(n, true) ? n : -1;
}

const QHash<QString, int> &COXDatabase::valueIndex(int field)
{
    // One hash per field is built on first use and kept until the line index is rebuilt or
    // dropped. The reference lasts only as long as that hash, so findRecord() takes the number out
    // before it calls ReadRecord(), which may reopen the file and clear the cache.
    auto found = m_valueIndex.constFind(field);
    if (found != m_valueIndex.constEnd())
        return *found;
    QHash<QString, int> index;
    QString value;
    for (int n = 1; n < m_recordCount; ++n) {
        if (!ReadRecord(n, true) || !fieldText(field, value))
            continue;
        const QString key = value.toCaseFolded();
        // The first of several records with the same value wins; a plain insert() would let the
        // last one replace it.
        if (!index.contains(key))
            index.insert(key, n);
    }
    return *m_valueIndex.insert(field, index);
}

int COXDatabase::findMatchingRecord(const COXDatabase &other, int keyCount, int &record)
{
    // Both sides are read fields, so the other database must have its record read already. The
    // result is the number of equal leading fields, which can exceed keyCount, or 0 with the
    // output record unchanged when nothing matches.
    for (int n = 1; n < m_recordCount; ++n) {
        if (!ReadRecord(n, true))
            continue;
        const int equalFields = equalLeadingFields(m_fields, other.m_fields, keyCount);
        if (equalFields >= keyCount) {
            record = n;
            return equalFields;
        }
    }
    return 0;
}

int COXDatabase::equalLeadingFields(const QStringList &ours, const QStringList &theirs, int keyCount)
{
    const bool numericKeys = keyCount == 3;
    int equalFields = 0;
    for (int field = 0; field < ours.size(); ++field) {
        // With three keys, field 2 is passed over without ending the run. Comparing {A, 12, x, 5}
        // with {a, 12.0, y, 5} counts fields 0, 1 and 3 and gives 3. The count runs on beyond the
        // keys until the first difference, so a larger result means a closer match.
        if (numericKeys && field == 2)
            continue;
        if (field >= theirs.size() || !keyFieldsEqual(ours.at(field), theirs.at(field), numericKeys))
            break;
        ++equalFields;
    }
    return equalFields;
}

QString COXDatabase::matchKey(const QStringList &fields, int keyCount)
{
    // Two records with the same key agree in all their key fields, so a key can stand in for the
    // comparison of findMatchingRecord(). The fields {A, 12, x, 5} with three keys give "ta",
    // "n12000" and "n5000", each followed by the separator, which keeps "ab" and "c" apart from
    // "a" and "bc". A record too short to hold every key field gives an empty string, which must
    // not be used as a key.
    const bool numericKeys = keyCount == 3;
    QString key;
    for (int field : keyFields(keyCount)) {
        if (field >= fields.size())
            return QString();
        key += fieldKey(fields.at(field), numericKeys) + QLatin1Char('\x1f');
    }
    return key;
}

QVector<int> COXDatabase::keyFields(int keyCount)
{
    // A part's description is no key.
    const int skipped = keyCount == 3 ? 2 : -1;
    // Three keys give the fields 0, 1 and 3, two keys give 0 and 1. The field left out has to stay
    // the same as the one passed over in equalLeadingFields().
    QVector<int> fields;
    for (int field = 0; fields.size() < keyCount; ++field) {
        if (field != skipped)
            fields.append(field);
    }
    return fields;
}

bool COXDatabase::deleteRecord(int n)
{
    if (n < 0) {
        showMessage(tr(kInvalidIndex).arg(n));
        return false;
    }
    // Closing ends an append mode and makes open() compare the file's size and time again, so that
    // the upper bound is tested against the file as it is now.
    close();
    if (!open(true))
        return false;
    if (n >= m_recordCount) {
        showMessage(tr(kInvalidIndex).arg(n));
        return false;
    }
    QString backupName;
    QString tempName;
    QString error;
    const auto write = [&](QFile &temp, QString &reason) {
        return copyRecords(temp, 0, n, reason) && copyRecords(temp, n + 1, m_recordCount, reason);
    };
    if (!writeTempFile(backupName, tempName, write, error)) {
        close();
        // An empty error means that openTempFile() has already told the user, or that the user
        // declined; a second message would be wrong.
        if (!error.isEmpty())
            showMessage(tr(kWriteFailure).arg(m_fileName, error));
        return false;
    }
    if (!replaceFile(backupName, tempName, kDeleteReplaceTexts, error)) {
        showMessage(error);
        return false;
    }
    return open(true);
}

bool COXDatabase::writeLocatedRecord(const RecordLocator &locate)
{
    return changeLocatedRecord(locate, false);
}

bool COXDatabase::deleteLocatedRecord(const RecordLocator &locate)
{
    return changeLocatedRecord(locate, true);
}

bool COXDatabase::changeLocatedRecord(const RecordLocator &locate, bool removing)
{
    // The stamp is taken before the lookup and compared under the lock before the write, so a
    // record number is used only on the version it was found in. After a mismatch both accepted
    // answers run the whole loop again, which means that yet another change meanwhile is asked
    // about again.
    bool overwrite = false;
    for (;;) {
        // The record is looked up in this version; a change made after it is seen under the lock.
        const QzanFileStamp version = QzanFileStamp::of(m_fileName, MostBytes);
        close();
        forgetIndex();
        bool replace = false;
        const int n = locate(overwrite, replace);
        if (n < 0)
            return false;
        {
            CatalogueLock lock(m_fileName);
            // The lock is held until the rewrite has returned. The enclosing block ends before the
            // question is asked, so the lock is not kept while a dialog waits for its answer.
            if (QzanFileStamp::of(m_fileName, MostBytes) == version)
                return removing ? deleteRecord(n) : WriteRecord(n, replace);
        }
        const int answer = askAboutChangedFile();
        if (answer != 0 && answer != 1)
            return false;
        overwrite = answer == 1;
    }
}

int COXDatabase::askAboutChangedFile()
{
    QStringList answers;
    for (const char *answer : kChangedFileAnswers)
        answers << tr(answer);
    return QzanPromptService::current()->choice(m_parentWidget, QLatin1String(kMessageTitle),
                                                tr(kChangedFile).arg(m_fileName), answers, 2, 2);
}

bool COXDatabase::fieldFlag(int field) const
{
    // A field that is missing or out of range counts as false, the same as a stored 0 or N.
    int value = 0;
    return fieldInt(field, value) && value != 0;
}

bool COXDatabase::fieldColor(int field, QzanColor &color) const
{
    QString text;
    return fieldText(field, text) && color.parse(text) == QzanResult::Ok;
}

bool COXDatabase::fieldText(int field, QString &text) const
{
    if (field < 0 || field >= m_fieldCount)
        return false;
    text = m_fields.at(field);
    return true;
}

bool COXDatabase::fieldPair(int field, double &first, double &second) const
{
    QString text;
    if (!fieldText(field, text))
        return false;
    // "1.5|2|9" gives 1.5 and 2, since what follows a second bar is ignored. Without a bar both
    // numbers are 0 and the result is still true: only a missing field makes it false.
    const int bar = text.indexOf(QLatin1Char('|'));
    first = bar < 0 ? 0 : numberOrZero(text.left(bar));
    second = bar < 0 ? 0 : numberOrZero(text.mid(bar + 1).section(QLatin1Char('|'), 0, 0));
    return true;
}

bool COXDatabase::fieldDouble(int field, double &value) const
{
    // A text that is no number reads as 0 and succeeds. Only a missing field or a number too large
    // for a double fails, and then the output keeps its former value.
    QString text;
    if (!fieldText(field, text) || overflowingNumber(text))
        return false;
    value = numberOrZero(text);
    return true;
}

bool COXDatabase::fieldBool(int field, bool &value) const
{
    int number = 0;
    if (!fieldInt(field, number))
        return false;
    value = number != 0;
    return true;
}

bool COXDatabase::fieldInt(int field, int &value) const
{
    QString text;
    if (!fieldText(field, text))
        return false;
    // Flags and integers share this reader: "Y" gives 1, "n" gives 0, and an empty or other text
    // gives 0. A whole number beyond the int range is refused, because passing it on as 0 would
    // hide a real value.
    text = text.trimmed();
    if (text == QLatin1String("Y") || text == QLatin1String("y")) {
        value = 1;
    } else if (text == QLatin1String("N") || text == QLatin1String("n")) {
        value = 0;
    } else {
        bool ok = false;
        const int number = text.toInt(&ok, 10);
        if (!ok && overflowingInteger(text))
            return false;
        value = ok ? number : 0;
    }
    return true;
}

bool COXDatabase::fieldChars(int field, char *buffer, int size) const
{
    QString text;
    if (!buffer || size < 1 || !fieldText(field, text))
        return false;
    const QByteArray bytes = text.toUtf8();
    // One byte is reserved for the terminating zero. If the cut falls inside a UTF-8 character,
    // the loop steps back to its first byte: a two-byte letter in a buffer of size 2 starts with
    // length 1, finds a continuation byte there and ends as an empty string.
    int length = qMin(bytes.size(), size - 1);
    while (length > 0 && length < bytes.size() && (uchar(bytes.at(length)) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, bytes.constData(), size_t(length));
    buffer[length] = '\0';
    return true;
}

QString COXDatabase::fileName() const
{
    return m_fileName;
}

void COXDatabase::fileTitle(QString &title) const
{
    // "/data/parts.csv" gives "parts_csv". A name without a slash gives an empty title.
    const int slash = m_fileName.lastIndexOf(QLatin1Char('/'));
    title.clear();
    if (slash >= 0)
        title = m_fileName.mid(slash + 1).replace(QLatin1Char('.'), QLatin1Char('_'));
}

bool COXDatabase::hasFileName() const
{
    return !m_fileName.isEmpty();
}

void COXDatabase::setFileName(const QString &name)
{
    if (name.isEmpty() || name == m_fileName)
        return;
    // A new name starts from a cleared state: reset() also drops the write fields and the parent
    // widget, so those have to be set after the name. Setting the same name again changes nothing.
    close();
    reset();
    m_fileName = name;
}

bool COXDatabase::open(bool forReading)
{
    // An open file is accepted in whichever mode it is in. Code that needs the other mode has to
    // test m_appendMode or call close() before it gets here.
    if (m_open)
        return true;
    if (forReading && hasFileName() && !QFileInfo::exists(m_fileName))
        return openMissingFile();
    // This has to come before m_file is opened, because the repair may put another file in the
    // place of the old one, and the append must go to the new one.
    if (!forReading)
        repairClosingQuotes();
    m_file.setFileName(m_fileName);
    m_currentRecord = 0;
    // A pipe, a device or a folder is neither read nor written: its reading may never end. Appends go
    // straight to the file: a failed one leaves nothing in a buffer that a later close would write.
    QString refusal;
    const bool opened = forReading
        ? openRegularFile(m_file, MostBytes, tr(kNotRegularFile), refusal)
        : openFileInPlace(m_file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, &refusal);
    if (!opened) {
        // The message ends the reason with its own point.
        if (refusal.endsWith(QLatin1Char('.')))
            refusal.chop(1);
        showMessage(tr(kOpenFailure).arg(m_fileName, refusal));
        ++m_openFailures;
        return false;
    }
    m_open = true;
    // Appended lines are not entered in the index, so it is dropped as a whole. While appending,
    // recordCount() is therefore 0 and records cannot be read.
    if (!forReading) {
        m_indexValid = false;
        m_lineOffsets.clear();
        m_valueIndex.clear();
        m_recordCount = 0;
        m_appendMode = true;
        return true;
    }
    m_openFailures = 0;
    const QFileInfo info(m_fileName);
    // A reopen of an unchanged file keeps the line offsets and the value hashes, which saves
    // reading it all again.
    if (m_indexValid && info.size() == m_cachedSize && info.lastModified() == m_cachedModified)
        return true;
    // Size and time are noted before the content is read. A change that comes in during the
    // reading then shows as a difference at the next open, instead of being taken for the indexed
    // state.
    m_cachedSize = info.size();
    m_cachedModified = info.lastModified();
    m_indexValid = true;
    if (!buildIndex()) {
        showMessage(tr(kIndexFailure).arg(m_fileName, m_file.errorString()));
        m_indexValid = false;
        close();
    }
    return m_open;
}

bool COXDatabase::openFile(const QString &name)
{
    setFileName(name);
    return open(true);
}

bool COXDatabase::removeFile()
{
    if (!hasFileName())
        return false;
    close();
    m_indexValid = false;
    return QFile::remove(m_fileName);
}

bool COXDatabase::close()
{
    // The index, the fields and the current line survive, so a record read earlier can still be
    // used after closing, and a reopen can be cheap.
    m_file.close();
    m_open = false;
    m_appendMode = false;
    return true;
}

bool COXDatabase::create()
{
    close();
    if (m_writeFields.isEmpty()) {
        showMessage(tr(kNoHeader).arg(m_fileName));
        return false;
    }
    // The write fields serve as the header here, so the titles have to be set before the call.
    joinFields();
    // The header line replaces the file; the records that follow are appended without syncs, so the
    // header is not forced to the disk either.
    QString reason;
    const bool created = m_appendAfterCreate
        ? replaceWholeFileToAppend(m_file, m_fileName, m_line.toUtf8(), &reason)
        : replaceWholeFile(m_fileName, m_line.toUtf8(), &reason);
    if (!created) {
        showMessage(tr(kCreateFailure).arg(m_fileName, reason));
        return false;
    }
    m_indexValid = false;
    m_lineOffsets.clear();
    m_valueIndex.clear();
    m_recordCount = 0;
    // When appending was asked for, m_file has been left open on the new file and records can
    // follow at once. Otherwise the database is closed, and the next open() builds the index.
    m_open = m_appendMode = m_appendAfterCreate;
    return true;
}

bool COXDatabase::createToAppend()
{
    // The wish travels in a member because create() is virtual and takes no argument: an override
    // sets its own titles and still ends up in the base version, which reads the flag. It is
    // cleared straight afterwards so that a later create() closes the file as usual.
    m_appendAfterCreate = true;
    const bool created = create();
    m_appendAfterCreate = false;
    return created;
}

int COXDatabase::currentRecord() const
{
    return m_currentRecord;
}

bool COXDatabase::joinFields()
{
    // No quoting is needed, since storedFieldText() has already taken commas and line ends out of
    // each field. The result goes into m_line and so replaces the text of the record last read,
    // while the split fields of that record remain.
    m_line = m_writeFields.join(QLatin1Char(',')) + QLatin1Char('\n');
    m_lineLength = m_line.size();
    return !m_line.isEmpty();
}

bool COXDatabase::splitFields()
{
    splitStringList(m_fields, m_line, m_separator, true);
    m_fieldCount = m_fields.size();
    return true;
}

QStringList COXDatabase::fieldsOf(const QByteArray &bytes) const
{
    QStringList fields;
    splitStringList(fields, decodeUtf8OrLatin1(bytes), m_separator, true);
    return fields;
}

QByteArray COXDatabase::encoded(const QString &text, bool latin1)
{
    if (latin1) {
        const QByteArray bytes = text.toLatin1();
        // toLatin1() puts a substitute for each character it cannot hold, so only a text that
        // survives the way back is written as Latin-1. An e with an acute accent passes; the euro
        // sign does not and makes the whole text UTF-8.
        if (QString::fromLatin1(bytes) == text)
            return bytes;
    }
    return text.toUtf8();
}

bool COXDatabase::containsValue(int field, const QString &text)
{
    // The file is opened first because findRecord() gives up when no index has been built yet. On
    // success the matching record is the current one.
    if (m_appendMode || !open(true))
        return false;
    return findRecord(field, text) > 0;
}

bool COXDatabase::ReadRecord(int n, bool split)
{
    if (m_appendMode || !open(true))
        return false;
    // A number out of range leaves the previous record in place, whereas a failed read below
    // clears line and fields so that old values are not taken for the new record.
    if (n < 0 || n >= m_recordCount)
        return false;
    QByteArray bytes;
    if (!readLineAt(n, bytes)) {
        qWarning().noquote() << "Cannot read record" << n << "of database file" << m_fileName;
        m_line.clear();
        m_lineBytes.clear();
        m_lineLength = 0;
        m_fields.clear();
        m_fieldCount = 0;
        return false;
    }
    m_line = decodeUtf8OrLatin1(bytes);
    m_lineBytes = bytes;
    m_lineLength = m_line.size();
    m_currentRecord = n;
    // Without splitting, m_fields still belongs to an earlier record, and only the line text is
    // that of record n.
    if (split) {
        splitFields();
        if (n == 0)
            m_headerFieldCount = m_fieldCount;
    }
    return true;
}

bool COXDatabase::dimensionPair(int unitField, int pairField, double &first, double &second, int decimals,
                                int lengthUnit)
{
    int unit = -1;
    double a = 0;
    double b = 0;
    // Both the unit and the pair must be readable before an output is touched, so on false the
    // caller's values are intact. The same holds for dimensionValue() and massValue().
    if (!dimensionUnits(unitField, unit) || !fieldPair(pairField, a, b))
        return false;
    first = convertLength(a, unit, lengthUnit, decimals);
    second = convertLength(b, unit, lengthUnit, decimals);
    return true;
}

bool COXDatabase::dimensionValue(int unitField, int valueField, double &value, int decimals, int lengthUnit)
{
    int unit = -1;
    double stored = 0;
    if (!dimensionUnits(unitField, unit) || !fieldDouble(valueField, stored))
        return false;
    value = convertLength(stored, unit, lengthUnit, decimals);
    return true;
}

bool COXDatabase::massValue(int unitField, int valueField, double &value, int decimals, int massUnit)
{
    int unit = -1;
    double stored = 0;
    if (!massUnits(unitField, unit) || !fieldDouble(valueField, stored))
        return false;
    value = convertMass(stored, unit, massUnit, decimals);
    return true;
}

bool COXDatabase::massUnits(int field, int &unit)
{
    QString text;
    // A blank unit just means that no mass is given and fails silently. Only a text that is there
    // but unknown is reported.
    if (!fieldText(field, text) || text.trimmed().isEmpty())
        return false;
    const int parsed = parseMassUnit(text.trimmed().toUtf8());
    if (parsed < 0) {
        showMessage(tr(kUnknownMassUnits).arg(text));
        return false;
    }
    unit = parsed;
    return true;
}

bool COXDatabase::densityUnits(int field, int &unit)
{
    // With -1 a unit of any density kind is accepted. The returned index counts within its own
    // kind, which is not passed back.
    return densityUnitOfKind(field, -1, unit, kUnknownDensityUnits);
}

bool COXDatabase::linearDensityUnits(int field, int &unit)
{
    return densityUnitOfKind(field, DensityKind::Linear, unit, kUnknownLinearDensityUnits);
}

bool COXDatabase::dimensionUnits(int field, int &unit) const
{
    QString text;
    if (!fieldText(field, text))
        return false;
    // Unlike the mass and density readers, this one shows no message for an unknown unit; the
    // caller sees only false.
    const int parsed = parseLengthUnit(text.trimmed().toUtf8());
    if (parsed < 0)
        return false;
    unit = parsed;
    return true;
}

bool COXDatabase::setFieldText(int field, const QString &text)
{
    if (field < 0)
        return false;
    // Fields can be set in any order: writing field 5 into an empty list makes six entries, the
    // first five of them empty.
    while (m_writeFields.size() <= field)
        m_writeFields.append(QString());
    m_writeFields[field] = storedFieldText(text);
    return true;
}

QString COXDatabase::storedFieldText(const QString &text)
{
    // Each comma or line end becomes one blank, so "Tube, 24 mm" is stored as "Tube  24 mm" with
    // two blanks. A comma left in place would split the field in two at the next read. Key
    // comparisons use the same cleaning, so a text as typed matches its stored form.
    QString clean = text.trimmed();
    clean.replace(QLatin1Char(','), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return clean;
}

bool COXDatabase::setFieldPair(int field, double first, double second)
{
    // Each number keeps six significant digits, so 1.5 and 2 are stored as "1.5|2", the form
    // fieldPair() takes apart.
    return setFieldText(field, QString::number(first, 'g', 6) + QLatin1Char('|') + QString::number(second, 'g', 6));
}

bool COXDatabase::setFieldDouble(int field, double value, int decimals)
{
    // The fixed format avoids exponents and writes 2.5 as "2.500000". An amount below half a
    // millionth ends up as zero.
    return setFieldText(field, QString::number(roundToDecimals(value, decimals), 'f', 6));
}

bool COXDatabase::setFieldInt(int field, int value)
{
    return setFieldText(field, QString::number(value));
}

bool COXDatabase::setFieldColor(int field, const QzanColor &color)
{
    QString text;
    return color.format(QzanColor::StyleFraction, text) && setFieldText(field, text);
}

bool COXDatabase::setDensity(int unitField, int valueField, double kgPerM3, int decimals)
{
    int unit = -1;
    // The unit is taken from the record last read, not from the write fields, while the converted
    // value goes into the write fields. A record with a valid unit must therefore have been read
    // before. setLinearDensity() works the same way.
    if (!densityUnitOfKind(unitField, DensityKind::Bulk, unit, kUnknownDensityUnits))
        return false;
    return setFieldDouble(
        valueField, convertDensity(kgPerM3, DensityUnit::KilogramPerCubicMeter, unit, decimals), -1);
}

bool COXDatabase::setLinearDensity(int unitField, int valueField, double gPerMm, int decimals)
{
    int unit = -1;
    if (!linearDensityUnits(unitField, unit))
        return false;
    return setFieldDouble(
        valueField, convertLinearDensity(gPerMm, LinearDensityUnit::GramPerMillimeter, unit, decimals), -1);
}

bool COXDatabase::setMassUnits(int field, int unit)
{
    return setFieldText(field, unitText(kMassUnitTexts, unit));
}

bool COXDatabase::setDensityUnits(int field, int unit)
{
    return setFieldText(field, unitText(kDensityUnitTexts, unit));
}

bool COXDatabase::setLinearDensityUnits(int field, int unit)
{
    return setFieldText(field, unitText(kLinearDensityUnitTexts, unit));
}

bool COXDatabase::setLengthUnits(int field, int unit)
{
    return setFieldText(field, unitText(kLengthUnitTexts, unit));
}

bool COXDatabase::WriteRecord(int n, bool replace)
{
    if (n < 0)
        return reportUpdateFailure(tr(kInvalidRecordIndex).arg(n));
    if (!prepareRewrite())
        return false;
    // A position equal to the count is allowed and puts the record at the end. Of five lines with
    // n = 2, an insertion writes 0, 1, the new one, 2, 3, 4, and a replacement writes 0, 1, the
    // new one, 3, 4.
    if (n > m_recordCount)
        return reportUpdateFailure(tr(kInvalidRecordIndex).arg(n));
    joinFields();
    const QByteArray record = encodedText(m_line);
    // The file as written, its records and bytes, stays within a catalogue's bounds.
    const int records = m_recordCount - (replace && n < m_recordCount ? 1 : 0);
    // The count is known beforehand and is tested before any temporary file is made. It needs no
    // extra 1 for an insertion: m_recordCount includes the header, so header and four records give
    // 5, the number of records afterwards.
    QString tooLarge = sizeProblem(0, records);
    QString backupName;
    QString tempName;
    QString error;
    const auto write = [&](QFile &temp, QString &reason) {
        if (!(copyRecords(temp, 0, n, reason) && writeAll(temp, record, reason)
              && copyRecords(temp, replace ? n + 1 : n, m_recordCount, reason)))
            return false;
        // The byte size is known only once everything is written, so it is read from the final
        // position. The lambda then fails with an empty error and passes its reason through
        // tooLarge, which is why the caller tests that text first.
        tooLarge = sizeProblem(temp.pos(), records);
        return tooLarge.isEmpty();
    };
    if (!tooLarge.isEmpty() || !writeTempFile(backupName, tempName, write, error)) {
        if (!tooLarge.isEmpty()) {
            showMessage(tr(kTooLargeToWrite).arg(m_fileName, tooLarge));
            return false;
        }
        // openTempFile() has shown its own message or the user has said no, so there is nothing to
        // add.
        if (error.isEmpty())
            return false;
        close();
        return reportUpdateFailure(tr(kWriteFailure).arg(m_fileName, error));
    }
    if (!replaceWithTemp(backupName, tempName))
        return false;
    // The rename made the old index invalid, so this builds it anew, and recordCount() is right as
    // soon as the call returns.
    return open(true);
}

QString COXDatabase::sizeProblem(qint64 bytes, int records)
{
    if (bytes > MostBytes)
        return tr(kTooManyBytes).arg(MostBytes / (1024 * 1024));
    if (records > MostRecords)
        return tr(kTooManyRecords).arg(records).arg(MostRecords);
    return QString();
}

bool COXDatabase::backUp()
{
    QString backupName;
    QString tempName;
    tempAndBackupNames(backupName, tempName);
    close();
    // A file that may not be rewritten keeps its backup as it was.
    QString refusal;
    if (!mayWriteFile(replacedFilePath(m_fileName), &refusal)) {
        showMessage(tr(kWriteFailure).arg(m_fileName, refusal));
        return false;
    }
    QString error;
    if (copyToBackup(backupName, kRewriteReplaceTexts, error))
        return true;
    showMessage(tr(kBackupFailure).arg(m_fileName, error));
    return false;
}

bool COXDatabase::rewriteWhole(const QByteArray &content)
{
    // The content is written as given, header included, and no backup is made, unlike in
    // WriteRecord(). The database is left closed; the next open() reads the new file.
    close();
    QString backupName;
    QString tempName;
    QString error;
    const auto write = [&content](QFile &temp, QString &reason) { return writeAll(temp, content, reason); };
    if (!writeTempFile(backupName, tempName, write, error)) {
        if (!error.isEmpty())
            showMessage(tr(kWriteFailure).arg(m_fileName, error));
        return false;
    }
    if (!renameTempOver(tempName, kRewriteReplaceTexts[2], error)) {
        showMessage(tr(kWriteFailure).arg(m_fileName, error));
        return false;
    }
    return true;
}

bool COXDatabase::appendRecord()
{
    if (m_open && !m_appendMode)
        close();
    // The end of the file is examined only when this call opened it. Later appends follow a line
    // this object has written completely, so the test would cost a second open each time for
    // nothing.
    const bool opening = !m_open;
    if (!open(false) || !m_appendMode)
        return false;
    joinFields();
    QByteArray bytes = m_line.toUtf8();
    // Take a file ending in "a,b" without a line feed. In append-only use that rest is cut off as
    // an unfinished record and the new line takes its place; otherwise, or when the cut fails, a
    // line feed is put in front so that both lines stay separate records.
    if (opening && endsWithoutLineFeed(m_fileName) && !(m_appendOnly && cutPartialRecord()))
        bytes.prepend('\n');
    const qint64 sizeBefore = m_file.size();
    if (m_file.write(bytes) == bytes.size() && m_file.flush())
        return true;
    const QString error = failedWriteReason(m_file);
    // Part of the line may have reached the file, so it is cut back to its former length. That
    // length was taken after a possible cut of the partial record, which stays removed.
    if (!m_file.isSequential())
        m_file.resize(sizeBefore);
    showMessage(tr(kAppendFailure).arg(m_fileName, error));
    return false;
}

bool COXDatabase::cutPartialRecord()
{
    // A second handle does the reading, because m_file is open for writing only.
    RegularFile file(m_fileName);
    QString reason;
    if (!openRegularFile(file, MostBytes, reason))
        return false;
    const QByteArray content = file.readAll();
    // For a header "h", its line feed and the rest "a,b", the last line feed is at 1 and the file
    // is cut to 2 bytes. With no line feed at all the sum is 0 and nothing is cut, as the only
    // line is the header.
    const int wholeEnd = content.lastIndexOf('\n') + 1;
    return wholeEnd > 0 && m_file.resize(wholeEnd);
}

int COXDatabase::recordCount() const
{
    return m_recordCount;
}

bool COXDatabase::openTempFile(QString &backupName, QString &tempName, QFile &file)
{
    // Each failure here is either shown at once or follows a no from the user. The caller's error
    // text is not touched, and its being empty is the sign not to report again.
    tempAndBackupNames(backupName, tempName);
    QString refusal;
    if (!mayWriteFile(replacedFilePath(m_fileName), &refusal)) {
        showMessage(tr(kWriteFailure).arg(m_fileName, refusal));
        return false;
    }
    const QString lost = writersLostByReplacing(m_fileName);
    if (!lost.isEmpty()
        && askQuestion(tr(kLosesWriters).arg(m_fileName, lost), QzanPromptService::Yes | QzanPromptService::No,
                       QzanPromptService::No)
               != QzanPromptService::Yes)
        return false;
    file.setFileName(tempName);
    // NewOnly refuses a name that already exists, so a file made by somebody else is not written
    // over. The mark set on the handle stays until the rename, or until the file is given up.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        m_tempInUse.mark(file.handle());
        QString listRefusal;
        takeOwnershipOf(file.handle(), replacedFilePath(m_fileName), &listRefusal);
        if (listRefusal.isEmpty())
            return true;
        discardTemp(file);
        m_tempInUse.release();
        showMessage(tr(kWriteFailure).arg(m_fileName, listRefusal));
        return false;
    }
    showMessage(tr(kWriteFailure).arg(m_fileName, tr(kTempOpenFailure).arg(tempName, file.errorString())));
    return false;
}

bool COXDatabase::writeTempFile(QString &backupName, QString &tempName, const TempFileWriter &write, QString &error)
{
    QFile temp;
    if (!openTempFile(backupName, tempName, temp))
        return false;
    // On success the file is synced and closed but still marked in use; renameTempOver() or
    // replaceFile() releases the mark. On failure nothing is left behind, and the catalogue has
    // not been touched.
    if (write(temp, error) && closeWritten(temp, error))
        return true;
    discardTemp(temp);
    m_tempInUse.release();
    return false;
}

bool COXDatabase::replaceWithTemp(const QString &backupName, const QString &tempName)
{
    QString error;
    if (replaceFile(backupName, tempName, kRewriteReplaceTexts, error))
        return true;
    showMessage(tr(kBackupFailure).arg(m_fileName, error));
    return false;
}

bool COXDatabase::buildIndex()
{
    m_lineOffsets.clear();
    m_valueIndex.clear();
    m_recordCount = 0;
    m_separator = QLatin1String(kCommaSeparator);
    // The whole file in one read: a read per line costs a buffer of the device's chunk size each.
    if (!m_file.seek(0))
        return false;
    const QByteArray content = m_file.readAll();
    // A read that broke off before the end makes the result false, so that a shortened index is
    // not used as if it were complete.
    const bool complete = m_file.atEnd();
    Utf8Validation utf8;
    utf8.add(content.constData(), content.size());
    // One invalid UTF-8 sequence anywhere marks the whole file as Latin-1.
    m_latin1 = !utf8.isValid();
    bool lastLineWhole = true;
    // The content "h1,h2", "a,b" and "c", with line feeds between them, gives the offsets 0, 6 and
    // 10 and a count of 3. A blank line counts as a record too, so record numbers match line
    // numbers from 0.
    for (int start = 0; start < content.size();) {
        const int lineFeed = content.indexOf('\n', start);
        const int end = lineFeed < 0 ? content.size() : lineFeed + 1;
        if (m_lineOffsets.isEmpty()) {
            QByteArray header = content.mid(start, end - start);
            cutLineEnd(header);
            // The header alone decides the separator for the whole file: one tab in it is enough.
            if (header.contains('\t'))
                m_separator = QLatin1String(kTabSeparator);
        }
        m_lineOffsets.append(start);
        lastLineWhole = lineFeed >= 0;
        start = end;
    }
    // In append-only use a last line without its line feed is taken for a record still being
    // written and is not listed. The header is kept in either case, hence the test for more than
    // one line.
    if (m_appendOnly && !lastLineWhole && m_lineOffsets.size() > 1)
        m_lineOffsets.removeLast();
    m_recordCount = m_lineOffsets.size();
    return complete;
}

void COXDatabase::reset()
{
    // The file name and the append-only setting are not touched here, so they outlast a reset.
    m_file.close();
    m_fields.clear();
    m_writeFields.clear();
    m_open = false;
    m_appendMode = false;
    m_indexValid = false;
    m_currentRecord = 0;
    m_fieldCount = 0;
    m_headerFieldCount = 0;
    m_lineLength = 0;
    m_recordCount = 0;
    m_line.clear();
    m_lineBytes.clear();
    m_latin1 = false;
    m_parentWidget = nullptr;
    m_lineOffsets.clear();
    m_valueIndex.clear();
    m_cachedSize = 0;
    m_cachedModified = QDateTime();
    m_separator = QLatin1String(kCommaSeparator);
    m_openFailures = 0;
}

QString COXDatabase::writeField(int field) const
{
    return m_writeFields.value(field);
}

QString COXDatabase::fieldOrEmpty(int field) const
{
    return field >= 0 && field < m_fieldCount ? m_fields.at(field) : QString();
}

bool COXDatabase::prepareRewrite()
{
    if (m_appendMode)
        return reportUpdateFailure(tr(kAppendModeRewrite));
    // Closing first makes open() compare size and time, so a file changed elsewhere is indexed
    // again before record numbers are used for a rewrite.
    close();
    return open(true);
}

bool COXDatabase::readRecordForUpdate(int n)
{
    if (ReadRecord(n, true))
        return true;
    return reportUpdateFailure(tr(kUnreadableRecord).arg(n).arg(m_fileName));
}

bool COXDatabase::createWithTitles(const char *const titles[], int count)
{
    m_writeFields.clear();
    for (int i = 0; i < count; ++i)
        setFieldText(i, QLatin1String(titles[i]));
    // The qualified call is essential: a virtual one would land in the override that called this
    // method and never end.
    const bool created = COXDatabase::create();
    // Blanking the titles keeps them out of the first record. The list keeps its length, so a
    // record with few fields set is still written with every column.
    for (int i = 0; i < count; ++i)
        setFieldText(i, QString());
    return created;
}

bool COXDatabase::openMissingFile()
{
    // The missing file is treated as an open but empty database, though m_file itself stays
    // closed. The count of 0 stops ReadRecord() before it would touch that handle, and the invalid
    // index makes the next real open read the file.
    m_open = true;
    m_appendMode = false;
    m_openFailures = 0;
    m_indexValid = false;
    m_lineOffsets.clear();
    m_valueIndex.clear();
    m_recordCount = 0;
    m_currentRecord = 0;
    m_separator = QLatin1String(kCommaSeparator);
    return true;
}

bool COXDatabase::readLineAt(int n, QByteArray &line)
{
    m_cutAtReturn = false;
    if (!seekLine(n))
        return false;
    // The index gives the line's length, so the line is read into a buffer of its size at once.
    const qint64 end = n + 1 < m_lineOffsets.size() ? m_lineOffsets.at(n + 1) : m_file.size();
    const qint64 length = end - m_lineOffsets.at(n);
    if (length <= 0 || length >= std::numeric_limits<int>::max())
        return false;
    // readLine() stores a terminating zero and reads one byte less than the size it is given,
    // hence the extra byte in the buffer and in the call.
    line.resize(int(length) + 1);
    const qint64 read = m_file.readLine(line.data(), length + 1);
    if (read <= 0)
        return false;
    line.resize(int(read));
    const int carriageReturn = line.indexOf('\r');
    // The flag records that text behind a carriage return is lost. In "a\rb\r\n" the return at 1
    // lies before the line end at 3 and sets it; in "ab\r\n" both are 2, an ordinary line end, and
    // it stays false.
    const int lineEnd = line.endsWith("\r\n") ? line.size() - 2 : line.size() - 1;
    m_cutAtReturn = carriageReturn >= 0 && carriageReturn < lineEnd;
    cutLineEnd(line);
    line.replace(kClosingQuote, "\"");
    return true;
}

bool COXDatabase::seekLine(int n)
{
    // The number must lie within the index, which the callers check. After a failed seek one
    // reopen is tried, and the range is tested again because the file, and with it the index, may
    // have become shorter.
    if (m_file.seek(m_lineOffsets.at(n)))
        return true;
    qDebug().noquote().nospace() << "OXDatabase" << ":" << "COXDatabase::ReadRecord" << " DB: fileName=" << m_fileName
                                 << " seek to nIndex=" << n << " offset=" << m_lineOffsets.at(n)
                                 << " failed. Error: " << m_file.errorString() << " Attempting reopen.";
    close();
    if (open(true) && n < m_recordCount && m_file.seek(m_lineOffsets.at(n)))
        return true;
    qDebug().noquote().nospace() << "OXDatabase" << ":" << "COXDatabase::ReadRecord" << " DB: fileName=" << m_fileName
                                 << " seek to nIndex=" << n << " failed again. Error: " << m_file.errorString();
    return false;
}

// Before appending: a file holding closing curly quotes gets straight quotes in their place,
// written through a temporary file so that a failure leaves the file as it was.
void COXDatabase::repairClosingQuotes() const
{
    RegularFile in(m_fileName);
    QString reason;
    if (!openRegularFile(in, MostBytes, reason))
        return;
    QByteArray content = in.readAll();
    in.close();
    // A file without such quotes is left untouched. When the repair fails, only the log says so
    // and the append goes ahead.
    if (!content.contains(kClosingQuote))
        return;
    content.replace(kClosingQuote, "\"");
    if (!saveWholeFile(m_fileName, content, &reason))
        qWarning().noquote() << "Cannot replace curly quotes in" << m_fileName << ":" << reason;
}

bool COXDatabase::densityUnitOfKind(int field, int wantedKind, int &unit, const char *unknownText)
{
    QString text;
    if (!fieldText(field, text))
        return false;
    int kind = DensityKind::None;
    int parsed = -1;
    // The unit is set to -1 only for an unknown text or one of the wrong kind, both of which are
    // reported. A missing field fails silently and leaves it unchanged.
    if (parseDensityUnit(text.trimmed(), kind, parsed) && (wantedKind < 0 || kind == wantedKind)) {
        unit = parsed;
        return true;
    }
    showMessage(tr(unknownText).arg(text));
    unit = -1;
    return false;
}

bool COXDatabase::copyRecords(QFile &target, int from, int to, QString &error)
{
    QByteArray line;
    for (int n = from; n < to; ++n) {
        if (!readLineAt(n, line)) {
            error = tr(kUnreadableRecord).arg(n).arg(m_fileName);
            return false;
        }
        // The bytes are passed on without decoding, so the other records keep their encoding. Line
        // ends become a single line feed, and a last line that lacked one gets it.
        if (!writeAll(target, line + '\n', error))
            return false;
    }
    return true;
}

// The previous content is copied to the backup, then the temporary file takes the file's name in
// one rename, so the file is never missing and a failure leaves it untouched.
bool COXDatabase::replaceFile(const QString &backupName, const QString &tempName, const char *const texts[3],
                              QString &error)
{
    close();
    // The rename is tried only after the backup has succeeded. Otherwise the temporary file is
    // removed and its mark released, and the catalogue stays as it was.
    if (copyToBackup(backupName, texts, error))
        return renameTempOver(tempName, texts[2], error);
    QFile::remove(tempName);
    m_tempInUse.release();
    return false;
}

// The copy replaces the old backup through the file commit, which keeps a link a link; a backup that
// may not be replaced stays as it was, and nothing is written.
bool COXDatabase::copyToBackup(const QString &backupName, const char *const texts[3], QString &error) const
{
    // There are three cases: a backup that is no plain file or may not be written stops the
    // operation, an existing catalogue is copied over it, and without a catalogue an old backup is
    // deleted so that it does not pass for the previous content.
    QString reason;
    const QFileInfo backup(replacedFilePath(backupName));
    if (backup.exists() && (!backup.isFile() || !mayWriteFile(backup.filePath(), &reason))) {
        error = tr(texts[0]).arg(backupName);
        if (!reason.isEmpty())
            error += (error.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) + reason;
    } else if (QFileInfo::exists(m_fileName)) {
        if (!copyWholeFile(m_fileName, backupName, MostBytes, &reason))
            error = tr(texts[1]).arg(m_fileName, backupName, reason);
    } else if (backup.exists() && !QFile::remove(backupName)) {
        error = tr(texts[0]).arg(backupName);
    }
    // The error text doubles as the result, so callers must pass it in empty.
    return error.isEmpty();
}

bool COXDatabase::renameTempOver(const QString &tempName, const char *text, QString &error)
{
    const QString target = replacedFilePath(m_fileName);
    // The rename replaces the target in one step, and it can do so because the temporary file lies
    // in the same folder. If it fails, the temporary file is removed.
    const bool renamed =
        std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(target).constData()) == 0;
    if (!renamed) {
        error = tr(text).arg(m_fileName, tempName, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(tempName);
    }
    m_tempInUse.release();
    if (!renamed)
        return false;
    // The index is dropped by hand, since a new file of equal size written within the same clock
    // tick would look unchanged to open().
    m_indexValid = false;
    return true;
}

bool COXDatabase::reportUpdateFailure(const QString &error)
{
    // The result is always false, so that a caller can report and leave in one statement.
    showMessage(error + tr(kUpdateNotCompleted));
    return false;
}

void COXDatabase::tempAndBackupNames(QString &backupName, QString &tempName) const
{
    // The backup is named after the catalogue's own name, while the temporary name from this call
    // is replaced below.
    OwnTemporaryFiles::databaseRewriteNames(m_fileName, backupName, tempName);
    // A link is written through: the new file is made beside the file it names.
    tempName = OwnTemporaryFiles::temporaryName(replacedFilePath(m_fileName));
}
