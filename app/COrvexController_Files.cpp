// COrvexController: the design file commands, the design description and the exit command.

#include "app/COrvexController.h"
#include "app/COrvexController_Shared.h"

#include "app/ResolvedPaths.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexPaths.h"
#include "appstate/OrvexRefresh.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartDefaults.h"
#include "foundation/MessageText.h"
#include "foundation/OwnTemporaryFiles.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanPlatformServices.h"
#include "foundation/QzanPromptService.h"
#include "foundation/RecentList.h"
#include "foundation/SaveFileName.h"
#include "foundation/TextDecoding.h"
#include "foundation/widgets/RecentFilesMenu.h"
#include "mainwindow/CRocketDescriptionDialog.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/COrvexDoc.h"
#include "model/DesignBounds.h"
#include "results/CSimulationTable.h"
#include "simulation/CSimulation.h"
#include "simulation/DesignChecks.h"
#include "simulation/LaunchConditionRanges.h"
#include "view3d/RktRender3D.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// Takes a design through its life as a file: started empty, read, described, saved and left at
// exit. Opening runs from fileRead, which may put the name aside, to openDesign, which asks about
// changes, reads, refreshes the views and then warns of odd values. Saving runs through canSave
// and the choice of a file to saveDesign. Both paths end by setting the file name, the file's
// stamp and m_savedState, the copy that hasUnsavedChanges compares with. These three describe the
// same file and have to change together.
const QString kUiSection = QStringLiteral("UI");
const QString kLastOpenFolderKey = QStringLiteral("LastFileOpenPath");
const QString kLastSaveAsFolderKey = QStringLiteral("LastFileSaveAsPath");
const QString kWindowGeometryName = QStringLiteral("MainForm");
const QString kDesignSuffix = QStringLiteral(".rkt");

// The tests a recovery event of an older file gets when its first test is still the cleared one.
struct EventTestCompletion
{
    uint32_t type;
    uint32_t first;
    uint32_t second;         // 0: the second test stays as it is
    uint32_t secondCondition;
    bool secondOnTime;       // the second test's value: DeplyTime, else DeployAltitude
};

// Looked up by event type; a type without a row gets the separation test. Example: a
// TimeAfterApogee event with a deplyTime of 2 gets Apogee as its first test, and
// TimeAfterPreviousTest, Greater, 2 as its second.
const EventTestCompletion kEventTestCompletions[] = {
    {EventType::AtSeparation, EventTest::Separation, 0, EventCondition::None, false},
    {EventType::AtTime, EventTest::Time, 0, EventCondition::None, false},
    {EventType::TimeAfterApogee, EventTest::Apogee, EventTest::TimeAfterPreviousTest, EventCondition::Greater, true},
    {EventType::AtApogee, EventTest::Apogee, 0, EventCondition::None, false},
    {EventType::AltitudeAfterApogee, EventTest::Apogee, EventTest::Altitude, EventCondition::Less, false},
};

// Completes one event; true when it was changed.
bool completeEventTests(CSimulationEvent &event)
{
    // A first test other than DeployNow means that the event brought its own tests, and these are
    // kept.
    if (event.type() == EventType::None || event.testType(0) != EventTest::DeployNow)
        return false;
    const auto row = std::find_if(std::begin(kEventTestCompletions), std::end(kEventTestCompletions),
                                  [&](const EventTestCompletion &entry) { return entry.type == event.type(); });
    if (row == std::end(kEventTestCompletions)) {
        event.setTestType(0, EventTest::Separation);
        return true;
    }
    event.setTestType(0, row->first);
    // The table holds a condition and a value source for the second test only, so the one first
    // test that needs them is filled in here. An AtTime event with a deplyTime of 5 becomes Time,
    // Greater, 5.
    if (row->first == EventTest::Time) {
        event.setTestCondition(0, EventCondition::Greater);
        event.setTestValueTime(0, event.deplyTime());
    }
    // 0 works as the marker only while no row needs a second test whose constant is 0.
    if (row->second) {
        event.setTestType(1, row->second);
        event.setTestCondition(1, row->secondCondition);
        if (row->secondOnTime)
            event.setTestValueTime(1, event.deplyTime());
        else
            event.setTestValueAltitude(1, event.deployAltitude());
    }
    return true;
}

