/*
 * Runs three tools on the open motor database: sorting it, giving its motors one manufacturer
 * name, and writing each motor to a file of its own. The tools take the edits still in the panes
 * into the database through storeEngineEdits() before they change or copy its motors. The split
 * runs from FileSplit(), which settles refusals and the folder, to writeSplitFiles(), which builds
 * each path from splitFolder(), splitFileName() and unusedName(). The split settings and the
 * remembered folders are members of the controller, so a folder chosen once serves the next split
 * too.
 */
#include "tarvel/TarvelController.h"

#include "foundation/ShownText.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/MotorFileFormats.h"
#include "tarvel/CEngineDatabaseSortController.h"
#include "tarvel/CFileSplitController.h"
#include "tarvel/CReplaceFilesController.h"
#include "tarvel/CReplaceMfgNameController.h"
#include "tarvel/MainScreen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSet>

// The file tools: sorting the motors, renaming their manufacturer, splitting the file.

namespace {

// A name part that cannot reach into another folder: "/" becomes "-".
QString fileNameSafe(const QString &text)
{
    // replace() works in place, so it is applied to a copy: "C6/5" gives "C6-5" and the argument
    // stays unchanged.
    return QString(text).replace(QLatin1Char('/'), QLatin1Char('-'));
}

// The name, or, when one run has given it already, the name numbered from 2 before its extension.
QString unusedName(const QString &name, const QSet<QString> &used)
{
    // The extension starts at the last dot; a name without a dot is all base and is numbered at
    // its end.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    QString unused = name;
    // With "C6.eng" and "C6 (2).eng" used, the result is "C6 (3).eng". Only names of this run are
    // compared; files already on disk are left to the overwrite question in writeSplitFiles().
    for (int number = 2; used.contains(unused); ++number)
        unused = QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(extension);
    return unused;
}

} // namespace

void TarvelController::SortDatabase()
{
    if (!m_database)
        return;
    // Edits still in the panes belong to the motor before it moves.
    storeEngineEdits();
    CEngineDatabaseSortController sorter;
    if (!sorter.exec(m_mainWindow, m_database.get()))
        return;
    // The keys are read from the database only after the dialog, which was given that database to
    // work on.
    m_database->sort(m_database->primarySortKey, m_database->secondarySortKey, m_database->sortAscending);
    // The rows are filled anew because a row number may now stand for another motor. For the same
    // reason the selection goes back to the first row, if there is one.
    fillEngineTable();
    if (m_database->engineCount() > 0)
        selectEngineRow(0);
    refreshPanes();
    updateControlStates();
}

void TarvelController::ReplaceManufacturerName()
{
    // With no database or a single motor the command ends without a message.
    if (!m_database || m_database->engineCount() < 2)
        return;
    CReplaceMfgNameController renamer;
    QString name;
    if (!renamer.exec(this, name))
        return;
    // A name of blanks counts as none. This is settled before storeEngineEdits(), so the refusal
    // leaves the database as it was.
    if (name.trimmed().isEmpty()) {
        QzanPromptService::current()->message(m_mainWindow, QzanPromptService::Information, tr("Tarvel"),
                                              tr("No manufacturer name was chosen, so no engine was renamed."));
        return;
    }
    storeEngineEdits();
    const int changed = m_database->replaceManufacturer(name);
    // The working motor gets the name as well, so that it agrees with the database before the
    // panes are refreshed.
    m_workingEngine->setManufacturer(name);
    refreshPanes();
    QzanPromptService::current()->message(m_mainWindow, QzanPromptService::Information, tr("Tarvel"),
                                          tr("Changed %1 manufacturer names\nto \"%2\"").arg(changed).arg(name));
}

// Joins prefix, first delimiter, manufacturer, second delimiter, code and extension, leaving out
// what is empty. With "my", "-", "TLW", "_" and "C6/5" the name is "my-TLW_C6-5" and the
// extension. Two motors can get the same name here; unusedName() tells them apart.
QString TarvelController::splitFileName(const QString &manufacturer, const QString &code) const
{
    QString name;
    if (!splitPrefix.isEmpty())
        name += splitPrefix;
    if (!splitDelimiter1.isEmpty())
        name += splitDelimiter1;
    // The second delimiter goes with the manufacturer: without the one the other is left out too.
    if (splitIncludeManufacturer) {
        name += fileNameSafe(manufacturer);
        if (!splitDelimiter2.isEmpty())
            name += splitDelimiter2;
    }
    if (!code.isEmpty())
        name += fileNameSafe(code);
    name += QLatin1String(MotorFileFormats::of(splitsToRasp() ? MotorFileFormat::Rasp : MotorFileFormat::Xml).extension);
    return name;
}

