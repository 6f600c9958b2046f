/*
 * Moves motor data between the property panes and the open file. createBinders ties the fields to
 * elements of the single working motor or to controller variables. refreshPanes shows these
 * values, and storeEngineEdits reads them back, checks bounds, recomputes what depends on them and
 * copies the result into the current file entry. Adding and deleting change the database, refill
 * the table and load the motor that is then current into the same working motor. Code that reuses
 * that motor has to store wanted edits beforehand.
 */
#include "tarvel/TarvelController.h"

#include "foundation/UnitNames.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UITextEditValue.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "foundation/widgets/WholeText.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "tarvel/EngineDisplayUnits.h"
#include "tarvel/MainScreen.h"
#include "tarvel/ThrustDataDialog.h"

#include <QFileInfo>

#include <algorithm>

// The property panes of the working motor: binders, the manufacturer list, adding and deleting
// motors.

namespace {

// The words typed for a plugged motor.
const char *const kPluggedWords[] = {"Plugged", "None", "P", "N"};

// Indexed by type value less one: 1 is Unspecified and 4 is Hybrid, so the order is part of the
// data. The macro only marks the words for translation; createBinders passes them to tr.
const char *const kMotorTypes[] = {QT_TRANSLATE_NOOP("TarvelController", "Unspecified"),
                                   QT_TRANSLATE_NOOP("TarvelController", "Single use"),
                                   QT_TRANSLATE_NOOP("TarvelController", "Reloadable"),
                                   QT_TRANSLATE_NOOP("TarvelController", "Hybrid")};

// The makers of the vendor file an installation brings, for when that file cannot be read.
const char *const kBuiltInManufacturers[] = {
    QT_TRANSLATE_NOOP("TarvelController", "Tallowmere Propulsion"),
    QT_TRANSLATE_NOOP("TarvelController", "Emberhollow Rocket Works"),
    QT_TRANSLATE_NOOP("TarvelController", "Quillfeather Aerospace"),
};

// The cast is unchecked: T must be the type the motor stores for that element, or a binder would
// misread and overwrite its memory.
template <typename T>
T *elementOf(CEngine &engine, int element)
{
    return static_cast<T *>(engine.elementAddress(element));
}

} // namespace

QString TarvelController::delaysText(const CEngine &engine)
{
    return engine.delayTexts(QStringLiteral("P")).join(QLatin1Char(','));
}

// Takes whole numbers and the plugged words in any letter case, and drops other parts silently.
// The lists stay in step, one flag per delay: "5, p, x,,7" gives the delays 5, 0, 7 and the flags
// false, true, false. Bounds are left to refuseOwnNumbersOutOfBounds.
void TarvelController::setDelaysOfText(CEngine &engine, const QString &text)
{
    QVector<int32_t> delays;
    QVector<bool> pluggedDelays;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString word = part.trimmed();
        bool plugged = false;
        for (const char *name : kPluggedWords)
            plugged = plugged || word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        bool number = false;
        const int32_t delay = word.toInt(&number, 10);
        if (plugged || number) {
            delays.append(plugged ? 0 : delay);
            pluggedDelays.append(plugged);
        }
    }
    engine.setDelays(delays, pluggedDelays);
}