// Recovery events read without a deployment test get the test of their type; the staging events of
// a simulation whose events were completed get the separation test when they have none either.
void completeRecoveryTests(COrvexDoc &document)
{
    const int stageCount = document.rocket().stageCount();
    for (CDesignSimulation *item : document.simulations()) {
        // The document lists simulations by their base type; an entry that is no CSimulation has
        // no events to complete and is passed over.
        auto *simulation = dynamic_cast<CSimulation *>(item);
        if (!simulation)
            continue;
        bool changed = false;
        // The call stands left of the ||, so it runs for every event. The other way round, the
        // first changed event would keep the rest from being completed.
        for (CSimulationEvent *event : simulation->simulationEvents())
            changed = completeEventTests(*event) || changed;
        // Without a completed event the staging tests stay as stored, even where they are
        // DeployNow.
        if (!changed)
            continue;
        // With two stages only booster2Staging is looked at, with three stages booster1Staging as
        // well; a single stage has no staging to complete.
        if (stageCount >= 2 && simulation->booster2Staging().testType(0) == EventTest::DeployNow)
            simulation->booster2Staging().setTestType(0, EventTest::Separation);
        if (stageCount >= 3 && simulation->booster1Staging().testType(0) == EventTest::DeployNow)
            simulation->booster1Staging().setTestType(0, EventTest::Separation);
    }
}

// Looks at the parts of the three stages only. Simulations do not count here, so callers that care
// about them check them as well.
bool isEmptyDesign(CRocket &rocket)
{
    for (int stage = 0; stage < 3; ++stage) {
        if (!rocket.stagePartsByIndex(stage).isEmpty())
            return false;
    }
    return true;
}

// The part before the last slash, without the slash: "designs/a.rkt" gives "designs". Both "a.rkt"
// and "/a.rkt" give an empty text. Qt file names use the forward slash on every platform.
QString folderOf(const QString &fileName)
{
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : fileName.left(slash);
}

// Without a settings object the value is dropped silently; the folder is then remembered for this
// run only, in the controller's member.
void storeUiSetting(const QString &key, const QString &value)
{
    if (theOrvexGlobal && theOrvexGlobal->settings())
        theOrvexGlobal->settings()->setString(kUiSection, key, value);
}

void addRecentDesign(const QString &fileName)
{
    if (theOrvexGlobal)
        addRecentItem(fileName, theOrvexGlobal->mruList, theOrvexGlobal->mruLimit);
}


} // namespace

// With a saved copy the two documents are compared; without one, as after fileNew, a design counts
// as changed once it holds a part or a simulation.
bool COrvexController::hasUnsavedChanges() const
{
    if (!m_document)
        return false;
    if (m_savedState) {
        // Viewing is no change (a camera move, another kind of view): the saved copy is compared
        // with what the views show.
        CRocket &saved = m_savedState->rocket();
        const CRocket &shown = m_document->rocket();
        // The saved copy is altered for the length of the comparison, although the method is
        // const. Its own three values are kept here and must be put back before returning.
        const QString savedCamera = saved.cameraState();
        const int32_t savedView = saved.viewType();
        const int32_t savedEditorView = saved.viewTypeEdit();
        saved.setCameraState(shown.cameraState());
        saved.setViewType(shown.viewType());
        saved.setViewTypeEdit(shown.viewTypeEdit());
        const bool changed = !m_document->isEqual(*m_savedState);
        saved.setCameraState(savedCamera);
        saved.setViewType(savedView);
        saved.setViewTypeEdit(savedEditorView);
        return changed;
    }
    return !isEmptyDesign(m_document->rocket()) || !m_document->simulations().isEmpty();
}

// m_savedState owns the clone, and the former copy is deleted. To be called only when the document
// matches its file.
void COrvexController::takeSavedState()
{
    m_savedState.reset(m_document->clone());
}

// Cancel is the one answer that must stop the caller. Yes means that nothing had to be saved or
// that the save succeeded, and No means that the changes may be lost.
int COrvexController::askToSaveChanges()
{
    if (!hasUnsavedChanges())
        return QzanPromptService::Yes;
    const QString text =
        m_designFileName.isEmpty()
            ? translated("You have made changes to the new design file. Do you want to save your changes?")
            : translated("You have made changes to the file %1. Do you want to save your changes?")
                  .arg(m_designFileName);
    const QzanPromptService::Button answer = QzanPromptService::current()->question(
        nullptr, translated("Orvex - Save changes?"), text,
        QzanPromptService::Yes | QzanPromptService::No | QzanPromptService::Cancel, QzanPromptService::Yes);
    // A save that fails, or that the user leaves, becomes Cancel, so the design is not replaced or
    // closed while its changes are unwritten.
    if (answer == QzanPromptService::Yes && !saveDesignWithDialog())
        return QzanPromptService::Cancel;
    return answer;
}

