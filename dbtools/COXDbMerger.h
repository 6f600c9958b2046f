#pragma once

#include "dbtools/COXMergeTarget.h"
#include "motors/COXDatabase.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QProgressDialog;
class QzanFileStamp;
class QRegExp;
#include <QWidget>

// Folds the database files delivered into an import folder into the user's files of the same name,
// record by record: new records are appended, changed ones replaced when the user agrees, renamed or
// added columns carried over; counts per file give an HTML report. A delivered file that does not fit
// its database (DatabaseFileCheck::deliveredFileProblem) is refused whole, named in the report with
// the reason and stays where it is, as is one that would make the user's file pass a catalogue's
// bounds as written (COXDatabase::sizeProblem). A user's file that the merge changes is backed up
// and rewritten once, through a temporary file, when its merge ends, and only as the version the merge read: one
// that another program changed meanwhile is merged again as it is then. One it leaves unchanged is
// not touched. One merger serves one mergeImportFiles and one mergeResultsHtml.
class COXDbMerger : public QObject
{
    Q_OBJECT
public:
    // Bits of the answer flags.
    enum AnswerFlag { Ask = 1, AllYes = 2, AllNo = 4, StopAfterFile = 8 };

    explicit COXDbMerger(QWidget *parent = nullptr);
    ~COXDbMerger() override;

    // Folder texts: empty gives the user data folder's import or database folder, "./" stands for
    // the user data folder.
    virtual void setFolders(const QString &sourceFolder, const QString &targetFolder);
    // A regular expression matched against the manufacturer of parts records; empty for none.
    virtual void setManufacturerFilter(const QString &expression, bool caseSensitive);
    // Existing materials are then never changed.
    virtual void setOnlyNewRecords(bool onlyNew);
    // Gives the target's header the source's column names; the columns renamed or added become the
    // update columns.
    virtual void reconcileHeaders();
    // Matches the source's current record in the target; the match stays the target's current record.
    virtual void matchPartRecord(bool &exists, bool &same, int &record);
    virtual void matchMaterialRecord(bool &exists, bool &same, int &record);
    virtual bool fileExists(const QString &path) const;
    // False when the user's file could not be read or written, or the merge was aborted inside the
    // file; the records merged before an abort are written.
    virtual bool mergeFile(const QString &targetPath, const QString &sourcePath, const QString &displayName,
                           const QString &code);
    virtual void addFile(const QString &fileName, const QString &displayName, const QString &code);
    // Whether the source's record replaces the target's; asks the user unless the answer is known.
    virtual bool askReplace(bool material, bool exists, bool same);
    virtual void buildFileList();
    // Merges every known database file. With removeSource the delivered files go once the whole
    // merge completed without error or abort. False on a failed write or an abort inside a file.
    virtual bool mergeImportFiles(bool removeSource);
    virtual QString mergeResultsHtml();

    const QStringList &targetPaths() const { return m_targetPaths; }
    const QStringList &sourcePaths() const { return m_sourcePaths; }
    const QStringList &displayNames() const { return m_displayNames; }
    const QVector<int> &addedCounts() const { return m_addedCounts; }
    const QVector<int> &changedCounts() const { return m_changedCounts; }
    bool aborted() const { return m_aborted; }
    // The file whose user's file could not be read or written, else -1; the refused delivered files.
    int failedFile() const { return m_failedFile; }
    const QVector<int> &refusedFiles() const { return m_refusedFiles; }
    int answerFlags() const { return m_answerFlags; }
    // The running merge's progress dialog, else null.
    QProgressDialog *progressDialog() const { return m_progress; }

signals:
    void closeAskToReplace();

public slots:
    virtual void yesClicked();
    virtual void yesAllClicked();
    virtual void noClicked();
    virtual void noAllClicked();
    virtual void cancelClicked();

private:
    QString resolvedFolder(const QString &setting, const QString &defaultFolder) const;
    bool openDatabase(COXDatabase &database, const QString &path);
    // Why the open source may not be merged into the open target (when there is one); empty when it may.
    QString deliveredFileProblem(bool material, bool hasTarget);
    // Why a record of the open source may not be added to the loaded target, or may not update the
    // record it matches (the record as a Yes would leave it), checked as DatabaseFileCheck::recordProblem
    // checks it; a part's material must be in the user's material catalogue, when there is one.
    QString recordsProblem(bool material, bool parts, bool hasTarget);
    // The current file is not merged, for the reason the report gives; true.
    bool refuseFile(const QString &reason);
    // A delivered file without a user's file becomes the user's file: copied through the file commit
    // (a move to another file system would copy unchecked); a delivered file to go goes with the
    // others once the whole merge completed.
    bool placeMissingTarget(const QString &targetPath, const QString &sourcePath);
    // The current file could not be merged: nothing of it counts; false.
    bool failFile();
    // The current file's counts become 0: nothing of it was written.
    void forgetCounts();
    bool manufacturerMatches(const QRegExp &filter) const;
    // False when aborted.
    bool mergeRecords(bool material, bool parts);
    void mergeRecord(bool material);
    // The source's current record in place of the target's record: the target's fields stay beyond the
    // source's and where the source's are empty.
    QStringList replacement(int record) const;
    // Merges the open source into the user's file at the target path and writes it once, when the file
    // is still the version the merge read; false, with the counts of the file reset, when it was not.
    bool mergeIntoVersion(const QString &targetPath, const QzanFileStamp &version, bool material, bool parts,
                          bool &completed);
    void setProgressLabel(const QString &text);
    bool progressCancelled() const;
    void removeSources();
    QString statusText(int file) const;

    QStringList m_targetPaths;
    QStringList m_sourcePaths;
    QStringList m_displayNames;
    QStringList m_codes;
    // Per database file: its setting key, which names its grid's columns.
    QStringList m_settingKeys;
    QVector<int> m_addedCounts;
    QVector<int> m_changedCounts;
    // Per database file: the column names of the user's header that the merge changed or added.
    QVector<int> m_headerChanges;
    int m_fileIndex = 0;
    QString m_materialCode;
    QString m_partCode;
    QString m_otherCode;
    COXDatabase m_targetDatabase;
    COXDatabase m_sourceDatabase;
    // The target's content while its merge runs.
    COXMergeTarget m_target;
    int m_matchedRecord = 0;
    int m_answerFlags = Ask;
    QVector<int> m_updateColumns;
    QPointer<QWidget> m_parentWidget;
    QProgressDialog *m_progress = nullptr;
    QString m_currentFileName;
    QString m_sourceFolderSetting;
    QString m_targetFolderSetting;
    QString m_sourceFolder;
    QString m_targetFolder;
    QString m_manufacturerFilter;
    bool m_filterCaseSensitive = false;
    QString m_report;
    bool m_aborted = false;
    bool m_onlyNewMaterials = false;
    int m_answerCode = 0;
    // The file whose read or write failed, else -1.
    int m_failedFile = -1;
    // The files whose delivered file was refused.
    QVector<int> m_refusedFiles;
    // Why each refused file was refused.
    QHash<int, QString> m_refusals;
};