// The binders keep addresses inside *m_workingEngine. Another motor must therefore be loaded by
// filling this object, as selectCurrentEngine does, and not by giving the unique_ptr a new one,
// which would leave the binders pointing at freed memory.
void TarvelController::createBinders()
{
    MainScreen *w = m_mainWindow;
    CEngine &engine = *m_workingEngine;
    EngineDisplayUnits &units = *m_displayUnits;
    // Binders are children of the main window and die with it.
    const auto add = [this](UIDataMapBase *binder, const char *name) {
        binder->setObjectName(QLatin1String(name));
        m_binders.append(binder);
        return binder;
    };
    const auto withUnits = [&](const char *name, QWidget *label, QLineEdit *edit, QComboBox *box) {
        auto *binder = new UIValueWithUnits(w, QString());
        binder->setWidgets(label, edit, box, nullptr);
        add(binder, name);
        return binder;
    };

    add(new UITextEditValue(w, QString(), w->commentsEdit, elementOf<QString>(engine, CEngine::Comments)),
        "CommentText");
    auto *manufacturer = new UIComboBoxValue(w, QString(), w->engMfgCombo, elementOf<QString>(engine, CEngine::Mfg));
    add(manufacturer, "EngineMfg");
    fillManufacturerCombo(manufacturer);
    auto *type = new UIComboBoxValue(w, QString(), w->engTypeCombo, &m_engineTypeValue);
    add(type, "EngineType");
    for (int value = 1; value <= 4; ++value)
        type->addIntItem(tr(kMotorTypes[value - 1]), value);
    add(new UIEditValue(w, QString(), w->engCodeEdit, elementOf<QString>(engine, CEngine::Code)), "EngineCode");
    add(new UIEditValue(w, QString(), w->ejectionEdit, &m_delaysText), "EngineDelays");
    withUnits("EngingDiameter", w->diameterLabel, w->diameterEdit, w->diameterUnits)
        ->bindLength(elementOf<double>(engine, CEngine::Dia), 0, 4000, &units.unit(EngineDisplayUnits::Diameter));
    UIValueWithUnits *length = withUnits("EngineLength", w->lengthLabel, w->lengthEdit, w->lengthUnits);
    length->bindLength(elementOf<double>(engine, CEngine::Len), 0, 8000, &units.unit(EngineDisplayUnits::Length));
    connect(length, &UIDataMapBase::valueChanged, this, &TarvelController::autoCalcCGChanged);
    UIValueWithUnits *initialMass = withUnits("EngineInitWt", w->initWtLabel, w->initWtEdit, w->initWtUnits);
    initialMass->bindMass(elementOf<double>(engine, CEngine::InitWt), 0, 4000,
                          &units.unit(EngineDisplayUnits::InitMass));
    connect(initialMass, &UIDataMapBase::valueChanged, this, &TarvelController::motorMassChanged);
    UIValueWithUnits *propellantMass = withUnits("EnginePropWt", w->propWtLabel, w->propWtEdit, w->propWtUnits);
    propellantMass->bindMass(elementOf<double>(engine, CEngine::PropWt), 0, 9000,
                             &units.unit(EngineDisplayUnits::PropMass));
    connect(propellantMass, &UIDataMapBase::valueChanged, this, &TarvelController::motorMassChanged);
    withUnits("ThroatD", w->engThroatDiaLabel, w->engThroatDiaEdit, w->engThroatDiaUnits)
        ->bindLength(elementOf<double>(engine, CEngine::ThroatDia), 0, 8000,
                     &units.unit(EngineDisplayUnits::ThroatDia));
    withUnits("ExitD", w->engExitDiaLabel, w->engExitDiaEdit, w->engExitDiaUnits)
        ->bindLength(elementOf<double>(engine, CEngine::ExitDia), 0, 8000, &units.unit(EngineDisplayUnits::ExitDia));
    add(new UITextEditValue(w, QString(), w->commentsEdit, elementOf<QString>(engine, CEngine::Comments)),
        "EngineComments");
    withUnits("EngineAvgThrust", w->avgThrustLabel, w->avgThrustEdit, w->avgThrustUnits)
        ->bindForce(elementOf<double>(engine, CEngine::AvgThrust), 0, 4000,
                    &units.unit(EngineDisplayUnits::AvgThrust));
    withUnits("EnginePeakThrust", w->peakThrustLabel, w->peakThrustEdit, w->peakThrustUnits)
        ->bindForce(elementOf<double>(engine, CEngine::PeakThrust), 0, 4000,
                    &units.unit(EngineDisplayUnits::PeakThrust));
    UIValueWithUnits *impulse = withUnits("EngineTotalImulse", w->totImpulseLabel, w->totImpulseEdit,
                                          w->totalImpulseUnits);
    // An impulse is force times seconds, so it converts by the same factors as a force; only the
    // unit's name differs, by the suffix.
    impulse->bindForce(elementOf<double>(engine, CEngine::Itot), 0, 4000,
                       &units.unit(EngineDisplayUnits::TotalImpulse));
    impulse->setUnitSuffix(QStringLiteral("-S"));
    add(new UIEditValue(w, QString(), w->burnTimeEdit, elementOf<double>(engine, CEngine::BurnTime)),
        "EngineBurnTime");
    add(new UIEditValue(w, QString(), w->massFractionEdit, elementOf<double>(engine, CEngine::MassFrac)),
        "EngineMassFraction");
    add(new UIEditValue(w, QString(), w->ispEdit, elementOf<double>(engine, CEngine::Isp)), "EngineISP");
    m_autoMassBinder =
        new UICheckBoxValue(w, QString(), w->autoCalcMassCurve, elementOf<bool>(engine, CEngine::AutoCalcMass));
    add(m_autoMassBinder, "advAutoCalcMassCurve");
    connect(m_autoMassBinder, &UIDataMapBase::valueChanged, this, &TarvelController::autoCalcMassChanged);
    auto *massUnits = new UIComboBoxValue(w, QString(), w->massUnits, &m_massCurveUnit);
    add(massUnits, "massUnits");
    for (int unit = 0; unit < 4; ++unit) {
        QString name;
        massUnits->addIntItem(massUnitName(name, unit, true), unit);
    }
    connect(massUnits, &UIDataMapBase::valueChanged, this, &TarvelController::massCurveUnitsChanged);
    m_autoCgBinder =
        new UICheckBoxValue(w, QString(), w->autoCalcCGCurve, elementOf<bool>(engine, CEngine::AutoCalcCG));
    add(m_autoCgBinder, "advAutoCalcCGCurve");
    connect(m_autoCgBinder, &UIDataMapBase::valueChanged, this, &TarvelController::autoCalcCGChanged);
    auto *cgUnits = new UIComboBoxValue(w, QString(), w->cgUnits, &m_cgCurveUnit);
    add(cgUnits, "cgUnits");
    // Each item carries its unit's code, so this order is only the one on screen and m_cgCurveUnit
    // does not depend on it.
    for (int unit : {LengthUnit::Inch, LengthUnit::Millimeter, LengthUnit::Foot, LengthUnit::Centimeter}) {
        QString name;
        cgUnits->addIntItem(lengthUnitName(name, unit, true), unit);
    }
    connect(cgUnits, &UIDataMapBase::valueChanged, this, &TarvelController::cgCurveUnitsChanged);
}

