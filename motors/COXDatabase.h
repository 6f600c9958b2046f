#pragma once

#include "foundation/OwnTemporaryFiles.h"
#include "foundation/QzanPromptService.h"
#include "foundation/RegularFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QObject;
class QzanColor;

// A line-record text database. Line 0 holds the column titles and every further line one record of
// fields separated by commas, or by tabs when line 0 holds a tab; record numbers are line numbers.
// Records are reached through an index of line offsets. Files are read as UTF-8 (Latin-1 when not
// valid UTF-8); a rewrite keeps the records it does not change byte for byte and writes the others in
// the encoding the file was read in (UTF-8 when Latin-1 cannot hold their text), a new file as
// UTF-8. Reading never changes a file: a rewrite goes through a temporary
// file and a rename, keeping the previous content as backup, and a failure leaves the file as it was.
// Failures are shown to the user through the prompt service; operations return plain flags.
class COXDatabase
{
    Q_DECLARE_TR_FUNCTIONS(COXDatabase)

public:
    COXDatabase();
    explicit COXDatabase(const QString &fileName);
    virtual ~COXDatabase();

    COXDatabase(const COXDatabase &) = delete;
    COXDatabase &operator=(const COXDatabase &) = delete;

    // The bounds of a catalogue (a parts, material, graph or presets file), for what the program
    // writes as for what it reads: the grid shows no larger one, and no writer makes one.
    static constexpr int MostRecords = 10000;
    static constexpr qint64 MostBytes = 4 * 1024 * 1024;
    // What a file of the bytes and records (the header not counted) passes of those bounds; empty
    // when nothing.
    static QString sizeProblem(qint64 bytes, int records);

    virtual void setParentWidget(QObject *parent);
    // Information box titled "Orvex".
    virtual void showMessage(const QString &text);
    // Question box titled "Orvex" offering the buttons; returns the one pressed.
    virtual QzanPromptService::Button askQuestion(const QString &text, QzanPromptService::Buttons buttons,
                                                  QzanPromptService::Button defaultButton);

    // Write fields = the fields of other's current record.
    virtual void copyFieldsFrom(const COXDatabase &other);
    // First data record whose field equals text ignoring case; -1 when the index holds no data record.
    virtual int findRecord(int field, const QString &text);
    // Compares each data record with other's current record from field 0 on, up to the first field
    // that differs: texts as they are stored (storedFieldText) ignoring case; keyCount 3 skips field 2
    // and takes numbers equal to a thousandth. The first record
    // with at least keyCount equal fields gives its number and its count; 0 when none matches.
    virtual int findMatchingRecord(const COXDatabase &other, int keyCount, int &record);
    // The count findMatchingRecord gives for two records.
    static int equalLeadingFields(const QStringList &ours, const QStringList &theirs, int keyCount);
    // Two records have equal keys when their first keyCount compared fields match as findMatchingRecord
    // compares them (a key may also be shared by records that do not match); null when the record
    // lacks one of those fields.
    static QString matchKey(const QStringList &fields, int keyCount);
    // The fields findMatchingRecord compares as the key of keyCount: the first keyCount, or 0, 1 and 3.
    static QVector<int> keyFields(int keyCount);
    // Rewrites the file without record n.
    virtual bool deleteRecord(int n);

    // Where a change by key goes in the file as it is now: the record's number, or -1 when the change
    // is not made; replace tells whether it replaces that record or goes before it. With overwrite set
    // the user chose to make the change in the file as it is now, so nothing is asked again.
    using RecordLocator = std::function<int(bool overwrite, bool &replace)>;
    // Writes the write fields at the record the locator finds, under the catalogue lock and only into
    // the version of the file the locator read, so that a record number never names another record.
    // When another window or program changed the file meanwhile, asks whether to look the record up
    // again (Reload), make the change in the file as it is now (Overwrite) or write nothing (Cancel).
    bool writeLocatedRecord(const RecordLocator &locate);
    // Removes the record the locator finds, as writeLocatedRecord writes one.
    bool deleteLocatedRecord(const RecordLocator &locate);

    // Typed reads of the current record. False, with the out value untouched, when the record lacks
    // the field.
    virtual bool fieldFlag(int field) const;
    virtual bool fieldColor(int field, QzanColor &color) const;
    virtual bool fieldText(int field, QString &text) const;
    // "first|second"; a field without "|" gives 0 and 0.
    virtual bool fieldPair(int field, double &first, double &second) const;
    // 0 when the text is not a number; false, with value untouched, for a number beyond a double's range.
    virtual bool fieldDouble(int field, double &value) const;
    // "Y"/"y" true, "N"/"n" false, else the integer value is not 0.
    virtual bool fieldBool(int field, bool &value) const;
    // "Y"/"y" 1, "N"/"n" 0, else the decimal integer (0 when the text is not one); false, with value
    // untouched, for an integer beyond the int range.
    virtual bool fieldInt(int field, int &value) const;
    // The field as UTF-8, cut to size - 1 bytes at a character boundary and terminated.
    virtual bool fieldChars(int field, char *buffer, int size) const;

