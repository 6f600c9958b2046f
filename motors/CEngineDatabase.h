#pragma once

#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanElementText.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase_ParseState.h"
#include "motors/CEngineVendorDatabase.h"
#include "motors/MotorFileFormats.h"
#include "motors/MotorTextReader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QzanElementSpecTable;

// A collection of motors: one motor file in memory, or the motors of several files. Reads the
// formats of MotorFileFormats (XML, RASP and ALT4), chosen by the file name's extension in any
// letter case, and writes those it marks writable. Owns its motors. Looks motors up
// by code and manufacturer, with the manufacturer database for differently spelt maker names.
// Operations return flags and leave the reason of a failure in lastError.
class CEngineDatabase : public QzanElementTableOf<CEngineDatabase>
{
public:
    static const char *const kXmlName; // "engine-database"
    static const QzanElementSpecTable &specTable();
    // A text-file line holds at most this many characters.
    static constexpr int kMaxLineLength = 1024;
    // A motor file holds at most this many motors, and this many curve points of all its motors
    // together; a file with more is refused. So reading a file takes at most a few times the
    // 32 MB size limit, whatever it holds (each motor and point is an object of its own).
    static constexpr int kMaxEnginesPerFile = 10000;
    static constexpr int kMaxPointsPerFile = 500000;
    // A thrust curve holds at most this many points (the motor editor draws one curve at a time).
    static constexpr int kMaxPointsPerCurve = 20000;
    // The reasons a file past one of these counts is refused.
    static QString tooManyEngines();
    static QString tooManyPoints();
    static QString tooManyCurvePoints();
    // The bound that a file of the motors, curve points of all of them and points of its longest
    // curve, or of the bytes, passes, as "10001 engines, more than the 10000 a motor file may hold";
    // empty when it passes none. Writers and adders hold the bounds the readers hold.
    static QString boundProblem(int engines, int points, int longestCurve, qint64 bytes = 0);
    // The motors and points of the collection, and of its longest curve.
    void countPoints(int &points, int &longestCurve) const;

    CEngineDatabase();
    // An empty collection of the file name.
    explicit CEngineDatabase(const QString &fileName);
    // An empty collection that then copies the other's file name and motors (copyFrom).
    CEngineDatabase(const CEngineDatabase &other);
    ~CEngineDatabase() override;

    CEngineDatabase &operator=(const CEngineDatabase &) = delete;

    // Copies version, motors, extensions and last error into target, or into a new collection.
    virtual CEngineDatabase *clone(CEngineDatabase *target = nullptr) const;
    // Loads the motor files of the folder, sorted by name; nameFilter holds blank-separated
    // wildcard patterns (default: the three extensions).
    virtual bool loadFolder(const QString &folder, const QString &nameFilter = QString());
    // Replaces the motors by those of the files. True when at least one file loaded completely;
    // the first few files that did not are named in lastError with their reasons, and counted.
    virtual bool loadFiles(const QStringList &paths);
    // Reads the file named by fileName, replacing the motors or appending to them. False with the
    // reason in lastError when the file is not read completely: a file refused at a bound or at a
    // broken motor changes nothing. The motors read get the derived values of their curves and
    // masses, and their empty mass, whatever the file states.
    virtual bool load(bool append);
    // Writes the motors to fileName as XML or RASP. A motor the format cannot hold so that it reads
    // back is refused and nothing is written, as is a file past the bounds every reader holds (its
    // motors, points, longest curve, and bytes as written: boundProblem); the previous file stays
    // until the new one is complete.
    virtual bool save();

    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    // Version and last error empty, no motors, the default extensions.
    virtual void reset();
    // Version, motors pairwise, extensions and last error.
    virtual bool equals(const CEngineDatabase &other) const;
    // Takes the other's file name and a copy of each of its motors; extensions, last error and sort
    // settings stay.
    void copyFrom(const CEngineDatabase &other);
    // The file name ends with the RASP extension, in any letter case.
    bool isRaspFile() const { return hasExtension(raspExtension()); }

