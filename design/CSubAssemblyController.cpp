/*
 * Edits a sub-assembly's file name, location and attached parts, and can put the parts back.
 * saveOriginalValues() clones the attached parts into m_openingParts; restoreOriginalValues()
 * compares the group with those clones and hands them over when it differs. m_locationMm remembers
 * a location from which locationChanged() measures how far the attached parts have to move.
 * Loading and saving ask for a path through a prompt, keep its folder in the settings and let the
 * sub-assembly do the file work under its disk file name.
 */
#include "design/CSubAssemblyController.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "components/CSubAssembly.h"
#include "design/IncomingParts.h"
#include "editors/CSubAssemblyEditor.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanPromptService.h"
#include "foundation/SaveFileName.h"
#include "foundation/widgets/UIEditValue.h"
#include "model/CRocket.h"
#include "model/DesignBounds.h"
#include "simulation/DesignChecks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr double kMaxLocationMm = 60 * 25.4;
constexpr int kTreeRefresh = 0x80;
const char *const kOpenPathKey = "SubAssemblyOpenPath";
const char *const kSavePathKey = "SubAssemblySavePath";

QString translated(const char *text)
{
    return QCoreApplication::translate("CSubAssemblyController", text);
}

// The program's settings, only when its settings file exists.
QzanConfigFile *existingSettings()
{
    // Callers must expect null: folderSetting() then returns an empty folder and rememberFolder()
    // stores nothing.
    return theOrvexGlobal && theOrvexGlobal->settingsFileExists() ? theOrvexGlobal->settings() : nullptr;
}

QString folderSetting(const char *key)
{
    QString folder;
    if (QzanConfigFile *settings = existingSettings())
        settings->getString(QStringLiteral("UI"), QLatin1String(key), QString(), folder);
    return folder;
}

// Remembers the chosen file's folder; a bare file name leaves it.
void rememberFolder(const char *key, const QString &path)
{
    // For "parts/fin.oxa" the slash is at 5 and "parts" is stored.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    QzanConfigFile *settings = existingSettings();
    if (slash >= 0 && settings)
        settings->setString(QStringLiteral("UI"), QLatin1String(key), path.left(slash));
}

void failed(const char *what, const QString &errorText)
{
    QzanPromptService::current()->message(nullptr, QzanPromptService::Warning, translated("Orvex - sub assembly"),
                                          QStringLiteral("%1\n%2").arg(translated(what), errorText));
}

bool sameParts(const CRocketPartList &a, const CRocketPartList &b)
{
    // Compared before the loop, which uses positions of a to index b. Two empty lists are the
    // same, and equal parts in another order are not.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!a[i]->isEqual(*b[i]))
            return false;
    }
    return true;
}

} // namespace

// The location is read at construction, so the first locationChanged() moves the parts only by
// what was changed since, not by the whole distance from 0.
CSubAssemblyController::CSubAssemblyController(CSubAssembly *subAssembly)
    : CComponentEditor(subAssembly, QStringLiteral("CSubAssembly"))
    , m_subAssembly(subAssembly)
    , m_locationMm(subAssembly ? subAssembly->xb() : 0)
{
    setHelpTopic("Design_SubAssembly");
}