    virtual QString fileName() const;
    // The name after its last "/" with "." replaced by "_"; empty when the name has no "/".
    virtual void fileTitle(QString &title) const;
    virtual bool hasFileName() const;
    virtual void setFileName(const QString &name);

    // Opens for reading (building or reusing the index) or for appending. A missing file opens for
    // reading as an empty database and is not created. Already open: true at once.
    virtual bool open(bool forReading);
    virtual bool openFile(const QString &name);
    virtual bool removeFile();
    virtual bool close();
    // Writes a new file holding only the write fields as its header line.
    virtual bool create();
    // Creates the file as create() does and keeps it open for the records appended to it, which
    // then go to the file without its being opened again.
    bool createToAppend();
    virtual int currentRecord() const;
    // Line = the write fields joined with "," and a line feed.
    virtual bool joinFields();
    virtual bool splitFields();
    // The current record's line as read, without its line end.
    const QString &recordText() const { return m_line; }
    // The current record's bytes as read, without its line end.
    const QByteArray &recordBytes() const { return m_lineBytes; }
    // The current record's fields.
    const QStringList &recordFields() const { return m_fields; }
    // The fields of a line's bytes, decoded and split as a record of this file is.
    QStringList fieldsOf(const QByteArray &bytes) const;
    // The file indexed last was read as Latin-1: its bytes are not valid UTF-8.
    bool readsAsLatin1() const { return m_latin1; }
    // The text in the encoding the file was read in; UTF-8 when Latin-1 cannot hold it.
    QByteArray encodedText(const QString &text) const { return encoded(text, m_latin1); }
    // The text in Latin-1 when asked and Latin-1 holds it, else in UTF-8.
    static QByteArray encoded(const QString &text, bool latin1);
    // The line read last held text after a carriage return inside it, which its record leaves out.
    bool recordCutAtReturn() const { return m_cutAtReturn; }
    // True when a data record has field equal to text ignoring case; that record stays current.
    virtual bool containsValue(int field, const QString &text);
    // Reads record n into the current record, split into fields when asked.
    virtual bool ReadRecord(int n, bool split);

    // Values of the current record converted from the units named in unitField.
    virtual bool dimensionPair(int unitField, int pairField, double &first, double &second, int decimals,
                               int lengthUnit);
    virtual bool dimensionValue(int unitField, int valueField, double &value, int decimals, int lengthUnit);
    virtual bool massValue(int unitField, int valueField, double &value, int decimals, int massUnit);
    // Unit fields of the current record; unknown units are reported, except length units.
    virtual bool massUnits(int field, int &unit);
    virtual bool densityUnits(int field, int &unit);
    virtual bool linearDensityUnits(int field, int &unit);
    virtual bool dimensionUnits(int field, int &unit) const;

    // Write fields of the outgoing record; earlier missing fields are added empty.
    // The text is trimmed; commas and line breaks become blanks.
    virtual bool setFieldText(int field, const QString &text);
    // The text as setFieldText stores it.
    static QString storedFieldText(const QString &text);
    virtual bool setFieldPair(int field, double first, double second);
    // Rounded to decimals (negative: unrounded), written with six decimals.
    virtual bool setFieldDouble(int field, double value, int decimals);
    virtual bool setFieldInt(int field, int value);
    virtual bool setFieldColor(int field, const QzanColor &color);
    // Writes a kg/m3 value in the bulk density unit of the current record's unit field.
    virtual bool setDensity(int unitField, int valueField, double kgPerM3, int decimals);
    // Writes a g/mm value in the linear density unit of the current record's unit field.
    virtual bool setLinearDensity(int unitField, int valueField, double gPerMm, int decimals);
    virtual bool setMassUnits(int field, int unit);
    virtual bool setDensityUnits(int field, int unit);
    virtual bool setLinearDensityUnits(int field, int unit);
    virtual bool setLengthUnits(int field, int unit);