// Falls back to the built-in names when the vendor file is absent, cannot be opened or has no
// record past number 0, which the loop passes over. A successful open is matched by a close on
// either way out.
void TarvelController::fillManufacturerCombo(UIComboBoxValue *binder)
{
    binder->clearItems();
    const QString path = m_vendorDatabase.fileName();
    const bool present = !path.isEmpty() && QFileInfo(path).isFile() && m_vendorDatabase.open(true);
    if (present && m_vendorDatabase.recordCount() > 1) {
        for (int n = 1; n < m_vendorDatabase.recordCount(); ++n) {
            QString name;
            QStringList codes;
            // A blank line of the file names no manufacturer.
            if (!m_vendorDatabase.vendorRecord(n, name, codes) || name.trimmed().isEmpty())
                continue;
            binder->addStringItem(name.trimmed(), name.trimmed());
            // A maker can be chosen by name or by code: a record Alpha with the code AL gives an
            // item that stores Alpha and an indented one, [AL] Alpha, that stores AL.
            for (const QString &code : codes) {
                if (!code.trimmed().isEmpty())
                    binder->addStringItem(QStringLiteral("   [%1] %2").arg(code.trimmed(), name.trimmed()),
                                          code.trimmed());
            }
        }
        m_vendorDatabase.close();
        return;
    }
    if (present)
        m_vendorDatabase.close();
    for (const char *name : kBuiltInManufacturers)
        binder->addStringItem(tr(name), tr(name));
}