// Returns false when the split was refused or cancelled before writing began, otherwise what
// writeSplitFiles() returns.
bool TarvelController::FileSplit()
{
    // No database counts as no motors, so both cases get the message about an empty file.
    const int count = m_database ? m_database->engineCount() : 0;
    if (count < 2) {
        QzanPromptService::current()->message(
            m_mainWindow, QzanPromptService::Information, tr("Tarvel - File split"),
            count == 0 ? tr("You cannot split an empty engine data file.")
                       : tr("Splitting an engine data file that contains\nonly one engine is not allowed."));
        return false;
    }
    // The files hold the motors as the panes show them.
    storeEngineEdits();
    CFileSplitController splitter;
    if (!splitter.exec(m_mainWindow, this))
        return false;
    // Without a folder of the settings the files would go wherever the program was started.
    if (splitFolder().isEmpty()) {
        // The choice starts at the folder of the motor file. Kept in splitOutputPath, it is what
        // splitFolder() returns from here on; an empty answer ends the split.
        splitOutputPath = QzanPromptService::current()->existingDirectory(
            m_mainWindow, tr("Tarvel - File split: output path"), QFileInfo(m_database->fileName()).absolutePath());
        if (splitOutputPath.isEmpty())
            return false;
    }
    // Checked only now, when the dialog and the folder choice can no longer change the place.
    if (refusesInstalledPlace(splitFolder()))
        return false;
    // The loss of what RASP files cannot hold is told once, before any file is written.
    if (splitsToRasp())
        warnRaspLimits();
    return writeSplitFiles();
}

QString TarvelController::splitFolder() const
{
    // The folder set for splitting goes before the one last saved to, and that before the one last
    // opened from. The result is empty when none is known, in which case FileSplit() asks.
    return !splitOutputPath.isEmpty() ? splitOutputPath : !m_lastSaveAsFolder.isEmpty() ? m_lastSaveAsFolder
                                                                                          : m_lastOpenFolder;
}

// Writes one file per motor until all are done, the user stops, or a failed save is not passed
// over. Needs a database and a folder, both of which FileSplit() has made sure of.
bool TarvelController::writeSplitFiles()
{
    enum class Outcome { Complete, UserStop, Errors };
    const int count = m_database->engineCount();
    QProgressDialog progress(tr("Writing files..."), tr("Abort write"), 0, count, m_mainWindow);
    progress.setWindowModality(Qt::WindowModal);
    // Shows the dialog at once; by default QProgressDialog waits to see whether the work takes
    // long.
    progress.setMinimumDuration(0);
    const QString folder = splitFolder();
    QSet<QString> names;
    // Each flag holds for the rest of this run only; the next split asks again.
    bool yesToAll = false;
    bool noToAll = false;
    int written = 0;
    Outcome outcome = Outcome::Complete;
    CReplaceFilesController question;
    for (int i = 0; i < count && outcome == Outcome::Complete; ++i) {
        progress.setValue(i);
        // Handles a waiting click on the abort button, so that wasCanceled() below sees it before
        // the next file is begun.
        QCoreApplication::processEvents();
        const CEngine &motor = *m_database->engines().at(i);
        const QString name = unusedName(splitFileName(motor.manufacturer(), motor.code()), names);
        // The name counts as used even if its file is then skipped, so the numbering does not
        // depend on the answers: the second "C6" is "C6 (2)" whether or not the first was written.
        names.insert(name);
        const QString path = QStringLiteral("%1/%2").arg(folder, name);
        progress.setLabelText(shownText(QStringLiteral("%1: %2").arg(tr("Writing"), name),
                                        TextKind::Written, ShownLength::Line));
        if (progress.wasCanceled()) {
            outcome = Outcome::UserStop;
            break;
        }
        bool write = true;
        if (QFileInfo::exists(path)) {
            if (yesToAll) {
                write = true;
            } else if (noToAll) {
                write = false;
            } else {
                // Yes and No decide for this file alone. An answer outside the four cases stops
                // the whole run.
                switch (question.exec(&progress, name)) {
                case QMessageBox::Yes:
                    break;
                case QMessageBox::YesToAll:
                    yesToAll = true;
                    break;
                case QMessageBox::No:
                    write = false;
                    break;
                case QMessageBox::NoToAll:
                    noToAll = true;
                    write = false;
                    break;
                default:
                    outcome = Outcome::UserStop;
                    write = false;
                    break;
                }
            }
        }
        if (!write)
            continue;
        // Each file is a small database of its own holding a copy of one motor, so the open
        // database is not changed by the split.
        CEngineDatabase file(path);
        file.addEngineCopy(motor);
        // When the user goes on after a failed save, the outcome stays Complete and the count
        // leaves that file out: five motors with one failure report 4 files written.
        if (file.save()) {
            ++written;
        } else if (QzanPromptService::current()->question(&progress, tr("Tarvel error"),
                                                          tr("%1\nDo you wish to continue ?").arg(file.lastError()),
                                                          QzanPromptService::Yes | QzanPromptService::No,
                                                          QzanPromptService::No)
                   != QzanPromptService::Yes) {
            outcome = Outcome::Errors;
        }
    }
    // Reaching the maximum makes QProgressDialog reset and hide itself, so that it is gone before
    // the report appears.
    progress.setValue(count);
    QString report;
    switch (outcome) {
    case Outcome::UserStop:
        report = tr("File split stopped at your request.\n%1 files out of %2 files saved.").arg(written).arg(count);
        break;
    case Outcome::Complete:
        report = tr("File split complete.\n%1 files written.").arg(written);
        break;
    case Outcome::Errors:
        report = tr("File split stopped due to errors.\n%1 files out of %2 files saved.").arg(written).arg(count);
        break;
    }
    QzanPromptService::current()->message(m_mainWindow, QzanPromptService::Information, tr("Tarvel file split"),
                                          report);
    // True after a stop or an error as well; the report has told the user how the run ended.
    return true;
}