// Shows its own message on refusal, so callers just return. Both saveDesignWithDialog and
// saveDesignAs ask it before they choose a file.
bool COrvexController::canSave()
{
    if (!m_document)
        return false;
    // The file holds what the design pages show, or nothing is written.
    if (m_designController && m_designController->refusesUntakenEntries(translated("Orvex - The design is not saved")))
        return false;
    // A design without parts may still be saved when it has simulations or a file already, as when
    // all parts of an opened design were deleted.
    if (!isEmptyDesign(m_document->rocket()) || !m_document->simulations().isEmpty() || !m_designFileName.isEmpty())
        return true;
    QzanPromptService::current()->message(m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
                                          translated("You cannot save an empty design file."));
    return false;
}

void COrvexController::fileNew()
{
    if (refuseWhileBusy() || askToSaveChanges() == QzanPromptService::Cancel)
        return;
    // The editor has to close before the reset, which replaces the design it works on.
    closeEditorOfDesign();
    m_document->resetToDefaults();
    m_designFileName.clear();
    m_designFileStamp = QzanFileStamp();
    m_document->rocket().setFileName(QString());
    updateMainform();
    // A new design has no file to compare with; hasUnsavedChanges then falls back to asking
    // whether the design is empty.
    m_savedState.reset();
    m_lastFileResult = 0;
    designReplaced(OX::Refresh_NewDesign);
}

void COrvexController::closeEditorOfDesign()
{
    if (m_designController)
        m_designController->closeEditorOfGoingDesign();
}

// The mask tells the listeners of refresh whether the design is new or was read. The design pages'
// bound values follow after the signal.
void COrvexController::designReplaced(int mask)
{
    emit refresh(mask);
    if (m_designController) {
        m_designController->refreshBoundValues();
        m_designController->refreshStageCountFeedback();
    }
}

