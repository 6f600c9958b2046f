#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CRocketPart;
class QzanConfigFile;

// The values of the last part of each kind the user finished editing, handed to the next new part of
// that kind, kept in the settings file "RocketPartDefaults.dat": a section "KeyLists" with the
// remembered element names of each kind, and one section per kind with their values as a design
// file writes them. Kinds are named by the part's type key (nameSuffix). Also gives a new fin set
// or custom fin set a starting geometry sized to what it is attached to.
//
// SerialNo, child lists and values that are never saved are not stored or applied, whatever a key
// list names (DBSelectOnNew, a value that is never saved, is remembered on purpose).
class CRocketPartDefaults
{
public:
    static const char *const kFileName; // "RocketPartDefaults.dat"

    CRocketPartDefaults();
    virtual ~CRocketPartDefaults();

    CRocketPartDefaults(const CRocketPartDefaults &) = delete;
    CRocketPartDefaults &operator=(const CRocketPartDefaults &) = delete;

    // Reads the defaults of path, or of fallbackPath when path holds no file; saveSettings writes
    // path. False only when an existing file failed to load; the defaults then start empty and the
    // file is replaced by the next save. No file is ever deleted.
    bool load(const QString &path, const QString &fallbackPath = QString());
    void addKey(const char *name);
    // The fifteen keys of a kind without a key list of its own.
    void resetKeyList();
    // The stored values of the part's kind go into the part.
    void applyValues(CRocketPart *part);
    // applyValues, then the starting geometry of a fin set or custom fin set.
    void applyDefaults(CRocketPart *part);
    // Only the stored DBSelectOnNew of the part's kind.
    void applyDBSelectOnNew(CRocketPart *part);
    // The part's values become the defaults of its kind (in memory).
    void saveDefaults(CRocketPart *part);
    // Writes the file; false when there is none or it could not be written.
    bool saveSettings();

    // A fin set attached to a body tube or a transition, with RootChord and SemiSpan both 0.
    static void initFinGeometry(CRocketPart *part);
    // A custom fin set without outline points.
    static void initCustomFinGeometry(CRocketPart *part);

    QStringList keyList() const { return m_keyList; }
    QString filePath() const { return m_filePath; }
    QzanConfigFile *file() const { return m_file.get(); }
    bool loadFailed() const { return m_loadFailed; }
    bool fileFound() const { return m_fileFound; }
    // After a failed load: why the file was not read, and the name it is kept under, or empty with
    // the reason it could not be put aside.
    QString loadError() const { return m_loadError; }
    QString keptPath() const { return m_keptPath; }
    QString keepRefusal() const { return m_keepRefusal; }

private:
    // The kind's remembered names as saveDefaults takes them.
    QStringList keysOfKind(const QString &kind);
    // Copies every stored value of a name the filter passes into the part.
    void applyStored(CRocketPart *part, bool dbSelectOnNewOnly);

    QStringList m_keyList;
    QString m_filePath;
    std::unique_ptr<QzanConfigFile> m_file;
    bool m_loadFailed = false;
    bool m_fileFound = false;
    QString m_loadError;
    QString m_keptPath;
    QString m_keepRefusal;
};