    // Rewrites the file with the write fields as record n, replacing the old record n or inserting
    // before it; n equal to the record count adds the record at the end. A file that would pass a
    // catalogue's bounds (sizeProblem) is not written: the message names the bound.
    virtual bool WriteRecord(int n, bool replace);
    // Adds the write fields at the end of the file; the file stays open for appending until close.
    virtual bool appendRecord();
    // Lines in the index, header included.
    virtual int recordCount() const;
    // Opens a new temporary file beside the file, with the file's permissions, group and owner as far
    // as they can be given. Refuses (and says why) a file the user may not write (mayWriteFile), and
    // asks first when the new file would take from others the right to write it.
    virtual bool openTempFile(QString &backupName, QString &tempName, QFile &file);
    // Replaces the file by the temporary file, keeping a copy of its content under the backup name.
    virtual bool replaceWithTemp(const QString &backupName, const QString &tempName);
    // Copies the file to its backup name, replacing an older backup, for a rewrite that keeps none. A
    // file the user may not write (mayWriteFile) is refused, and said why, before its backup is touched.
    virtual bool backUp();
    // Replaces the file's content by the bytes through the temporary file and one rename; the backup
    // stays as it is. A failure is shown and leaves the file as it was.
    virtual bool rewriteWhole(const QByteArray &content);
    virtual bool buildIndex();
    // The next open for reading builds the index anew, even when the file's size and time are those
    // it was built at (a file written twice within one tick of the clock).
    void forgetIndex() { m_indexValid = false; }
    virtual void reset();

    int fieldCount() const { return m_fieldCount; }
    int headerFieldCount() const { return m_headerFieldCount; }

protected:
    // Marks an append-only table: a last line without its line feed is a record that a writer
    // stopped inside; readers pass over it and the next append first cuts it off.
    void setAppendOnly() { m_appendOnly = true; }
    // The outgoing record's field, empty when not set.
    QString writeField(int field) const;
    // The current record's field, empty when the record lacks it.
    QString fieldOrEmpty(int field) const;
    int openFailures() const { return m_openFailures; }
    // Before scanning for a rewrite: refuses append mode, reopens so the index matches the file.
    bool prepareRewrite();
    // Reads record n split; on failure reports that the update could not be completed.
    bool readRecordForUpdate(int n);
    // Creates the file with titles as its header, then empties those write fields.
    bool createWithTitles(const char *const titles[], int count);

private:
    bool openMissingFile();
    bool changeLocatedRecord(const RecordLocator &locate, bool removing);
    // Asks what to do with a file changed since a record was looked up in it: 0 Reload, 1 Overwrite,
    // 2 Cancel.
    int askAboutChangedFile();
    // Cuts the open file back to its last line feed; false when it holds none or cannot be cut.
    bool cutPartialRecord();
    bool readLineAt(int n, QByteArray &line);
    // The first data record of each value of the field, case folded (m_valueIndex).
    const QHash<QString, int> &valueIndex(int field);
    bool seekLine(int n);
    void repairClosingQuotes() const;
    bool densityUnitOfKind(int field, int wantedKind, int &unit, const char *unknownText);
    bool copyRecords(QFile &target, int from, int to, QString &error);
    // Writes the bytes of a temporary file into it; false with the reason when a write failed.
    using TempFileWriter = std::function<bool(QFile &temp, QString &error)>;
    // Opens the temporary file beside the file (openTempFile), writes it and flushes, syncs and closes
    // it. False when that failed: error stays empty when the file could not be opened (which
    // openTempFile has shown), else it holds the reason and the temporary file is removed.
    bool writeTempFile(QString &backupName, QString &tempName, const TempFileWriter &write, QString &error);
    // texts: the messages for a backup that cannot be removed, a file that cannot be backed up and
    // a temporary file that cannot take the file's place.
    bool replaceFile(const QString &backupName, const QString &tempName, const char *const texts[3],
                     QString &error);
    bool copyToBackup(const QString &backupName, const char *const texts[3], QString &error) const;
    // text: the message for a temporary file that cannot take the file's place.
    bool renameTempOver(const QString &tempName, const char *text, QString &error);
    bool reportUpdateFailure(const QString &error);
    void tempAndBackupNames(QString &backupName, QString &tempName) const;

    bool m_indexValid = false;
    int m_currentRecord = 0;
    int m_recordCount = 0;
    int m_headerFieldCount = 0;
    int m_fieldCount = 0;
    RegularFile m_file;
    // The temporary file of a rewrite, marked as in use until it takes the file's place or goes.
    OwnTemporaryFiles::InUse m_tempInUse;
    qint64 m_cachedSize = 0;
    QDateTime m_cachedModified;
    QVector<qint64> m_lineOffsets;
    // Per field looked up by findRecord: the first data record of each value, case folded. Built on
    // the first look-up and dropped with the line index.
    QHash<int, QHash<QString, int>> m_valueIndex;
    QStringList m_fields;
    QStringList m_writeFields;
    bool m_open = false;
    bool m_appendMode = false;
    bool m_appendOnly = false;
    bool m_appendAfterCreate = false; // create() leaves the file open for appending
    QString m_fileName;
    QString m_line;
    QByteArray m_lineBytes;
    bool m_latin1 = false;
    bool m_cutAtReturn = false;
    int m_lineLength = 0;
    QObject *m_parentWidget = nullptr;
    QString m_separator;
    int m_openFailures = 0;
};