// Tries the folder of the open design, then the last folder opened from if it still exists, then
// the designs folder, and at last the system's documents folder.
QString COrvexController::dialogStartFolder() const
{
    if (m_designFileName.contains(QLatin1Char('/')))
        return folderOf(m_designFileName);
    if (QFileInfo(m_openFolder).isDir())
        return m_openFolder;
    // The user's designs, where the first start put the examples.
    const QString designs = resolvedDataPath(QStringLiteral("./") + OrvexFolder::Designs);
    if (QFileInfo(designs).isDir())
        return designs;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void COrvexController::fileOpen()
{
    if (refuseWhileBusy())
        return;
    const QString fileName =
        QzanPromptService::current()->openFileName(m_mainWindow.get(), translated("Select a design file to open."),
                                                   dialogStartFolder(), translated("Orvex designs(*.rkt *.RKT)"));
    qDebug() << "opening file";
    // An empty name may be passed on: openDesign reads nothing for it.
    fileRead(fileName);
}

// Returns the code of openFile, where 0 is success. Recovery events are completed only after a
// successful read, so later steps see events that have their tests.
int COrvexController::readDesign(const QString &fileName, QString &errorText)
{
    const int result = m_document->openFile(fileName, errorText);
    if (result != 0)
        return result;
    completeRecoveryTests(*m_document);
    return 0;
}

void COrvexController::fileRead(QString filename)
{
    // A drop or a file-open event during the start-up or a read waits: the design is then read after the
    // motor data, and nothing cuts into its reading.
    if (!filename.isEmpty() && requestsWait()) {
        // One name is kept; a later request that has to wait replaces it.
        m_waitingDesign = filename;
        return;
    }
    openDesign(filename);
}

void COrvexController::openDesign(const QString &filename)
{
    // Lives until the function returns, so the step covers the question before the reading and the
    // warnings after it.
    const Step reading(*this);
    int result = 0;
    // The order matters: the question about unsaved changes comes last, so the user is not asked
    // when there is no name or the program is busy.
    if (!filename.isEmpty() && !refuseWhileBusy() && askToSaveChanges() != QzanPromptService::Cancel) {
        QString errorText;
        // The file is read into the same document object, so an editor must not stay open on the
        // parts that go.
        closeEditorOfDesign();
        result = readDesign(filename, errorText);
        if (result != 0) {
            // The two-argument arg fills the lowest place marks first, so the name goes to %2 and
            // the reason to %3. It does so in one pass: a %3 inside the file name stays as it is.
            QzanPromptService::current()->message(nullptr, QzanPromptService::Critical, translated("Orvex"),
                                                  translated("Cannot read the file:\n%2\n%3").arg(filename, errorText));
            // A file that cannot be read is no longer offered in the recent files.
            if (theOrvexGlobal)
                removeRecentItem(filename, theOrvexGlobal->mruList);
        } else {
            // What a stopped program of ours left beside the file goes, as the next save would take it.
            OwnTemporaryFiles::removeStaleBeside(filename);
            m_designFileName = filename;
            // Taken right after the read and compared at the next save, so that a change made to
            // the file in between can be noticed.
            m_designFileStamp = QzanFileStamp::of(filename, DesignBounds::MostFileBytes);
            addRecentDesign(filename);
            // A bare file name holds no folder to remember.
            if (filename.contains(QLatin1Char('/'))) {
                m_openFolder = folderOf(filename);
                storeUiSetting(kLastOpenFolderKey, m_openFolder);
            }
            updateMainform();
            loadLastLoadout();
            if (theOrvexGlobal) {
                // A distance measured on the former design means nothing on this one, so the text
                // goes back to its prefix and the measuring starts over.
                theOrvexGlobal->measureText = QString::fromLatin1(COrvexGlobal::MeasuredDistancePrefix);
                theOrvexGlobal->measureClickState = 0;
            }
            // Has to come before takeSavedState. Values recalculated after the copy would make a
            // design that was just opened count as changed.
            designReplaced(OX::Refresh_ReadDesign);
            // The state as read and recalculated is the saved state.
            takeSavedState();
            // The warnings come last, when the design is in place and shown; each one stays silent
            // when it has nothing to name.
            warnOfRefusedParts();
            warnOfBoundedCounts();
            warnOfRefusedLaunchConditions();
            warnOfEventsWithoutDevice();
            warnOfReplacedIdentities();
        }
    }
    // Also 0 when nothing was read, because the name was empty, the program was busy or the user
    // cancelled.
    m_lastFileResult = result;
}

namespace {

// A warning about the design just opened with what the text names (its %1); none when it names nothing.
void warnAboutOpenedDesign(QWidget *window, const char *text, const QString &named)
{
    if (!named.isEmpty())
        QzanPromptService::current()->message(window, QzanPromptService::Warning, translated("Orvex"),
                                              translated(text).arg(named));
}

// The simulations of which what tells something (a text that is not empty), each as "Simulation %1 "%2""
// followed by the text, joined by the separator. A design may hold many simulations: the first few
// are named.
QString namedSimulations(const QList<CSimulation *> &simulations, const std::function<QString(CSimulation &)> &what,
                         const QString &separator)
{
    // With five simulations to tell of, three are written out and the other two go to addUnnamed.
    constexpr int kNamedAtMost = 3;
    NamedList named(kNamedAtMost);
    // The number shown is the place in the whole list, not a count of those named: hits in the
    // second and fifth entries read Simulation 2 and Simulation 5.
    for (int i = 0; i < simulations.size(); ++i) {
        const QString text = what(*simulations[i]);
        if (text.isEmpty())
            continue;
        // The loop goes on past the limit, so that the ones left out are still counted.
        if (!named.namesNext()) {
            named.addUnnamed();
            continue;
        }
        // The detail text is joined on after both arg calls, so a percent mark in it is not taken
        // for a place mark.
        named.add(translated("Simulation %1 \"%2\"").arg(i + 1).arg(quotedText(simulations[i]->simulationName())) + text);
    }
    return named.text(separator);
}

} // namespace

void COrvexController::warnOfRefusedParts()
{
    warnAboutOpenedDesign(m_mainWindow.get(),
                          "Parts of this design hold values that their editors refuse. The design is open, but a "
                          "simulation can be run only when they are mended:\n\n%1",
                          refusedPartsText(m_document->rocket()));
}

void COrvexController::warnOfBoundedCounts()
{
    warnAboutOpenedDesign(m_mainWindow.get(),
                          "Parts of this design held more than a part can, and were given the most it can as the "
                          "design was read. Check them before you save the design:\n\n%1",
                          boundedCountsText(m_document->rocket()));
}

void COrvexController::warnOfRefusedLaunchConditions()
{
    // An empty text must stay empty, since namedSimulations leaves out a simulation by that. The
    // colon and line break are added only when there is a refusal to show.
    const auto values = [](CSimulation &simulation) {
        const QString refused = launchConditionRefusalText(simulation.definition());
        return refused.isEmpty() ? refused : QStringLiteral(":\n") + refused;
    };
    warnAboutOpenedDesign(m_mainWindow.get(),
                          "Simulations of this design hold launch conditions outside their ranges. The design is "
                          "open, but they can be run only when the values are mended in their set-up:\n\n%1",
                          namedSimulations(designSimulations(), values, QStringLiteral("\n\n")));
}

void COrvexController::warnOfReplacedIdentities()
{
    // Empty means that the simulation has no refused identity, and it is then left out. A refused
    // abc is shown as : "abc" behind the simulation's name.
    const auto stored = [](CSimulation &simulation) {
        const QString refused = simulation.refusedGuid();
        // Quoted, so that a blank before or after it shows.
        return refused.isEmpty() ? refused : QStringLiteral(": \"%1\"").arg(quotedText(refused));
    };
    warnAboutOpenedDesign(m_mainWindow.get(),
                          "Simulations of this design stored an identity that is no GUID; each was given a new one, "
                          "which names its output files:\n\n%1",
                          namedSimulations(designSimulations(), stored, QStringLiteral("\n")));
}

void COrvexController::warnOfEventsWithoutDevice()
{
    warnAboutOpenedDesign(m_mainWindow.get(),
                          "Recovery events of this design name no recovery device of it: their part was deleted, or "
                          "is no parachute or streamer. They deploy nothing; a run leaves them out:\n\n%1",
                          eventsWithoutDeviceText(*m_document));
}

void COrvexController::dropEventsOfDeletedParts()
{
    dropEventsWithoutDevice(*m_document);
}

// The common end of all saves. It asks nothing and checks nothing, so callers must have passed
// canSave and settled the file name first.
bool COrvexController::saveDesign(const QString &fileName)
{
    QString errorText;
    const int result = m_document->saveFile(fileName, errorText);
    m_lastFileResult = result;
    // A failed save leaves the name, the stamp and the saved copy as they were, so the changes
    // still count as unsaved.
    if (result != 0) {
        QzanPromptService::current()->message(nullptr, QzanPromptService::Critical, translated("Orvex"),
                                              translated("Cannot save the file: \n%2\n%3").arg(fileName, errorText));
        return false;
    }
    m_designFileName = fileName;
    // Must be taken after the write; an older stamp would make our own save look like a change
    // from outside.
    m_designFileStamp = QzanFileStamp::of(fileName, DesignBounds::MostFileBytes);
    takeSavedState();
    updateMainform();
    addRecentDesign(fileName);
    return true;
}

// Returns true only when the file was written, which askToSaveChanges relies on.
bool COrvexController::saveDesignWithDialog()
{
    if (!canSave())
        return false;
    if (m_designFileName.isEmpty())
        return saveDesignAs();
    // The stamp from the last read or save lets this question tell whether the file on disk is
    // still the one we know.
    switch (askBeforeSavingOver(m_mainWindow.get(), translated("Orvex"), m_designFileName, m_designFileStamp)) {
    case ChangedFileAnswer::Overwrite:
        return saveDesign(m_designFileName);
    case ChangedFileAnswer::SaveAs:
        return saveDesignAs();
    case ChangedFileAnswer::Cancel:
        break;
    }
    return false;
}

bool COrvexController::saveDesignAs()
{
    // Checked here too, because fileSaveAs comes straight to this method.
    if (!canSave())
        return false;
    // A design with a file starts the dialog at that file, name included; the other two choices
    // are folders only.
    const QString start = !m_designFileName.isEmpty()             ? m_designFileName
                          : QFileInfo(m_saveAsFolder).isDir() ? m_saveAsFolder
                                                               : dialogStartFolder();
    QString filter;
    const QString fileName = chooseSaveFileName(
        m_mainWindow.get(),
        {translated("Save the orvex design file"), start, translated("Orvex design (*.rkt)"), translated("Orvex")},
        filter,
        [](const QString &answer, const QString &) {
            // The capitals of the suffix do not matter: "a" becomes "a.rkt", "a.RKT" stays, and
            // "a.txt" becomes "a.txt.rkt".
            return answer.endsWith(kDesignSuffix, Qt::CaseInsensitive) ? answer : answer + kDesignSuffix;
        },
        ReplaceQuestion::WhenExists);
    // Without a name nothing is written and the remembered folder stays.
    if (fileName.isEmpty())
        return false;
    // The folder is remembered before the write, so it is kept even when the save fails.
    if (fileName.contains(QLatin1Char('/'))) {
        m_saveAsFolder = folderOf(fileName);
        storeUiSetting(kLastSaveAsFolderKey, m_saveAsFolder);
    }
    return saveDesign(fileName);
}

void COrvexController::fileSave()
{
    saveDesignWithDialog();
}

void COrvexController::fileSaveAs()
{
    saveDesignAs();
}

void COrvexController::fileOpenRecent(QAction *action)
{
    // An entry without a file name in its data opens nothing.
    if (action && !action->data().toString().isEmpty())
        fileRead(action->data().toString());
}

void COrvexController::setupRecentFilesMenu()
{
    if (m_mainWindow && theOrvexGlobal)
        fillRecentMenu(m_mainWindow->fileOpenRecentMenu, theOrvexGlobal->mruList);
}

void COrvexController::fileDropOpen(QString filename)
{
    // Goes through fileRead, so a drop during another step waits like any other request.
    fileRead(filename);
}

// Needs the window and its tables alive and the settings object still open, so fileExit calls it
// before it closes the settings file.
void COrvexController::writeWindowSettings()
{
    QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
    if (!settings || !m_mainWindow)
        return;
    for (CSimulationTable *table : {m_mainWindow->simulation_list, m_mainWindow->recommended_motors_list})
        table->saveSettings(settings);
    settings->setWindowGeometry(kWindowGeometryName, m_mainWindow->pos(), m_mainWindow->size());
}

// May be called again after it put the exit off or the user cancelled: up to the answer about
// changes it sets only flags. After that answer the exit goes through, and failed writes only
// warn.
void COrvexController::fileExit()
{
    m_exitQueued = false;
    // A close that comes while a step runs (from a local event loop of a question, a refresh or a run)
    // waits for its end, so that its answers are kept and the event loop that ends is the program's.
    if (requestsWait() || isBusy()) {
        // Only noted here; the exit has to be asked for again once the step has ended.
        m_exitWaiting = true;
        return;
    }
    m_exitWaiting = false;
    // Cancel leaves the program as it was, before settings are written or views are taken down.
    if (askToSaveChanges() == QzanPromptService::Cancel)
        return;
    writeWindowSettings();
    if (theOrvexGlobal) {
        // The values go into the settings object first, then closing it writes the file; in the
        // other order they would miss the file.
        theOrvexGlobal->writeSettings();
        // A failed write keeps the settings object, with the reason.
        if (!theOrvexGlobal->closeSettingsFile())
            QzanPromptService::current()->message(
                m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
                translated("The settings could not be written to the file:\n%1\n%2")
                    .arg(theOrvexGlobal->settingsPath(), theOrvexGlobal->settings()->errorString()));
    }
    if (m_designController) {
        CRocketPartDefaults *defaults = m_designController->partDefaults();
        // The component defaults have a file of their own, so they are saved and reported apart
        // from the settings.
        if (defaults && !defaults->saveSettings())
            QzanPromptService::current()->message(
                m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
                translated("The component defaults could not be written to the file:\n%1\n%2")
                    .arg(defaults->filePath(), defaults->file() ? defaults->file()->errorString() : QString()));
        m_designController->deleteBoundValues();
    }
    // The 3-D view goes before the windows it renders into.
    m_view3D.reset();
    QzanPlatformServices::current()->exitEventLoop(0);
}

void COrvexController::fileDescription()
{
    CRocket *current = rocket();
    if (!current)
        return;
    // The dialog works on copies of the three texts; the rocket changes only after it is accepted.
    CRocketDescriptionDialog dialog(m_mainWindow.get());
    // The design's texts are shown as written, never taken for markup.
    dialog.rocket_Comments_edit->setPlainText(current->comments());
    dialog.rocket_Designer_edit->setPlainText(current->designer());
    dialog.rocket_revisions_edit->setPlainText(current->revisions());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Read back as plain text, the same form in which the texts were shown, so an unchanged text
    // gains no markup.
    current->setComments(dialog.rocket_Comments_edit->toPlainText());
    current->setDesigner(dialog.rocket_Designer_edit->toPlainText());
    current->setRevisions(dialog.rocket_revisions_edit->toPlainText());
}