// Type and delays are bound to controller variables, which must be filled before valueToGuiAll
// shows them. m_shownDelaysText keeps the delays as shown, so that storeEngineEdits can tell an
// edit.
void TarvelController::refreshPanes()
{
    if (!m_workingEngine)
        return;
    m_engineTypeValue = m_workingEngine->typeValue();
    m_delaysText = delaysText(*m_workingEngine);
    m_shownDelaysText = m_delaysText;
    valueToGuiAll(m_binders);
    updateThrustGraph(true);
}

// The order matters: refused numbers are put back before the derived values are computed, so these
// do not rest on a refused number. Without a selected entry the edits stop at the working motor.
void TarvelController::storeEngineEdits()
{
    if (!m_workingEngine)
        return;
    // The working motor holds a file entry only while one is selected.
    CEngine *entry = m_database && m_engineSelected ? m_database->engines().value(m_database->currentIndex())
                                                     : nullptr;
    // Taken before the fields are read, because it is both what refused numbers return to and what
    // a change is measured against. An index outside the list gives a null entry, and the working
    // motor is then its own reference.
    const CEngine before(entry ? *entry : *m_workingEngine);
    guiToValueAll(m_binders);
    if (m_engineTypeValue != m_workingEngine->typeValue())
        m_workingEngine->setTypeValue(m_engineTypeValue);
    // Delays are taken only when the field no longer shows them as they were.
    if (m_delaysText != m_shownDelaysText) {
        setDelaysOfText(*m_workingEngine, m_delaysText);
        m_delaysText = delaysText(*m_workingEngine);
        m_shownDelaysText = m_delaysText;
    }
    refuseOwnNumbersOutOfBounds(before);
    // The values that follow from masses and lengths change with them.
    if (!m_workingEngine->equals(before))
        m_workingEngine->computeDerivedValues();
    if (entry)
        entry->copyFrom(*m_workingEngine);
}

// Each pass takes one problem and puts only that element back, so one bad field does not cost the
// user the other edits. The loop ends when nothing is left to report, which requires before to be
// within the bounds itself.
void TarvelController::refuseOwnNumbersOutOfBounds(const CEngine &before)
{
    CEngine &engine = *m_workingEngine;
    QStringList problems;
    int element = -1;
    for (QString problem; !(problem = MotorBounds::engineProblem(engine, &element)).isEmpty();) {
        problems << problem;
        // Delays are a list with flags and need their own way back. Another element reported here
        // has to be a double, since it is copied through a double pointer.
        if (element == CEngine::Delays) {
            QVector<bool> plugged;
            for (int i = 0; i < before.delays().size(); ++i)
                plugged << before.isDelayPlugged(i);
            engine.setDelays(before.delays(), plugged);
        } else {
            *static_cast<double *>(engine.elementAddress(element)) =
                *static_cast<const double *>(const_cast<CEngine &>(before).elementAddress(element));
        }
    }
    if (problems.isEmpty())
        return;
    // The fields still show the refused input and are refilled before the message appears. The
    // shown text is renewed too, or the restored delays would count as an edit at the next store.
    m_delaysText = delaysText(engine);
    m_shownDelaysText = m_delaysText;
    valueToGuiAll(m_binders);
    QzanPromptService::current()->message(m_mainWindow, QzanPromptService::Information, tr("Invalid data - Tarvel"),
                                          problems.join(QLatin1Char('\n')));
}

bool TarvelController::refusedOutOfBounds(MotorBounds::Quantity quantity, double value, const QString &written,
                                          const QString &unit)
{
    const QString problem = MotorBounds::problem(quantity, value, written, unit);
    // While the thrust data dialog is open the message belongs to it, so that it does not come up
    // behind it.
    if (!problem.isEmpty())
        QzanPromptService::current()->message(m_thrustDataDialog ? static_cast<QObject *>(m_thrustDataDialog.data())
                                                                 : m_mainWindow,
                                              QzanPromptService::Information, tr("Invalid data - Tarvel"), problem);
    return !problem.isEmpty();
}

void TarvelController::syncFileEntry()
{
    if (m_database && m_engineSelected && m_workingEngine)
        m_database->replaceCurrentEngine(*m_workingEngine);
}