CSubAssemblyController::~CSubAssemblyController()
{
    // Deletes the clones still owned here. After a hand-over in restoreOriginalValues() the list
    // is empty, so no attached part is deleted.
    forgetOpeningParts();
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CSubAssemblyController::buildDialog(QWidget *parent)
{
    m_form = new CSubAssemblyEditor(parent, "CSubAssembly", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    connect(m_form->saLoadFromFile, &QPushButton::clicked, this, &CSubAssemblyController::loadFileFromDisk);
    connect(m_form->saSaveToFile, &QPushButton::clicked, this, &CSubAssemblyController::saveFileToDisk);
    appendBinder(new UIEditValue(this, QStringLiteral("fname"), m_form->saFileNameEdit, element<QString>("DiskFileName")));
    const double lengthMm = parentLengthMm(true, kMaxLocationMm);
    if (mapValueWithUnits(QStringLiteral("sa"), QStringLiteral("Xb"), -lengthMm, lengthMm, false)) {
        // Stays null when the location could not be mapped, and hideLocation() then does nothing.
        m_locationBinder = binders().last();
        connect(m_locationBinder, &UIDataMapBase::valueChanged, this, &CSubAssemblyController::locationChanged);
    }
    if (m_subAssembly && !m_subAssembly->parentPart(false))
        hideLocation();
    handleRefresh(OX::Refresh_All);
    return true;
}

void CSubAssemblyController::hideLocation()
{
    if (!m_locationBinder)
        return;
    for (const char *name : {"saXbLabel", "saXbEdit", "saXbUnits", "saXbSlider", "compLocationModeCombo",
                             "saLocationNotes"}) {
        // A name the form does not have is passed over.
        if (auto *widget = find<QWidget>(name))
            widget->hide();
    }
}

void CSubAssemblyController::saveOriginalValues()
{
    CComponentEditor::saveOriginalValues();
    // Frees the clones of an earlier call before new ones are made.
    forgetOpeningParts();
    if (!m_subAssembly)
        return;
    // Clones rather than pointers, so neither an edit of the attached parts nor a load that
    // replaces them changes the opening state.
    for (const CRocketPart *part : m_subAssembly->attachedParts())
        m_openingParts.append(part->clone());
}

void CSubAssemblyController::restoreOriginalValues()
{
    CComponentEditor::restoreOriginalValues();
    // An equal group keeps its present parts, and the clones stay owned here. Only a group that
    // differs, as after a load, is replaced.
    if (!m_subAssembly || sameParts(m_subAssembly->attachedParts(), m_openingParts))
        return;
    const CRocketPartList parts = m_openingParts;
    // Emptied without deleting, because the clones pass to the sub-assembly and the destructor
    // must not delete them too. No opening state is left, so saveOriginalValues() has to run again
    // before another restore.
    m_openingParts.clear();
    m_subAssembly->setAttachedParts(parts);
    if (CRocket *rocket = m_subAssembly->rocket())
        rocket->updatePartList(parts, UpdateStep::AssignOwner);
    // The restored parts belong to the restored location. With the old value kept, the next
    // locationChanged() would shift them by a wrong distance.
    m_locationMm = m_subAssembly->xb();
    forceRefresh(kTreeRefresh);
}

void CSubAssemblyController::forgetOpeningParts()
{
    qDeleteAll(m_openingParts);
    m_openingParts.clear();
}

void CSubAssemblyController::loadFileFromDisk()
{
    if (!m_subAssembly)
        return;
    const QString path = QzanPromptService::current()->openFileName(
        m_form, translated("Open a sub assembly file."), folderSetting(kOpenPathKey),
        translated("Orvex subassembly (*.oxa *.OXA)"));
    if (path.isEmpty())
        return;
    rememberFolder(kOpenPathKey, path);
    // loadFromFile() takes no path and works from the disk file name, so the new name has to be
    // set first. The old one is kept to put back when the load fails or the parts are refused.
    const QString previousName = m_subAssembly->diskFileName();
    m_subAssembly->setDiskFileName(path);
    // The file's parts replace the sub-assembly's when they pass the checks of an open, within the
    // design file's bounds.
    const auto bounds = [this](const CRocketPartList &parts) {
        // A text refuses the parts and an empty one accepts them. The design's bounds are tested
        // only when this first check passes and there is a document.
        const QString refused = refusedIncomingPartsText(parts);
        if (!refused.isEmpty())
            return translated("Its parts are not taken.\n%1").arg(refused);
        const QString problem =
            document() ? DesignBounds::partsProblem(*document(), parts, m_subAssembly->attachedParts()) : QString();
        return problem.isEmpty() ? problem : translated("With its parts the design would hold %1.").arg(problem);
    };
    QString errorText;
    if (!m_subAssembly->loadFromFile(errorText, bounds)) {
        m_subAssembly->setDiskFileName(previousName);
        refuseIncomingParts(nullptr, translated("Orvex - sub assembly"), translated("Failed to read sub assembly."),
                            errorText);
        return;
    }
    forceRefresh(kTreeRefresh);
    loadValues();
    componentChanged();
}

void CSubAssemblyController::saveFileToDisk()
{
    if (!m_subAssembly)
        return;
    QString filter;
    const QString path = chooseSaveFileName(
        m_form,
        {translated("Save subassembly"), folderSetting(kSavePathKey), translated("Orvex subassembly (*.oxa)"),
         translated("Orvex - sub assembly")},
        filter,
        [](const QString &answer, const QString &) {
            // "booster" becomes "booster.oxa", while "booster.v2" already has a suffix and stays
            // as it is.
            return QFileInfo(answer).suffix().isEmpty() ? answer + QStringLiteral(".oxa") : answer;
        },
        ReplaceQuestion::WhenRenamed);
    if (path.isEmpty())
        return;
    rememberFolder(kSavePathKey, path);
    m_subAssembly->setDiskFileName(path);
    QString errorText;
    if (!m_subAssembly->saveToFile(errorText)) {
        failed("Failed to save sub assembly.", errorText);
        return;
    }
    loadValues();
}

void CSubAssemblyController::locationChanged()
{
    if (!m_subAssembly)
        return;
    // From 100 mm to 130 mm the parts move by 30. The new location is remembered before the move,
    // so the next change is measured from 130 and the 30 is not applied twice.
    const double deltaMm = m_subAssembly->xb() - m_locationMm;
    m_locationMm = m_subAssembly->xb();
    // With no part moved there is nothing further to announce.
    if (m_subAssembly->moveAttachedParts(deltaMm) > 0)
        componentChanged();
}
