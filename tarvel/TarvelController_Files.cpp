/*
 * Runs the motor file commands around two collections, the open one being edited and a saved copy
 * of it, whose difference decides whether there is anything to save. New and open go through the
 * save question first, which may run a save and can stop the command. Loading and saving both
 * renew the saved copy and the file stamp, and a plain save passes that stamp on before it writes
 * over the file. Edits still in the panes have to be stored in the collection before it is
 * compared or written.
 */
#include "tarvel/TarvelController.h"

#include "foundation/OwnTemporaryFiles.h"
#include "foundation/QzanConfigFile.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/MotorFileFormats.h"
#include "tarvel/MainScreen.h"
#include "tarvel/TarvelPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// The motor file commands: new, open, append, save, save as and the save question.

namespace {

QzanPromptService *prompts()
{
    return QzanPromptService::current();
}

// The folder part of a path, or an empty text when it holds no "/".
QString folderOf(const QString &path)
{
    // For "C:/motors/a.eng" the last "/" is at index 9, so the first 9 characters, "C:/motors",
    // are returned.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

// Without a saved copy a single motor counts as a change, while an empty collection does not. With
// one, the answer comes from comparing the collections, not from a flag that edits would have to
// set.
bool TarvelController::isFileChanged() const
{
    if (!m_database)
        return false;
    if (!m_savedDatabase)
        return m_database->engineCount() > 0;
    return !m_database->equals(*m_savedDatabase);
}

// Needs an open collection, as m_database is used unchecked. It runs after a load or a successful
// save; taken any earlier, the copy would make unsaved changes look saved.
void TarvelController::takeSavedCopy()
{
    if (!m_savedDatabase)
        m_savedDatabase = std::make_unique<CEngineDatabase>();
    // The whole collection: what equals compares.
    m_database->clone(m_savedDatabase.get());
}

// Returns NoButton when nothing has changed, No when the user drops the changes, Yes after a save
// that worked, and Cancel otherwise. The callers test for Cancel alone, so the other answers let
// them go on.
QzanPromptService::Button TarvelController::askSaveChanges()
{
    // Must come before the comparison, which would otherwise miss what was typed last.
    if (m_engineSelected)
        storeEngineEdits();
    if (!isFileChanged())
        return QzanPromptService::NoButton;
    const QzanPromptService::Button answer = prompts()->question(
        nullptr, tr("Save changes? - Tarvel"),
        tr("You have made changes to the file %1. Do you want to save your changes?").arg(m_database->fileName()),
        QzanPromptService::Yes | QzanPromptService::No | QzanPromptService::Cancel, QzanPromptService::Yes);
    if (answer != QzanPromptService::Yes)
        return answer;
    // FileSave returns nothing, so its success is read from the saved copy it renews.
    FileSave();
    // A save that failed or was cancelled keeps the changes, so the command does not go on.
    return isFileChanged() ? QzanPromptService::Cancel : answer;
}

// Empties the open collection and the saved copy alike, so that the new document does not count as
// changed. It asks nothing itself; FileNew puts the save question first.
void TarvelController::resetDocument()
{
    if (!m_database)
        return;
    m_database->setFileName(QString());
    m_database->reset();
    // The emptied document belongs to no file, so the stamp of the former one must not stay.
    m_fileStamp = QzanFileStamp();
    if (m_savedDatabase) {
        m_savedDatabase->setFileName(QString());
        m_savedDatabase->reset();
    }
    m_workingEngine->clear();
    m_delaysText.clear();
    fillEngineTable();
    refreshPanes();
    updateControlStates();
    updateWindowTitle();
}

void TarvelController::FileNew()
{
    if (askSaveChanges() == QzanPromptService::Cancel)
        return;
    if (m_database)
        resetDocument();
}

// A bare name such as "a.eng" holds no folder and leaves the remembered one alone. Without
// settings the folder is still kept in the member, but not written for later runs.
void TarvelController::rememberOpenFolder(const QString &path)
{
    if (!path.contains(QLatin1Char('/')))
        return;
    m_lastOpenFolder = folderOf(path);
    if (m_settings)
        m_settings->setString(QStringLiteral("UI"), QStringLiteral("LastFileOpenPath"), m_lastOpenFolder);
}

// The remembered folder is looked up on disk at each call, since it may have been removed in the
// meantime or never been set.
QString TarvelController::openStartFolder() const
{
    if (QFileInfo(m_lastOpenFolder).isDir())
        return m_lastOpenFolder;
    return TarvelPaths::motorFilesFolder(m_userDataPath, m_installRootPath);
}

void TarvelController::FileOpen()
{
    const QString path = prompts()->openFileName(nullptr, tr("Choose an engine file to open"), openStartFolder(),
                                                 MotorFileFormats::openFilter());
    if (path.isEmpty())
        return;
    openFile(path);
    rememberOpenFolder(path);
}

// Unlike FileOpen, this leaves the remembered folder as it is, and it hands on whether the file
// was opened.
bool TarvelController::dropOpen(const QString &path)
{
    updateWindowTitle();
    return openFile(path);
}

// False means that the user cancelled or that the file could not be read. The save question comes
// before the reading, so the old file may already have been saved when the new one fails.
bool TarvelController::openFile(const QString &path)
{
    if (askSaveChanges() == QzanPromptService::Cancel)
        return false;
    // The file open now stays open when the new one cannot be read.
    if (!loadFile(path))
        return false;
    // The working motor and the delays text still belong to the replaced collection, so they are
    // cleared before the table is filled and a row selected.
    m_workingEngine->clear();
    m_delaysText.clear();
    fillEngineTable();
    if (m_database->engineCount() > 0 && m_mainWindow && m_mainWindow->m_EngineTable->rowCount() > 0)
        selectEngineRow(0);
    else
        refreshPanes();
    updateControlStates();
    return true;
}

// Reads into a separate object and swaps it in only once the load has succeeded, which is what
// lets openFile fail without losing the open collection.
bool TarvelController::loadFile(const QString &path)
{
    auto loaded = std::make_unique<CEngineDatabase>(path);
    if (!loaded->load(false)) {
        prompts()->message(nullptr, QzanPromptService::Information, tr("Tarvel"), loaded->namedLastError());
        return false;
    }
    // What a stopped program of ours left beside the file goes, as the next save would take it.
    OwnTemporaryFiles::removeStaleBeside(path);
    // The selection belonged to the old collection. Left set, it would make the next
    // askSaveChanges store edits although no motor of the new file was chosen.
    m_engineSelected = false;
    m_database = std::move(loaded);
    m_fileStamp = QzanFileStamp::of(path, kMaxMotorFileBytes);
    // Copies m_database, so it has to follow the swap. The file just loaded then starts out as
    // unchanged.
    takeSavedCopy();
    updateWindowTitle();
    return true;
}

void TarvelController::FileAppend()
{
    const QString path = prompts()->openFileName(nullptr, tr("Choose an engine file to append"), openStartFolder(),
                                                 MotorFileFormats::openFilter());
    if (path.isEmpty())
        return;
    appendFile(path);
    rememberOpenFolder(path);
}

// Adds all motors of the file or none. An empty file gives false without a message, and the open
// collection keeps its own file name.
bool TarvelController::appendFile(const QString &path)
{
    if (!m_database)
        return false;
    CEngineDatabase appended(path);
    if (!appended.load(false)) {
        prompts()->message(nullptr, QzanPromptService::Information, tr("Tarvel"), appended.namedLastError());
        return false;
    }
    if (appended.engineCount() == 0)
        return false;
    // The limits are checked for the whole batch before the first motor is added, so a refusal
    // leaves no half of the file behind.
    int points = 0;
    int longestCurve = 0;
    appended.countPoints(points, longestCurve);
    if (!admitsMotors(appended.engineCount(), points, longestCurve))
        return false;
    QTableWidget *table = m_mainWindow ? m_mainWindow->m_EngineTable : nullptr;
    // Stays set for as long as the code itself adds and fills rows, and has to be cleared after
    // the loop.
    m_tableBusy = true;
    for (const CEngine *engine : appended.engines()) {
        m_database->addEngineCopy(*engine);
        if (table) {
            // The old row count is the index of the new row: with 4 rows the motor goes into row 4
            // and the table grows to 5.
            const int row = table->rowCount();
            table->setRowCount(row + 1);
            setEngineRow(row, *engine);
        }
    }
    m_tableBusy = false;
    updateControlStates();
    return true;
}

// Each check that stops the save returns before anything is written and leaves the saved copy as
// it was, so the changes still count as unsaved. A document without a name goes to FileSaveAs
// instead.
void TarvelController::FileSave()
{
    if (!m_database)
        return;
    if (m_database->isFileNameEmpty()) {
        FileSaveAs();
        return;
    }
    storeEngineEdits();
    if (refusesTypedTexts())
        return;
    const MotorFileFormat *format = m_database->fileFormat();
    // Only a known format that cannot be written stops here; a null format passes.
    if (format && !format->writable) {
        prompts()->message(m_mainWindow, QzanPromptService::Warning, tr("Tarvel"),
                           tr("The file %1 is in a format that can only be read.\nUse Save As to save it as a "
                              "%2 file.")
                               .arg(m_database->fileName(), MotorFileFormats::writableFormatsText()));
        return;
    }
    if (refusesInstalledPlace(m_database->fileName()))
        return;
    // The stamp dates from the last load or save of this file. FileSaveAs does its own writing and
    // renews the stamp, so that case returns instead of going on to the save below.
    switch (askBeforeSavingOver(m_mainWindow, tr("Tarvel"), m_database->fileName(), m_fileStamp)) {
    case ChangedFileAnswer::Overwrite:
        break;
    case ChangedFileAnswer::SaveAs:
        FileSaveAs();
        return;
    case ChangedFileAnswer::Cancel:
        return;
    }
    // Only a warning: the save follows whatever was listed.
    if (m_database->isRaspFile())
        warnRaspLimits();
    // When the save fails, stamp and saved copy stay old, and askSaveChanges turns that into
    // Cancel.
    if (m_database->save()) {
        m_fileStamp = QzanFileStamp::of(m_database->fileName(), kMaxMotorFileBytes);
        takeSavedCopy();
        updateControlStates();
    } else {
        prompts()->message(m_mainWindow, QzanPromptService::Critical, tr("Tarvel"), m_database->lastError());
    }
}

// True means that the save must stop and that the user has been told, with one refusal on each
// line.
bool TarvelController::refusesTypedTexts()
{
    const QStringList refusals = textRefusals(m_binders);
    if (refusals.isEmpty())
        return false;
    prompts()->message(m_mainWindow, QzanPromptService::Warning, tr("Tarvel"),
                       tr("The file was not saved:\n%1").arg(refusals.join(QLatin1Char('\n'))));
    return true;
}

void TarvelController::FileSaveAs()
{
    if (!m_database)
        return;
    // The open file's folder, else the last folder used, else the user's documents (never the
    // installed motors' folder); with the file's name.
    const QString current = m_database->fileName();
    QString start;
    for (const QString &folder : {folderOf(current), m_lastSaveAsFolder, m_lastOpenFolder,
                                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}) {
        // The first folder that passes wins, because start is no longer empty afterwards. An
        // unnamed document gives an empty first entry, which is no folder and is passed over.
        if (start.isEmpty() && QFileInfo(folder).isDir() && !TarvelPaths::isInstalledMotorPlace(folder, m_installRootPath))
            start = folder;
    }
    // With "C:/motors/a.eng" open and its folder accepted, "/" and "a.eng" are added to
    // "C:/motors".
    if (!current.isEmpty())
        start += QLatin1Char('/') + current.mid(current.lastIndexOf(QLatin1Char('/')) + 1);
    QString filter;
    QString name =
        prompts()->saveFileNameAndFilter(m_mainWindow, tr("Save the engine file"), start, MotorFileFormats::saveFilters(), filter);
    if (name.isEmpty())
        return;

    // A typed extension of a format that can be written chooses the format; otherwise the filter's
    // extension is added, in place of the read-only one.
    const MotorFileFormat *typed = MotorFileFormats::ofFileName(name);
    const MotorFileFormat *chosen = MotorFileFormats::ofSaveFilter(filter);
    // A writable typed extension is left alone. A name without a known extension gets the filter's
    // one added, and a read-only extension is cut off first so that the name does not end in two.
    if (chosen && !(typed && typed->writable)) {
        if (typed)
            name.chop(int(qstrlen(typed->extension)));
        name += QLatin1String(chosen->extension);
    }

    // Done only after a name was chosen, so cancelling the file dialog stores nothing.
    storeEngineEdits();
    if (refusesTypedTexts() || refusesInstalledPlace(name))
        return;
    // The formats are compared by address, which relies on both lookups giving the same object for
    // one format.
    if (MotorFileFormats::ofFileName(name) == &MotorFileFormats::of(MotorFileFormat::Rasp))
        warnRaspLimits();
    // Only Yes goes on. No is the preselected button, and No and Cancel both end the command
    // without saving.
    if (QFile::exists(name)
        && prompts()->question(m_mainWindow, tr("Tarvel Save As"),
                               tr("The file: %1.\nAlready exisits, do you want to replace it ?").arg(name),
                               QzanPromptService::Yes | QzanPromptService::No | QzanPromptService::Cancel,
                               QzanPromptService::No)
               != QzanPromptService::Yes)
        return;

    // The save writes under the collection's own name, so the new name is set first. If the save
    // fails the old one comes back, and a later FileSave still aims at the former file.
    const QString oldName = m_database->fileName();
    m_database->setFileName(name);
    if (!m_database->save()) {
        prompts()->message(m_mainWindow, QzanPromptService::Warning, tr("Tarvel"), m_database->lastError());
        m_database->setFileName(oldName);
        return;
    }
    // The stamp must now describe the new file, as the next FileSave compares against it.
    m_fileStamp = QzanFileStamp::of(name, kMaxMotorFileBytes);
    takeSavedCopy();
    updateControlStates();
    updateWindowTitle();
    if (name.contains(QLatin1Char('/'))) {
        m_lastSaveAsFolder = folderOf(name);
        if (m_settings)
            m_settings->setString(QStringLiteral("UI"), QStringLiteral("LastFileSaveAsPath"), m_lastSaveAsFolder);
    }
}

// Tells the user why when it refuses, so callers only have to return.
bool TarvelController::refusesInstalledPlace(const QString &path)
{
    if (!TarvelPaths::isInstalledMotorPlace(path, m_installRootPath))
        return false;
    prompts()->message(m_mainWindow, QzanPromptService::Warning, tr("Tarvel"),
                       tr("%1 lies among the motor files installed with Orvex, which stay as they are.\nSave "
                          "into a folder of your own (File > Save As).")
                           .arg(path));
    return true;
}

// Collects the losses of all motors into one message and shows nothing when there are none. It
// only informs; the callers save afterwards in any case.
void TarvelController::warnRaspLimits()
{
    // What a RASP file loses, in the order the warning lists it.
    static const struct
    {
        // A bit that raspLosses may set. The texts are only marked for translation here and
        // translated when the list is built.
        int loss;
        const char *item;
    } kLostFeatures[] = {
        {CEngineDatabase::OwnMassCurve, QT_TRANSLATE_NOOP("TarvelController", "Custom mass burn curves.")},
        {CEngineDatabase::OwnCgCurve, QT_TRANSLATE_NOOP("TarvelController", "Custom CG curves.")},
        {CEngineDatabase::NozzleDiameters,
         QT_TRANSLATE_NOOP("TarvelController", "Nozzle throat diameter or nozzle exit diameter specified.")},
        {CEngineDatabase::MotorType, QT_TRANSLATE_NOOP("TarvelController", "Engine type other than \"Unspecified\"")},
        {CEngineDatabase::ManufacturerBlanks,
         QT_TRANSLATE_NOOP("TarvelController", "Manufacturer names holding \"_\" or a tab (read back as a blank).")},
        {CEngineDatabase::NoManufacturer,
         QT_TRANSLATE_NOOP("TarvelController", "An empty manufacturer name (written as \"MFG?\").")},
        {CEngineDatabase::NoCode, QT_TRANSLATE_NOOP("TarvelController", "An empty engine code (written as \"X?\").")},
        {CEngineDatabase::CommentLines,
         QT_TRANSLATE_NOOP("TarvelController", "Blanks at the ends of comment lines and empty lines before the "
                                               "first.")},
        {CEngineDatabase::NoDelays, QT_TRANSLATE_NOOP("TarvelController", "No ejection delays (written as the delay 0).")},
    };
    const int total = m_database->engineCount();
    int count = 0;
    int losses = 0;
    // The count takes each motor once however much it loses, while the bits are merged. Of three
    // motors, one losing its mass curve, one its CG curve and one nothing, the message says 2 out
    // of 3 and lists both features once.
    for (const CEngine *engine : m_database->engines()) {
        const int lost = CEngineDatabase::raspLosses(*engine);
        count += lost != 0 ? 1 : 0;
        losses |= lost;
    }
    if (count == 0)
        return;
    const QString first = count < total
                              ? tr("<p>%1 out of %2 engines in this file contain data that is not supported by the "
                                   "RASP/wRASP file format.")
                                    .arg(count)
                                    .arg(total)
                              : tr("<p>All of the engines in this file contain data that is not supported by the "
                                   "RASP/wRASP file format.");
    QString items;
    for (const auto &feature : kLostFeatures) {
        if (losses & feature.loss)
            items += QStringLiteral("<li>%1</li>").arg(tr(feature.item));
    }
    const QString rest = tr(" The following features cannot be saved in this format:<br><ul>%1</ul><br><br>If you "
                            "wish to retain this data you need to save this engine data file in the Orvex (.oxe) "
                            "format.</p>")
                             .arg(items);
    prompts()->document(m_mainWindow, QzanPromptService::Warning, tr("Tarvel"), first + rest);
}
