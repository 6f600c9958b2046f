/*
 * Merges delivered catalogue files from an import folder into the user's own catalogue files and
 * reports the outcome as HTML. A run builds parallel lists of source and target paths and walks
 * them by m_fileIndex, which also selects the counts, refusals and setting key that the helpers
 * use. Each delivered file is checked as a whole before anything changes; its records are then
 * merged into m_target in memory, and the result is written once, under a lock, if the user's file
 * is still the version that was read. The folders, filter and only-new choice are set before the
 * run, and the report is asked for after it. An answer for all records, kept in m_answerFlags,
 * applies across the files that follow.
 */
#include "dbtools/COXDbMerger.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexPaths.h"
#include "dbtools/COXDBmerger_dlg.h"
#include "foundation/FileCommit.h"
#include "foundation/ShownText.h"
#include "motors/CatalogueLock.h"
#include "foundation/FileStamp.h"
#include "dbtools/DatabaseFileCheck.h"
#include "motors/DatabaseCatalogues.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegExp>

#include <memory>

namespace {

// Uses the "QObject" translation context, so the free functions here and the class share one set
// of texts; a text without a translation comes back unchanged.
QString mergeText(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

const QString kSlash = QStringLiteral("/");
const QString kRelativePrefix = QStringLiteral("./");

// The name configured in the settings wins; without one, or before the global object exists, the
// catalogue's built-in file name is used.
QString databaseFileName(const DatabaseCatalogue &database)
{
    const QString configured =
        theOrvexGlobal ? theOrvexGlobal->databaseName(QLatin1String(database.settingKey)) : QString();
    return configured.isEmpty() ? QLatin1String(database.fileName) : configured;
}

// The path after its last "/"; the whole path when the last "/" is its first character or absent.
QString fileNamePart(const QString &path)
{
    const int slash = path.lastIndexOf(kSlash);
    return slash > 0 ? path.mid(slash + 1) : path;
}

// The fields as the record database stores them.
QStringList storedFields(const QStringList &fields)
{
    // mergeRecord compares two records in this form, so that a difference which storing would
    // remove does not count as a change.
    QStringList stored;
    for (const QString &field : fields)
        stored << COXDatabase::storedFieldText(field);
    return stored;
}

// The fields of the file's records that match a delivered record's.
int matchKeyCount(bool material)
{
    return DatabaseCatalogues::matchKeyCount(material ? DatabaseCatalogue::Material : DatabaseCatalogue::Part);
}

// Merges of one file at most, when another program changes the user's file each time.
constexpr int kMergeAttempts = 3;

// Why the user's file of the records and bytes, as the merge would write it, may not be written.
QString mergedSizeProblem(qint64 bytes, int records)
{
    // The callers pass the number of records without the header line. An empty result means the
    // file fits.
    const QString problem = COXDatabase::sizeProblem(bytes, records);
    return problem.isEmpty() ? QString() : mergeText("merged, your file would be too large: %1").arg(problem);
}

// Reads from the database's current record, so a ReadRecord must have come first.
QString fieldOf(const COXDatabase &database, int field)
{
    QString text;
    database.fieldText(field, text);
    return text;
}


} // namespace

// Both folder settings start with "./", which resolvedFolder replaces with the user's data folder.
COXDbMerger::COXDbMerger(QWidget *parent)
    : m_materialCode(QStringLiteral("M")),
      m_partCode(QStringLiteral("P")),
      m_otherCode(QStringLiteral("O")),
      m_parentWidget(parent),
      m_sourceFolderSetting(QStringLiteral("./DataImport/")),
      m_targetFolderSetting(QStringLiteral("./Data/"))
{
}

COXDbMerger::~COXDbMerger() = default;

// Takes effect when the next run builds its file list. An empty setting selects the default folder
// there.
void COXDbMerger::setFolders(const QString &sourceFolder, const QString &targetFolder)
{
    m_sourceFolderSetting = sourceFolder;
    m_targetFolderSetting = targetFolder;
}

// The expression is a regular expression looked for anywhere in field 0 of a delivered record:
// "ab" also finds "Cable". It applies to part files only, and an empty one turns the filter off.
void COXDbMerger::setManufacturerFilter(const QString &expression, bool caseSensitive)
{
    m_manufacturerFilter = expression;
    m_filterCaseSensitive = caseSensitive;
}

// Affects material files only: one equal key then makes a record count as the same, and
// mergeRecord leaves such a record alone even when the header gained columns.
void COXDbMerger::setOnlyNewRecords(bool onlyNew)
{
    m_onlyNewMaterials = onlyNew;
}

bool COXDbMerger::fileExists(const QString &path) const
{
    return QFile::exists(path);
}

// The lists run in parallel, so one index must mean the same file in each of them; buildFileList
// appends the matching setting key right after this call. The folders must already be resolved,
// since the name is simply put behind them.
void COXDbMerger::addFile(const QString &fileName, const QString &displayName, const QString &code)
{
    m_targetPaths.append(m_targetFolder + fileName);
    m_sourcePaths.append(m_sourceFolder + fileName);
    m_displayNames.append(displayName);
    m_codes.append(code);
}

// With the data folder "/home/u/", the setting "./Data/" becomes "/home/u/Data/", while "/srv/in"
// only gains its closing slash. The data folder has to end with a slash itself, because nothing is
// put between it and the rest.
QString COXDbMerger::resolvedFolder(const QString &setting, const QString &defaultFolder) const
{
    const QString dataFolder = theOrvexGlobal ? theOrvexGlobal->userDataFolder : kRelativePrefix;
    QString folder = setting;
    if (folder.isEmpty())
        folder = dataFolder + defaultFolder;
    else if (folder.startsWith(kRelativePrefix))
        folder = dataFolder + folder.mid(kRelativePrefix.size());
    if (!folder.endsWith(kSlash))
        folder += kSlash;
    return folder;
}

// Rebuilds the lists from the current settings for each run. The order of the catalogues is kept,
// and recordsProblem relies on it: it takes the first entry as the user's material file.
void COXDbMerger::buildFileList()
{
    m_sourceFolder = resolvedFolder(m_sourceFolderSetting, OrvexFolder::DataImport);
    m_targetFolder = resolvedFolder(m_targetFolderSetting, OrvexFolder::Data);
    m_targetPaths.clear();
    m_sourcePaths.clear();
    m_displayNames.clear();
    m_codes.clear();
    m_settingKeys.clear();
    std::size_t count = 0;
    const DatabaseCatalogue *databases = DatabaseCatalogues::all(count);
    for (std::size_t i = 0; i < count; ++i) {
        const DatabaseCatalogue &database = databases[i];
        // A catalogue without a title takes no part in merging.
        if (!database.title)
            continue;
        const QString &code = database.kind == DatabaseCatalogue::Material ? m_materialCode
            : database.kind == DatabaseCatalogue::Part                     ? m_partCode
                                                                           : m_otherCode;
        addFile(databaseFileName(database), mergeText(database.title), code);
        m_settingKeys.append(QLatin1String(database.settingKey));
    }
}

// --- Merging

bool COXDbMerger::mergeImportFiles(bool removeSource)
{
    // The lists come first because their size gives the counters one place per file. Clearing the
    // results here keeps an earlier run out of the report.
    buildFileList();
    const int files = m_targetPaths.size();
    m_addedCounts.fill(0, files);
    m_changedCounts.fill(0, files);
    m_headerChanges.fill(0, files);
    m_aborted = false;
    m_failedFile = -1;
    m_refusedFiles.clear();
    m_refusals.clear();
    m_report.clear();

    QProgressDialog progress(mergeText("Preparing import files..."), mergeText("Abort import"), 0, files);
    progress.setWindowModality(Qt::ApplicationModal);
    // The value reaches the maximum before the last file is merged. With automatic reset or close
    // the dialog would vanish at that point, while work is still going on.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // Messages and questions of the run get the modal progress dialog as their parent. The dialog
    // is a local object, so both pointers to it must be put back before returning.
    QWidget *previousParent = m_parentWidget;
    m_parentWidget = &progress;
    m_progress = &progress;

    bool result = true;
    // "No to all" and Cancel set StopAfterFile. The file in which that happens is still finished,
    // new records included, and no further file is started.
    for (m_fileIndex = 0; m_fileIndex < files && !(m_answerFlags & StopAfterFile); ++m_fileIndex) {
        progress.setValue(m_fileIndex + 1);
        m_currentFileName = fileNamePart(m_sourcePaths.at(m_fileIndex));
        setProgressLabel(QStringLiteral("%1 - %2").arg(m_currentFileName, mergeText("Started")));
        QApplication::processEvents();
        if (!mergeFile(m_targetPaths.at(m_fileIndex), m_sourcePaths.at(m_fileIndex),
                       m_displayNames.at(m_fileIndex), m_codes.at(m_fileIndex))) {
            result = false;
            break;
        }
        if (progress.wasCanceled())
            break;
    }
    if ((m_answerFlags & StopAfterFile) || progress.wasCanceled())
        m_aborted = true;
    // Delivered files are removed only after a run that went through the whole list; an aborted or
    // failed run leaves all of them for another try.
    if (result && !m_aborted && removeSource)
        removeSources();

    m_progress = nullptr;
    m_parentWidget = previousParent;
    return result;
}

// Returns true when the run may go on, which includes a delivered file that is absent or was
// refused, and false when it must stop after a failure or a cancelled merge.
bool COXDbMerger::mergeFile(const QString &targetPath, const QString &sourcePath, const QString &,
                            const QString &code)
{
    const bool material = code == m_materialCode;
    const bool parts = code == m_partCode;
    m_updateColumns.clear();
    if (!fileExists(sourcePath))
        return true;
    // A pipe, a device or a folder is not read: it may never end.
    for (const QString &path : {sourcePath, targetPath}) {
        if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
            return refuseFile(mergeText("%1 is not a regular file").arg(path));
    }
    // Another program may merge into the user's file meanwhile (two started at once): the file is
    // written only as the version this merge read, else merged again as it is then.
    for (int attempt = 0; attempt < kMergeAttempts; ++attempt) {
        // Looked up again in each round, since another merge may have removed the delivered file
        // in the meantime.
        if (!fileExists(sourcePath))
            return true;
        const bool hasTarget = fileExists(targetPath);
        // The stamp is taken before the file is opened. A change made between the two then shows
        // as another version when writing; taken afterwards, the stamp would hide it and that
        // change would be overwritten.
        const QzanFileStamp version = QzanFileStamp::of(targetPath, COXDatabase::MostBytes);
        openDatabase(m_sourceDatabase, sourcePath);
        // A user's file that cannot be read is not merged (the database has said why).
        if (hasTarget && !openDatabase(m_targetDatabase, targetPath))
            return failFile();
        // The order matters: the delivered file is judged as a whole, then the user's records are
        // loaded, and only then can recordsProblem match the two against each other.
        QString problem = deliveredFileProblem(material, hasTarget);
        if (problem.isEmpty() && hasTarget && !m_target.load(m_targetDatabase, matchKeyCount(material))) {
            m_targetDatabase.showMessage(mergeText("Cannot read database file:\n\"%1\"\n").arg(targetPath));
            return failFile();
        }
        if (problem.isEmpty())
            problem = recordsProblem(material, parts, hasTarget);
        if (!problem.isEmpty()) {
            m_sourceDatabase.close();
            m_targetDatabase.close();
            return refuseFile(problem);
        }
        // With no file of the user's there is nothing to match, so the delivered one is copied
        // whole instead of being merged record by record.
        if (!hasTarget) {
            m_sourceDatabase.close();
            return placeMissingTarget(targetPath, sourcePath);
        }
        bool completed = true;
        if (mergeIntoVersion(targetPath, version, material, parts, completed))
            return completed;
    }
    // Reached when the user's file had changed before writing in all three rounds; the merged
    // records were dropped each time.
    m_targetDatabase.showMessage(
        mergeText("The database file:\n\"%1\"\nkept being changed by another program while it was merged; it is "
                  "left as that program wrote it.")
            .arg(targetPath));
    return failFile();
}

// The return value and completed answer different questions. False means that the user's file
// changed and the caller must read and merge it again; true means that this file is settled, with
// completed telling whether the run may go on.
bool COXDbMerger::mergeIntoVersion(const QString &targetPath, const QzanFileStamp &version, bool material,
                                   bool parts, bool &completed)
{
    // A cancelled merge sets completed to false but does not return: the records merged up to then
    // are still written below.
    completed = mergeRecords(material, parts);
    m_sourceDatabase.close();
    // A changed file is backed up and written once, when its merge ends; an unchanged one is left alone.
    if (m_target.isChanged()) {
        // The lock is taken before the version is compared and held through the write, so a
        // program that respects it cannot change the file between the two steps.
        CatalogueLock lock(targetPath);
        if (QzanFileStamp::of(targetPath, COXDatabase::MostBytes) != version) {
            m_targetDatabase.close();
            // The next round counts from the start again; keeping these counts would report the
            // same records twice.
            forgetCounts();
            return false;
        }
        // The file as written, updated records and header included, stays within a catalogue's bounds.
        const QByteArray content = m_target.content();
        const QString tooLarge = mergedSizeProblem(content.size(), m_target.recordCount() - 1);
        if (!tooLarge.isEmpty()) {
            m_targetDatabase.close();
            forgetCounts();
            return refuseFile(tooLarge);
        }
        // The file is rewritten only after its backup succeeded.
        if (!(m_targetDatabase.backUp() && m_targetDatabase.rewriteWhole(content)))
            completed = failFile();
    }
    m_targetDatabase.close();
    return true;
}

// Returns true so that the run goes on with the next file. The index stored here makes
// removeSources keep the delivered file, and the reason appears in the report.
bool COXDbMerger::refuseFile(const QString &reason)
{
    m_refusedFiles.append(m_fileIndex);
    m_refusals.insert(m_fileIndex, reason);
    return true;
}

// A rehearsal of mergeRecords that changes nothing: it applies the same filter and matching and
// returns the first problem found. One bad record thus refuses the whole file before the user is
// asked anything. The filter and the skipping of lines must stay the same in both methods, or
// records would be merged unchecked.
QString COXDbMerger::recordsProblem(bool material, bool parts, bool hasTarget)
{
    const bool filterOn = parts && !m_manufacturerFilter.isEmpty();
    const QRegExp filter(m_manufacturerFilter, m_filterCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive,
                         QRegExp::RegExp);
    const QString settingKey = m_settingKeys.value(m_fileIndex);
    // The user's material catalogue, merged first.
    std::unique_ptr<DatabaseFileCheck::MaterialNames> materials;
    // By now this file holds the materials merged earlier in the run, so new parts may refer to
    // them. Without the file, materials stays null and the check of material names is skipped.
    if (parts && QFileInfo(m_targetPaths.value(0)).isFile()) {
        COXDatabase catalogue(m_targetPaths.value(0));
        catalogue.setParentWidget(m_parentWidget);
        materials = std::make_unique<DatabaseFileCheck::MaterialNames>(catalogue);
    }
    QStringList header;
    // Record 0 stays the current record after this, so the byte count below starts with the
    // delivered header when the user has no file.
    if (m_sourceDatabase.ReadRecord(0, true))
        header = m_sourceDatabase.recordFields();
    // The user's file with the records added stays within a catalogue's bounds: refused before any
    // question (the file as written is checked again).
    qint64 bytes = hasTarget ? QFileInfo(m_targetPaths.value(m_fileIndex)).size()
                             : m_sourceDatabase.recordBytes().size() + 1;
    // The header is not counted. A user's file of 1000 bytes with 21 stored records starts at 20
    // records; adding a record of 49 bytes makes it 1050 bytes and 21 records.
    int records = hasTarget ? m_target.recordCount() - 1 : 0;
    bool adds = false;
    for (int i = 1; i < m_sourceDatabase.recordCount(); ++i) {
        if (!m_sourceDatabase.ReadRecord(i, true) || m_sourceDatabase.recordText().isEmpty())
            continue;
        if (filterOn && !manufacturerMatches(filter))
            continue;
        bool exists = false;
        bool same = false;
        int record = 0;
        // Without a user's file neither branch runs, exists stays false, and each record is
        // checked and counted as an added one.
        if (hasTarget && material)
            matchMaterialRecord(exists, same, record);
        else if (hasTarget)
            matchPartRecord(exists, same, record);
        if (exists && same)
            continue;
        const DatabaseFileCheck::RecordPlace place{mergeText("line %1").arg(i + 1), header};
        // A record added must be whole; one that updates the user's must still describe a part.
        QString problem = DatabaseFileCheck::recordProblem(exists ? replacement(record) : m_sourceDatabase.recordFields(),
                                                           settingKey, place, !exists);
        if (problem.isEmpty() && materials)
            problem = DatabaseFileCheck::materialProblem(m_sourceDatabase.recordFields(), settingKey, place, *materials);
        if (!problem.isEmpty())
            return problem;
        if (!exists) {
            // The extra byte is the line end.
            bytes += m_sourceDatabase.recordBytes().size() + 1;
            ++records;
            adds = true;
        }
    }
    // Replaced records are not in this estimate; mergeIntoVersion measures the finished content.
    return adds ? mergedSizeProblem(bytes, records) : QString();
}

// Works on m_target in memory only and returns false just when the user cancels. The headers must
// be reconciled first, because that fills m_updateColumns, which mergeRecord reads for each
// record.
bool COXDbMerger::mergeRecords(bool material, bool parts)
{
    const bool filterOn = parts && !m_manufacturerFilter.isEmpty();
    const QRegExp filter(m_manufacturerFilter, m_filterCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive,
                         QRegExp::RegExp);
    reconcileHeaders();
    for (int i = 1; i < m_sourceDatabase.recordCount(); ++i) {
        if (progressCancelled())
            return false;
        // Lets a click on the abort button arrive while the loop runs; it is noticed before the
        // next record.
        QApplication::processEvents();
        setProgressLabel(QStringLiteral("%1 - Rec: %2 of %3")
                             .arg(m_currentFileName)
                             .arg(i)
                             .arg(m_sourceDatabase.recordCount()));
        // A blank line is no record.
        if (!m_sourceDatabase.ReadRecord(i, true) || m_sourceDatabase.recordText().isEmpty())
            continue;
        if (filterOn && !manufacturerMatches(filter))
            continue;
        mergeRecord(material);
    }
    return true;
}

// For changes that never reached the disk, so that the report does not list them.
void COXDbMerger::forgetCounts()
{
    m_addedCounts[m_fileIndex] = 0;
    m_changedCounts[m_fileIndex] = 0;
    m_headerChanges[m_fileIndex] = 0;
}

// Marks the current file as the one that stopped the run. The false it returns is passed up to
// mergeImportFiles, which ends its loop.
bool COXDbMerger::failFile()
{
    m_failedFile = m_fileIndex;
    forgetCounts();
    m_sourceDatabase.close();
    m_targetDatabase.close();
    return false;
}

bool COXDbMerger::openDatabase(COXDatabase &database, const QString &path)
{
    // An open failure is shown by the database; its records then count as none.
    database.setParentWidget(m_parentWidget);
    // The two member databases are reused from file to file, so the previous file is closed before
    // the name changes.
    database.close();
    database.setFileName(path);
    return database.open(true);
}

// The user's header is handed over for comparison when it can be read; a null pointer tells the
// check that there is none.
QString COXDbMerger::deliveredFileProblem(bool material, bool hasTarget)
{
    QStringList userHeader;
    const bool withHeader = hasTarget && m_targetDatabase.ReadRecord(0, true);
    if (withHeader)
        userHeader = m_targetDatabase.recordFields();
    return DatabaseFileCheck::deliveredFileProblem(m_sourceDatabase, withHeader ? &userHeader : nullptr,
                                                   m_settingKeys.value(m_fileIndex), material);
}

bool COXDbMerger::placeMissingTarget(const QString &targetPath, const QString &sourcePath)
{
    QString reason;
    if (copyWholeFile(sourcePath, targetPath, COXDatabase::MostBytes, &reason))
        return true;
    // m_targetDatabase was not opened for this path, so a local database object with the target's
    // name shows the message.
    COXDatabase target(targetPath);
    target.setParentWidget(m_parentWidget);
    QString text = mergeText("Unable to place the database file %1 as %2").arg(sourcePath, targetPath);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    target.showMessage(text);
    return failFile();
}

bool COXDbMerger::manufacturerMatches(const QRegExp &filter) const
{
    return filter.indexIn(fieldOf(m_sourceDatabase, 0)) >= 0;
}

// A record with no match is appended. A matched one is replaced if the user agrees; otherwise just
// the columns the header gained or renamed are taken over, and without such columns it stays as it
// is.
void COXDbMerger::mergeRecord(bool material)
{
    bool exists = false;
    bool same = false;
    int record = 0;
    if (material)
        matchMaterialRecord(exists, same, record);
    else
        matchPartRecord(exists, same, record);
    if (exists && same && (m_updateColumns.isEmpty() || (material && m_onlyNewMaterials)))
        return;

    // Used only when a match exists; for a new record this copy is ignored.
    QStringList updated = m_target.fields(record);
    if (exists) {
        for (int column : qAsConst(m_updateColumns)) {
            // Pads a short record so that the column can be assigned: for column 7, a record of 5
            // fields grows to 8.
            while (updated.size() <= column)
                updated.append(QString());
            // An empty delivered field leaves the user's value.
            const QString value = fieldOf(m_sourceDatabase, column);
            if (!value.trimmed().isEmpty())
                updated[column] = value;
        }
    }
    // A record that a replacement would leave as it is is not offered.
    const bool changes = !exists || storedFields(replacement(record)) != storedFields(m_target.fields(record));
    // With changes tested first, no question appears for a replacement without effect. A new
    // record does not depend on the answer.
    const bool replace = changes && askReplace(material, exists, same);
    // The record count includes the header, so it is also the index just past the last record.
    if (!exists) {
        m_target.setRecord(m_target.recordCount(), m_sourceDatabase.recordFields());
        ++m_addedCounts[m_fileIndex];
    } else if (replace || !m_updateColumns.isEmpty()) {
        m_target.setRecord(record, replace ? replacement(record) : updated);
        ++m_changedCounts[m_fileIndex];
    }
}

// Delivered values win, but blanks and missing fields are filled from the user's record: (A,
// blank, 5) over (A, x, 4, z) gives (A, x, 5, z). Delivered fields beyond the user's are kept.
QStringList COXDbMerger::replacement(int record) const
{
    QStringList fields = m_sourceDatabase.recordFields();
    const QStringList ours = m_target.fields(record);
    for (int field = 0; field < ours.size(); ++field) {
        if (field >= fields.size())
            fields << ours.at(field);
        else if (fields.at(field).trimmed().isEmpty())
            fields[field] = ours.at(field);
    }
    return fields;
}

void COXDbMerger::removeSources()
{
    for (int file = 0; file < m_sourcePaths.size(); ++file) {
        const QString &path = m_sourcePaths.at(file);
        // A file that cannot be removed is named in a message, and the remaining ones are still
        // tried.
        if (!m_refusedFiles.contains(file) && fileExists(path) && !QFile::remove(path)) {
            COXDatabase source(path);
            source.setParentWidget(m_parentWidget);
            source.showMessage(mergeText("Unable to remove source database file %1").arg(path));
        }
    }
}

// --- Headers and matching

void COXDbMerger::reconcileHeaders()
{
    // Brings the user's header in line with the delivered one by position and collects in
    // m_updateColumns the columns whose values must be taken over too. The list is cleared first,
    // so columns from an earlier file or round do not leak into this one.
    m_updateColumns.clear();
    if (!m_sourceDatabase.ReadRecord(0, true))
        return;
    const QStringList source = m_sourceDatabase.recordFields();
    // A user's file without a header takes the delivered one.
    if (m_target.recordCount() == 0) {
        // Each column counts as a header change, but none needs updating, since there are no
        // user's records yet.
        m_target.setRecord(0, source);
        m_headerChanges[m_fileIndex] += source.size();
        return;
    }
    QStringList header = m_target.fields(0);
    // Kept apart from header.size(), which grows in the loop, so that appended columns are still
    // recognised as new.
    const int targetColumns = header.size();
    bool rewrite = false;
    // The target's names beyond the source's header stay.
    for (int column = 0; column < source.size(); ++column) {
        const QString target = column < targetColumns ? header.at(column) : QString();
        if (column < targetColumns && source.at(column) == target)
            continue;
        if (column >= targetColumns)
            header.append(source.at(column));
        else
            header[column] = source.at(column);
        rewrite = true;
        ++m_headerChanges[m_fileIndex];
        // A name that differs only in case is rewritten, but its values stay. With "Mfg, Part"
        // here and "MFG, Part, Mass" delivered, two header changes are counted and only column 2
        // is marked for updating.
        if (column >= targetColumns || source.at(column).compare(target, Qt::CaseInsensitive) != 0)
            m_updateColumns.append(column);
    }
    if (rewrite)
        m_target.setRecord(0, header);
}

// The index of the match is also kept in m_matchedRecord, from which askReplace describes the
// entry. Index 0 is the header, so only a higher one is a match.
void COXDbMerger::matchMaterialRecord(bool &exists, bool &same, int &record)
{
    int count = 0;
    record = m_matchedRecord = m_target.findMatch(m_sourceDatabase.recordFields(), count);
    exists = record > 0;
    // Normally three equal fields are needed for a record to count as unchanged; when only new
    // materials are wanted, one is enough.
    same = exists && count >= (m_onlyNewMaterials ? 1 : 3);
}

void COXDbMerger::matchPartRecord(bool &exists, bool &same, int &record)
{
    int count = 0;
    record = m_matchedRecord = m_target.findMatch(m_sourceDatabase.recordFields(), count);
    exists = record > 0;
    // Every field both have but the description (field 2) equal, and no field of the source beyond the
    // target's.
    const int targetFields = m_target.fields(record).size();
    const int bothFields = qMin(targetFields, m_sourceDatabase.fieldCount());
    // Field 2 is left out only when both records have it. With 10 fields here and 8 delivered, 7
    // must be equal; with 11 delivered against 10, the record counts as different whatever the
    // values.
    const int compared = bothFields - (bothFields > 2 ? 1 : 0);
    same = exists && count == compared && m_sourceDatabase.fieldCount() <= targetFields;
}

// --- The question

bool COXDbMerger::askReplace(bool material, bool exists, bool same)
{
    // After an answer for all, no dialog appears: "yes to all" replaces each further match that
    // would change, and AllNo overrides it.
    if (!(m_answerFlags & Ask))
        return (m_answerFlags & AllYes) && !(m_answerFlags & AllNo);
    // Only a match with differences is worth a question; a new record is added without one.
    if (!exists || same)
        return false;
    const QStringList matched = m_target.fields(m_matchedRecord);
    const QString description =
        material ? QStringLiteral("(%1)").arg(matched.value(0))
                 : mergeText("\nMFG: %1\nPART: %2\nDESC: %3\n").arg(matched.value(0), matched.value(1), matched.value(2));

    COXDBmerger_dlg prompt(m_parentWidget, "Well", true);
    connect(prompt.yesButton, &QPushButton::clicked, this, &COXDbMerger::yesClicked);
    connect(prompt.yesAllButton, &QPushButton::clicked, this, &COXDbMerger::yesAllClicked);
    connect(prompt.noButton, &QPushButton::clicked, this, &COXDbMerger::noClicked);
    connect(prompt.noAllButtton, &QPushButton::clicked, this, &COXDbMerger::noAllClicked);
    connect(prompt.cancelButton, &QPushButton::clicked, this, &COXDbMerger::cancelClicked);
    // The button slots store the answer and then emit this signal, which ends exec() below.
    connect(this, &COXDbMerger::closeAskToReplace, &prompt, &QDialog::accept);
    prompt.databaseDescEdit->setText(material ? mergeText("Materials database") : mergeText("Component database"));
    prompt.databaseNameEdit->setText(m_targetDatabase.fileName());
    prompt.newdatabaseNameEdit->setText(m_sourceDatabase.fileName());
    // Reads the description back from the dialog, so that field must be filled before the label.
    prompt.textLabel1->setText(
        mergeText("Do you wish to replace the %1 entry in your %2 with the newly installed entry?")
            .arg(description, prompt.databaseDescEdit->text()));
    m_answerCode = QMessageBox::No; // Escape and the close box answer No
    prompt.exec();

    switch (m_answerCode) {
    case QMessageBox::Yes:
        return true;
    case QMessageBox::YesToAll:
        // Assigning the flags instead of adding to them drops Ask, which stops further questions.
        m_answerFlags = AllYes;
        return true;
    case QMessageBox::NoToAll:
        // Besides ending the run after this file, this answer switches off the automatic database
        // update; Cancel below leaves that setting alone.
        m_answerFlags = AllNo | StopAfterFile;
        if (theOrvexGlobal)
            theOrvexGlobal->enableAutoDatabaseUpdate = false;
        return false;
    case QMessageBox::Cancel:
        m_answerFlags = AllNo | StopAfterFile;
        return false;
    // A plain No leaves the flags as they are, so the next differing record is asked about again.
    default:
        return false;
    }
}

// The answer must be stored before the signal is emitted, because the signal closes the dialog and
// askReplace then reads m_answerCode. The other four slots keep the same order.
void COXDbMerger::yesClicked()
{
    m_answerCode = QMessageBox::Yes;
    emit closeAskToReplace();
}

void COXDbMerger::yesAllClicked()
{
    m_answerCode = QMessageBox::YesToAll;
    emit closeAskToReplace();
}

void COXDbMerger::noClicked()
{
    m_answerCode = QMessageBox::No;
    emit closeAskToReplace();
}

void COXDbMerger::noAllClicked()
{
    m_answerCode = QMessageBox::NoToAll;
    emit closeAskToReplace();
}

void COXDbMerger::cancelClicked()
{
    m_answerCode = QMessageBox::Cancel;
    emit closeAskToReplace();
}

// --- Progress

void COXDbMerger::setProgressLabel(const QString &text)
{
    if (m_progress)
        m_progress->setLabelText(shownText(text, TextKind::Written, ShownLength::Line));
}

bool COXDbMerger::progressCancelled() const
{
    // Without a progress dialog nothing can have been cancelled.
    return m_progress && m_progress->wasCanceled();
}

// --- Report

QString COXDbMerger::statusText(int file) const
{
    // A failure is reported before a refusal, and a refusal before the counts. With nothing added
    // or changed but two header names taken over, the text is "No records added or changed."
    // followed by the header sentence, not "No changes".
    const int added = m_addedCounts.value(file);
    const int changed = m_changedCounts.value(file);
    const int headerChanges = m_headerChanges.value(file);
    if (file == m_failedFile)
        return mergeText("Not merged: the file could not be read or written and was left as it was.");
    if (m_refusedFiles.contains(file))
        return mergeText("Refused: %1").arg(m_refusals.value(file));
    // Column names the header took from the delivered file change the user's file too.
    const QString header =
        headerChanges > 0 ? mergeText(" %1 column name(s) of the header changed.").arg(headerChanges) : QString();
    if (added == 0 && changed == 0)
        return header.isEmpty() ? mergeText("No changes") : mergeText("No records added or changed.") + header;
    if (added == 0)
        return mergeText("No records added, %1 record(s) changed.").arg(changed) + header;
    if (changed == 0)
        return mergeText("%1 record(s) added, no records changed.").arg(added) + header;
    return QString::number(added) + mergeText(" record(s) added, ") + QString::number(changed)
        + mergeText(" record(s) changed.") + header;
}

// Appends to m_report, which mergeImportFiles clears at its start, so it is meant to be called
// once after each run.
QString COXDbMerger::mergeResultsHtml()
{
    m_report += QStringLiteral("<h1>Database merge results</h1>\n<p>");
    if (m_targetPaths.isEmpty())
        m_report += mergeText("<br>\n<b>No database files were found.</b><br>\n");
    // File names come from the settings and refusals from the files: shown as written.
    for (int file = 0; file < m_targetPaths.size(); ++file)
        m_report += mergeText("%1 - %2 - <b>%3</b><br>\n")
                        .arg(fileNamePart(m_targetPaths.at(file)).toHtmlEscaped(),
                             m_displayNames.at(file).toHtmlEscaped(), statusText(file).toHtmlEscaped());
    m_report += QStringLiteral("<br>");
    // An abort is tested first, since a cancelled merge also ends the run but sets no failed file.
    // Refusals come last because they do not stop the run.
    if (m_aborted)
        m_report += mergeText("<b>The merge operation was aborted at your request.<br>The reported results are "
                              "incomplete.</b><br>\n");
    else if (m_failedFile >= 0)
        m_report += mergeText("<b>The merge operation stopped because a database file could not be written.<br>The "
                              "reported results are incomplete.</b><br>\n");
    else if (!m_refusedFiles.isEmpty())
        m_report += mergeText("<b>The refused files do not fit their databases and were left where they "
                              "are.</b><br>\n");
    else
        m_report += mergeText("The merge operation completed without errors.<br>\n");
    m_report += QStringLiteral("</p>");
    return m_report;
}