// Keeps the table row in step while the code is typed. The motor itself gets the code with the
// next storeEngineEdits, and an emptied field leaves the row's last text standing.
void TarvelController::engineCodeChanged(const QString &text)
{
    if (!m_engineSelected || text.isEmpty() || !m_mainWindow)
        return;
    QTableWidget *table = m_mainWindow->m_EngineTable;
    if (QTableWidgetItem *item = table->item(table->currentRow(), 0))
        WholeText::show(*item, text, ShownLength::Line);
}

// Tests the totals as they would be afterwards. Motors and points add up, but the longest curve is
// the greater one: 3 motors with 40 points, longest 20, and 2 more with 30 points, longest 25, are
// tested as 5, 70 and 25.
bool TarvelController::admitsMotors(int engines, int points, int longestCurve)
{
    int held = 0;
    int longest = 0;
    if (m_database)
        m_database->countPoints(held, longest);
    const QString problem = CEngineDatabase::boundProblem((m_database ? m_database->engineCount() : 0) + engines,
                                                          held + points, std::max(longest, longestCurve));
    if (problem.isEmpty())
        return true;
    QzanPromptService::current()->message(m_mainWindow, QzanPromptService::Warning, tr("Tarvel"),
                                          tr("Nothing is added: the engine file would then hold %1.").arg(problem));
    return false;
}

void TarvelController::HandleAddNewEngine()
{
    if (m_engineSelected) {
        storeEngineEdits();
        m_engineSelected = false;
    }
    // A new motor counts as one engine without points. A refusal leaves no motor selected, so the
    // fields are disabled before returning.
    if (!admitsMotors(1, 0, 0)) {
        updateControlStates();
        return;
    }
    m_tableBusy = true;
    if (!m_database)
        m_database = std::make_unique<CEngineDatabase>();
    double burnTime = 0;
    double peakThrust = 0;
    // Asked before a motor is added, so Cancel has none to take out again. The former motor's
    // edits are already stored, but it no longer counts as selected.
    if (!runGraphLimitsDialog(tr("Tarvel - New Engine Time and Thrust"), burnTime, peakThrust)) {
        m_tableBusy = false;
        updateControlStates();
        return;
    }
    m_workingEngine->clear();
    m_workingEngine->setTypeValue(1);
    m_delaysText.clear();
    m_database->addEngineCopy(*m_workingEngine);
    m_database->lastEngine(*m_workingEngine);
    fillEngineTable();
    selectEngineRow(m_database->currentIndex());
    m_engineSelected = true;
    // These follow the selection, because loading the entry fills the working motor and would
    // overwrite them, and precede refreshPanes, which redraws the thrust graph.
    m_workingEngine->setTempBurnTime(burnTime);
    m_workingEngine->setTempPeakThrust(peakThrust, ForceUnit::Newton);
    updateControlStates();
    refreshPanes();
    m_tableBusy = false;
}

// Edits in the panes are not stored first, as their motor is going away. Deleting the last motor
// leaves an open file without motors.
void TarvelController::HandleDeleteEngine()
{
    if (!m_engineSelected || !m_database)
        return;
    if (QzanPromptService::current()->question(nullptr, tr("Delete engine? - Tarvel"),
                                               tr("Really delete the selected engine?"),
                                               QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::No)
        != QzanPromptService::Yes)
        return;
    m_tableBusy = true;
    if (!m_database->removeCurrentEngine()) {
        m_tableBusy = false;
        return;
    }
    // This also clears m_engineSelected. If it stayed set, the selection below would make
    // selectCurrentEngine store the deleted motor's fields into the entry that is now current.
    fillEngineTable();
    if (m_database->engineCount() > 0) {
        m_database->currentEngine(*m_workingEngine);
        selectEngineRow(m_database->currentIndex());
        m_engineSelected = true;
        refreshPanes();
    } else {
        // Cleared in place and not replaced, because the binders point into this object.
        m_workingEngine->clear();
        m_delaysText.clear();
        m_engineSelected = false;
        fillEngineTable();
        refreshPanes();
    }
    updateControlStates();
    m_tableBusy = false;
}