    // Sorting. The keys are element indices of CEngine (-1: none). Motor codes sort by
    // motorCodeSortKey as the first key; time and type keys compare their values.
    int primarySortKey = -1;
    int secondarySortKey = -1;
    bool sortAscending = true;
    // Stores the settings and sorts; false, nothing changed, without a first key or without motors.
    bool sort(int primaryKey, int secondaryKey, bool ascending);
    bool sortEngines();
    // Motor a may stay before motor b under the sort settings.
    bool inSortOrder(CEngine &a, CEngine &b) const;
    // -1, 0 or 1 for two element values of the kind (CEngine element value types).
    static int compareElementValues(const void *a, const void *b, int kind);
    // The text that sorts a code: the fraction of a 1/2 or 1/4 class first, then the class letter,
    // then the rest padded to eight characters ("C6R" gives "1.00C0000006R"); a maker's prefix
    // before the class ("TW-" of "TW-C6R") is left out.
    static QString motorCodeSortKey(const QString &code);
    // Every motor takes the manufacturer name; the number of motors whose name changed. An empty
    // name changes nothing.
    int replaceManufacturer(const QString &name);

    QString version() const { return m_version; }
    void setVersion(const QString &text) { m_version = text; }
    // Takes over the motors; the collection's motors that are not in the list are deleted.
    void setEngines(const QList<CEngine *> &engines);
    const QList<CEngine *> &engines() const { return m_engines; }
    // The extension of each format, at first that of MotorFileFormats.
    QString raspExtension() const { return m_extensions[MotorFileFormat::Rasp]; }
    void setRaspExtension(const QString &text) { m_extensions[MotorFileFormat::Rasp] = text; }
    QString edxExtension() const { return m_extensions[MotorFileFormat::Alt4]; }
    void setEdxExtension(const QString &text) { m_extensions[MotorFileFormat::Alt4] = text; }
    QString oxeExtension() const { return m_extensions[MotorFileFormat::Xml]; }
    void setOxeExtension(const QString &text) { m_extensions[MotorFileFormat::Xml] = text; }
    QString lastError() const { return m_lastError; }
    // The last error naming the file: a reason that does not hold the file's name follows it.
    QString namedLastError() const;
    // The files the last loadFiles could not read, as they were given.
    const QStringList &failedFiles() const { return m_failedFiles; }
    void setLastError(const QString &text) { m_lastError = text; }
    bool isFileNameEmpty() const { return m_fileName.isEmpty(); }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

    // Copies the first motor whose code matches (ignoring case) and whose manufacturer equals the
    // given one into target; failing that, the first whose manufacturer the manufacturer database
    // takes for the same maker. Never matches an empty manufacturer. The cursor moves to the motor.
    bool findEngine(const QString &code, const QString &manufacturer, CEngine &target);

    // Cursor: each copies the motor at its index into target and makes that index current; false,
    // target untouched, outside the collection.
    bool engineAt(int index, CEngine &target);
    bool firstEngine(CEngine &target);
    bool nextEngine(CEngine &target);
    bool previousEngine(CEngine &target);
    bool currentEngine(CEngine &target);
    bool lastEngine(CEngine &target);
    int currentIndex() const { return m_currentIndex; }
    int engineCount() const { return m_engines.size(); }
    void copyEngine(CEngine &target, const CEngine &source) const;
    bool addEngineCopy(const CEngine &engine);
    // Deletes the current motor; the cursor steps back when it was the last one.
    bool removeCurrentEngine();
    bool replaceCurrentEngine(const CEngine &engine);
    void clearEngineList();
    void deleteAllEngines();

    // Sets the file name when one is given, then open.
    bool openFile(const QString &fileName, bool forReading);
    // Reading goes line by line through a file of at most kMaxMotorFileBytes (UTF-8, else Latin-1);
    // writing goes to a UTF-8 file that replaces the named one at close. Already open: true.
    bool open(bool forReading);
    // Commits a write; false when the written file could not be completed.
    bool close();
    // Writes to the file opened for writing.
    bool writeText(const QString &text);
    // One motor in RASP form; refused, writing nothing, when raspWriteProblem finds a problem.
    bool writeRaspEngine(const CEngine &engine);
    // Why the motor cannot be written to a RASP file so that it reads back; empty when it can.
    static QString raspWriteProblem(const CEngine &engine);
    // What a RASP file written of the motor does not give back when read.
    enum RaspLoss : int {
        OwnMassCurve = 1 << 0,
        OwnCgCurve = 1 << 1,
        NozzleDiameters = 1 << 2,
        MotorType = 1 << 3,
        // A "_" or a tab of the manufacturer's name, which reads back as a blank.
        ManufacturerBlanks = 1 << 4,
        // An empty manufacturer or code, written as "MFG?" or "X?".
        NoManufacturer = 1 << 5,
        NoCode = 1 << 6,
        // Blanks at the ends of comment lines, empty lines before the first, carriage returns.
        CommentLines = 1 << 7,
        // No delays, written as the delay 0.
        NoDelays = 1 << 8,
    };
    // The RaspLoss flags of the motor; 0 when a RASP file holds all of it.
    static int raspLosses(const CEngine &engine);

