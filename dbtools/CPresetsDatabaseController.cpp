/*
 * Lets the user load, save and delete named presets of a simulation definition, each stored as one
 * database record with the name in field 0 and the data as text in field 1. setPresetKind comes
 * first: it selects the file, the target and the kind, and the kind decides which part of the
 * target is turned into text or filled from it. Saving and removing hand the database a callback
 * that finds the record, so the search and the change apply to the same version of the file.
 */
#include "dbtools/CPresetsDatabaseController.h"

#include "appstate/COrvexGlobal.h"
#include "dbtools/COXDatabaseTable.h"
#include "dbtools/OXDatabaseSelectController.h"
#include "foundation/QzanPromptService.h"
#include "simulation/SimulationDefinition.h"

#include <QFileInfo>

#include <iterator>

namespace {

// Ties a database setting to its preset kind; kind must hold a value of the Kind enumeration, as
// setPresetKind casts it. The texts are only marked for translation here and translated on lookup.
struct PresetKindRow
{
    const char *settingKey;
    int kind;
    const char *title;
    const char *kindName;
};

// In the order the kinds are recognised.
const PresetKindRow kKinds[] = {
    {"LaunchSiteDatabase", 1, QT_TRANSLATE_NOOP("CPresetsDatabaseController", "Orvex launch site"),
     QT_TRANSLATE_NOOP("CPresetsDatabaseController", "Launch site")},
    {"WindDatabase", 2, QT_TRANSLATE_NOOP("CPresetsDatabaseController", "Orvex wind table"),
     QT_TRANSLATE_NOOP("CPresetsDatabaseController", "Wind table")},
    {"UncertaintyDatabase", 3, QT_TRANSLATE_NOOP("CPresetsDatabaseController", "Orvex uncertainty set"),
     QT_TRANSLATE_NOOP("CPresetsDatabaseController", "Uncertainty set")},
};

// Column titles written as the header when the presets file is first created.
const char kNameTitle[] = "Name";
const char kDataTitle[] = "Data";

} // namespace

CPresetsDatabaseController::CPresetsDatabaseController() = default;

CPresetsDatabaseController::~CPresetsDatabaseController() = default;

// The kind follows from the file, not from the setting text: the resolved path is compared with
// that of each row, and the first equal one wins. Without a match the kind stays NoKind, for which
// presetText gives an empty string and loadPresetText changes nothing.
void CPresetsDatabaseController::setPresetKind(QWidget *parent, const QString &settingText,
                                               SimulationDefinition *target)
{
    m_parent = parent;
    m_presetsDatabase.setParentWidget(parent);
    if (theOrvexGlobal)
        m_presetsDatabase.setFileName(theOrvexGlobal->dataFilePath(theOrvexGlobal->databaseName(settingText)));
    m_target = target;
    m_kind = NoKind;
    m_title.clear();
    m_kindName.clear();
    for (const PresetKindRow &row : kKinds) {
        if (!theOrvexGlobal
            || m_presetsDatabase.fileName()
                != theOrvexGlobal->dataFilePath(theOrvexGlobal->databaseName(QLatin1String(row.settingKey))))
            continue;
        m_kind = Kind(row.kind);
        m_title = tr(row.title);
        m_kindName = tr(row.kindName);
        break;
    }
}

QString CPresetsDatabaseController::presetText() const
{
    QString text;
    if (!m_target)
        return text;
    switch (m_kind) {
    case LaunchSiteKind:
        m_target->launchSiteToString(text);
        break;
    case WindKind:
        m_target->windTable.toString(text);
        break;
    case UncertaintyKind:
        m_target->uncertainties.toString(text);
        break;
    case NoKind:
        break;
    }
    return text;
}

void CPresetsDatabaseController::loadPresetText(const QString &text)
{
    if (!m_target)
        return;
    switch (m_kind) {
    case LaunchSiteKind:
        m_target->launchSiteFromString(text);
        break;
    case WindKind:
        m_target->windTable.fromString(text);
        break;
    case UncertaintyKind:
        m_target->uncertainties.fromString(text);
        break;
    case NoKind:
        break;
    }
}