    // The file name ends with the extension, in any letter case.
    bool hasExtension(const QString &extension) const;
    // The format whose extension ends the file name; null for none.
    const MotorFileFormat *fileFormat() const;
    void setVendorFileName(const QString &name);
    CEngineVendorDatabase &manufacturers() { return m_manufacturers; }

protected:
    // Text layer over the file opened for reading. The line buffer holds the current data line
    // with one blank appended, so that every token ends within its line.
    bool readLine(QString &line);
    bool readDataLine();
    bool rewind();
    bool readChar(QChar &c);
    bool readToken(QString &text);
    bool readDouble(double &value);
    // The delays of the token; "P" or "plugged" gives a plugged delay.
    bool readDelays(QVector<int32_t> &delays, QVector<bool> &plugged);
    // The points up to the first of thrust 0. False at the end of the file or a token that is no
    // number, or, with the problem set, for a time that runs backwards.
    bool readCurvePoints(CEngine &engine, QString &problem);
    // False at the end of the file, or with the read error set when a motor is broken.
    bool readRaspEngine(CEngine &engine);
    // The tag of the next line, with its label and value columns; -1 ends a motor.
    int readAlt4Line(QString &tag, QString &label, QString &value);
    // False at the end of the motors, or with the read error set when a motor has no readable number.
    bool readAlt4Engine(CEngine &engine);
    static bool isBlank(QChar c);

private:
    friend ElementTable;

    QzanElementMember ownMember(int index) const;
    // Rasp or Alt4.
    bool loadText(MotorFileFormat::Reader format, QList<CEngine *> &read);
    void resetExtensions();
    bool loadXml(QList<CEngine *> &read);
    bool saveRasp();
    bool saveXml();
    // Why the collection, written as a file of the bytes, may not be written: the bound it passes,
    // in the message; empty when it passes none.
    QString writeBoundProblem(qint64 bytes) const;
    bool atEndOfFile() const;
    // The first number of a motor out of its bounds, named with its motor, point and line; empty when
    // none is.
    static QString outOfBoundsReport(const CEngineDatabase_ParseManager::OutOfBounds &value);
    // The first motor whose curve runs backwards in time, named with its point; empty when none does.
    static QString curveOrderProblem(const QList<CEngine *> &engines);
    // Why a curve point at t may not follow one at previous.
    static QString curveTimeProblem(double previous, double t);
    // "Unable to read" the file, for the reason.
    QString readFailure(const QString &reason) const;
    // The text of a RASP field that could not be read.
    void setRaspFieldError(int field, const CEngine &engine, const QString &detail);
    QString currentLineText() const;

    QString m_version;
    QList<CEngine *> m_engines;
    QString m_extensions[MotorFileFormat::ReaderCount];
    QString m_lastError;
    QStringList m_failedFiles;
    QString m_fileName;
    int m_lineNumber = 0;
    std::unique_ptr<QzanXmlFile> m_writeFile;
    MotorTextReader m_reader;
    int m_readPosition = 0;
    int m_lineLength = 0;
    // The line last read, and the data line being read.
    QString m_line;
    QString m_lineBuffer;
    int m_currentIndex = 0;
    QStringList m_pendingComments;
    // Why the text being read stopped before the end of the file; empty when it did not.
    QString m_readError;
    // The curve points read from the text file so far.
    int m_pointsRead = 0;
    // The last token readDouble took, empty at the end of the file.
    QString m_lastToken;
    CEngineVendorDatabase m_manufacturers;
};