bool CPresetsDatabaseController::openPresets()
{
    // Closing first makes the following search read the file as it is now, not as it was at an
    // earlier opening.
    m_presetsDatabase.close();
    return m_presetsDatabase.open(true);
}

QString CPresetsDatabaseController::storedName(int record)
{
    QString text;
    if (m_presetsDatabase.ReadRecord(record, true))
        m_presetsDatabase.fieldText(0, text);
    return text;
}

void CPresetsDatabaseController::choosePresetData()
{
    OXDatabaseSelectController select(m_parent);
    select.hideOption();
    select.dialog()->table->setPresetsDatabase(&m_presetsDatabase);
    select.dialog()->table->buildColumns();
    if (select.execDialog() != 1)
        return;
    // Emitted only once the dialog is accepted and before the name and target are overwritten, so
    // values taken over by a connected slot cannot replace the loaded preset.
    emit GUI_to_Value();
    // The selection counts data rows from 0 while record 0 is the header, so row 2 is record 3.
    const int record = select.selection() + 1;
    QString text;
    if (!m_presetsDatabase.ReadRecord(record, true))
        return;
    m_presetsDatabase.fieldText(0, m_name);
    m_presetsDatabase.fieldText(1, text);
    loadPresetText(text);
    emit newPresetsLoaded();
}

void CPresetsDatabaseController::savePresetData()
{
    emit GUI_to_Value();
    // The header has to be created before the preset's own fields are set, because both go through
    // the same two field values.
    if (!QFileInfo::exists(m_presetsDatabase.fileName())) {
        m_presetsDatabase.setFieldText(0, QLatin1String(kNameTitle));
        m_presetsDatabase.setFieldText(1, QLatin1String(kDataTitle));
        if (!m_presetsDatabase.create())
            return;
    }
    m_presetsDatabase.setFieldText(0, m_name);
    m_presetsDatabase.setFieldText(1, presetText());
    int record = -1;
    // The preset is looked up and written in one version of the file.
    const bool written = m_presetsDatabase.writeLocatedRecord([this, &record](bool overwrite, bool &replace) {
        // A match at record 0 is the header, so only records from 1 up count as an existing
        // preset. With overwrite set the question is skipped; returning -1 gives up the save.
        const int existing = openPresets() ? m_presetsDatabase.findRecord(0, m_name) : -1;
        replace = existing > 0;
        if (replace && !overwrite) {
            const QzanPromptService::Button answer = QzanPromptService::current()->question(
                m_parent, m_title, tr("Do you wish to replace the %1:\n\"%2\"").arg(m_kindName, m_name),
                QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::No);
            if (answer != QzanPromptService::Yes)
                return -1;
        }
        if (m_name.isEmpty()) {
            QzanPromptService::current()->message(
                m_parent, QzanPromptService::Information, m_title,
                tr("You must specify a %1 name in order to save the parameters.").arg(m_kindName));
            return -1;
        }
        // An existing preset keeps its place, so a match at record 4 is written to 4; a new one
        // goes to record 1, directly below the header.
        record = replace ? existing : 1;
        return record;
    });
    // The name is read back from the written record, so m_name holds the text as the database
    // returns it.
    if (written)
        m_name = storedName(record);
}

void CPresetsDatabaseController::removePresetData()
{
    emit GUI_to_Value();
    // Set inside the callback because a false result alone would not tell a missing preset from a
    // failed deletion; only the missing one gets the warning.
    bool found = false;
    const bool removed = m_presetsDatabase.deleteLocatedRecord([this, &found](bool, bool &) {
        const int record = openPresets() ? m_presetsDatabase.findRecord(0, m_name) : -1;
        found = record >= 0;
        return record;
    });
    if (!found) {
        QzanPromptService::current()->message(m_parent, QzanPromptService::Warning, tr("Orvex graph"),
                                              tr("The %1 named:\n\"%2\"\nis not in the database.")
                                                  .arg(m_kindName, m_name));
        return;
    }
    m_name.clear();
    if (removed)
        emit presetsRemoved();
}
