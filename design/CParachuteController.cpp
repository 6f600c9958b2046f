/*
 * Edits a parachute whose size and descent rate depend on each other. Changing the canopy, drag
 * coefficient, counts or shroud lines computes the rate, while changing the rate or pressing a
 * preset computes the diameter. Both ways end in componentChanged and a reload of the form. A
 * diameter that can't be found for a rate leaves the canopy, and the rate is computed back from
 * it. The shroud line mass has no binder, so it is saved and restored separately.
 */
#include "design/CParachuteController.h"

#include "appstate/OrvexRefresh.h"
#include "components/CParachute.h"
#include "design/CCountEditValue.h"
#include "editors/CParachuteEditor.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "model/CRocket.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QToolButton>

namespace {

constexpr double kMaxSizeMm = 60 * 25.4;
constexpr double kParachuteMaxThicknessMm = 0.25 * 25.4;
constexpr double kMaxDescentRateMs = 300;
constexpr double kMaxDescentMassG = 1000000;
constexpr int kShroudLineKind = 10;
constexpr int kMostSides = 24;
// The preset rates in metres per second; a lower rate calls for a larger canopy.
constexpr double kLowRateMs = 3.5;
constexpr double kMedRateMs = 4.0;
constexpr double kHighRateMs = 4.5;

QString parachuteTranslated(const char *text)
{
    return QCoreApplication::translate("CParachuteController", text);
}

} // namespace

CParachuteController::CParachuteController(CParachute *parachute)
    : CComponentEditor(parachute, QStringLiteral("CParachute"))
    , m_parachute(parachute)
{
    setHelpTopic("Design_Parachute");
}

CParachuteController::~CParachuteController()
{
    // Releases the views ahead of the form, which is deleted next.
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CParachuteController::buildDialog(QWidget *parent)
{
    m_form = new CParachuteEditor(parent, "CParachute", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    const QString chute = QStringLiteral("chute");

    auto *sides = new UIComboBoxValue(this, QStringLiteral("count"), m_form->chuteSideCountCombo,
                                      element<int>("SideCount"));
    // The value stored is the side count itself, with 0 for round. The loop adds 3 to 24, giving
    // 22 polygons; 1 and 2 are left out as no polygon has so few sides.
    sides->addItem(parachuteTranslated("Round"), 0);
    for (int n = 3; n <= kMostSides; ++n)
        sides->addItem(QStringLiteral("%1 sides").arg(n, 0, 10), n);
    addBinder(sides, &CComponentEditor::componentChanged);
    addOwnBinder(new CCountEditValue(this, QStringLiteral("count"), m_form->chuteChuteCountEdit, element<int>("ChuteCount"),
                                  parachuteTranslated("The number of parachutes must be a whole number of 1 or more.")),
              &CParachuteController::recalculateDescentRate);
    // Binds a length that affects the descent rate. The connection is made only when the mapping
    // succeeds, because otherwise last() would be the binder of some other field.
    const auto recalculates = [this](const char *key, double max, bool fine) {
        if (mapValueWithUnits(QStringLiteral("chute"), QString::fromLatin1(key), 0, max, fine))
            connect(binders().last(), &UIDataMapBase::valueChanged, this, &CParachuteController::recalculateDescentRate);
    };
    recalculates("Dia", kMaxSizeMm, false);
    recalculates("SpillHoleDia", kMaxSizeMm, false);
    addOwnBinder(new UIEditValue(this, QStringLiteral("Cd"), m_form->chuteDragCoefficientEdit,
                              element<double>("DragCoefficient")),
              &CParachuteController::recalculateDescentRate);
    // The rate is an input as well as a result, so it is bound without the helper: its change must
    // compute the diameter, not the rate again. The binder is kept so that recalculateDescentRate
    // can update the field.
    if (mapValueWithUnits(chute, QStringLiteral("DescentRate"), 0, kMaxDescentRateMs, false)) {
        m_descentRateBinder = binders().last();
        connect(m_descentRateBinder, &UIDataMapBase::valueChanged, this, &CParachuteController::recalculateChuteDia);
    }
    connect(m_form->presetLow, &QToolButton::clicked, this, &CParachuteController::setLowRate);
    connect(m_form->presetMed, &QToolButton::clicked, this, &CParachuteController::setMedRate);
    connect(m_form->presetHigh, &QToolButton::clicked, this, &CParachuteController::setHighRate);
    recalculates("Thickness", kParachuteMaxThicknessMm, true);
    if (auto *materials = find<QComboBox>("compMaterialCombo")) {
        connect(materials, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CParachuteController::disableThicknessAsPerDensityUnits);
    }
    auto *shroudMaterial = new UIComboBoxValue(this, QStringLiteral("shroudMaterial"),
                                               m_form->chuteShroudLineMaterialCombo,
                                               element<QString>("ShroudLineMaterial"));
    fillMaterialNames(shroudMaterial, kShroudLineKind);
    addOwnBinder(shroudMaterial, &CParachuteController::shroudLineMaterialChanged);
    recalculates("ShroudLineLen", kMaxSizeMm, false);
    // The final 0 lets a parachute have no shroud lines, whereas the number of parachutes above
    // starts at 1.
    addOwnBinder(new CCountEditValue(this, QStringLiteral("shroudcount"), m_form->chuteShroudLineCountEdit,
                                  element<int>("ShroudLineCount"),
                                  parachuteTranslated(
                                      "The number of shroud lines must be a whole number of 0 or more."),
                                  0),
              &CParachuteController::recalculateDescentRate);
    mapValueWithUnits(chute, QStringLiteral("CalcDescentMass"), 0, kMaxDescentMassG, false);
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("Xb"), 0, parentLengthMm(true, kMaxSizeMm), false);
    handleRefresh(OX::Refresh_All);
    return true;
}

// For binders whose change needs a parachute calculation first: they are connected to the given
// slot alone, and that slot calls componentChanged itself once the values agree.
void CParachuteController::addOwnBinder(UIDataMapBase *binder, void (CParachuteController::*slot)())
{
    appendBinder(binder);
    connect(binder, &UIDataMapBase::valueChanged, this, slot);
}

void CParachuteController::saveOriginalValues()
{
    CComponentEditor::saveOriginalValues();
    if (!m_parachute)
        return;
    // shroudLineMaterialChanged writes this mass without a binder, so cancelling would otherwise
    // leave the mass of the last material chosen.
    m_openingShroudLineMassPerMM = m_parachute->shroudLineMassPerMM();
    // Mass and rate are brought up to date after the base has saved its values, the mass first.
    m_parachute->calculateDescentMass();
    m_parachute->calculateDescentRate();
}

void CParachuteController::restoreOriginalValues()
{
    CComponentEditor::restoreOriginalValues();
    if (m_parachute)
        m_parachute->setShroudLineMassPerMM(m_openingShroudLineMassPerMM);
}

void CParachuteController::disableThicknessAsPerDensityUnits()
{
    // The form is stored before the material change is handled, so pending edits are already in
    // the parachute.
    storeValues();
    handleMaterialChange();
    // The thickness can be edited only for density type 0; for other types the field is disabled.
    if (m_form && m_parachute)
        m_form->chuteThicknessEdit->setEnabled(m_parachute->densityType() == 0);
}

void CParachuteController::shroudLineMaterialChanged()
{
    const CRocket *rocket = m_parachute ? m_parachute->rocket() : nullptr;
    int32_t densityType = 0;
    double density = 0;
    // Without a rocket, or for a material the lookup doesn't find, the former line mass stays and
    // nothing is recalculated.
    if (!rocket || !rocket->lookUpMaterial(m_parachute->shroudLineMaterial(), densityType, density))
        return;
    // The density found is used directly as mass per mm of line, and is set before the rate is
    // computed and shown.
    m_parachute->setShroudLineMassPerMM(density);
    m_parachute->calculateDescentRate();
    componentChanged();
    loadValues();
}

void CParachuteController::recalculateDescentRate()
{
    if (!m_parachute || senderHeldBack())
        return;
    // Nothing is stored from the form here, unlike in recalculateChuteDia: the fields are loaded
    // from the parachute before the calculation and again after it.
    loadValues();
    m_parachute->calculateDescentRate();
    componentChanged();
    if (m_descentRateBinder)
        m_descentRateBinder->Value_to_GUI();
    loadValues();
}

void CParachuteController::recalculateAfterDatabaseChoice()
{
    // The canopy taken, with its own mass, changes what it carries and how fast.
    if (m_parachute)
        m_parachute->calculateDescentRate();
}

void CParachuteController::recalculateChuteDia()
{
    if (!m_parachute || senderHeldBack())
        return;
    // The rate just entered has to be in the parachute before a diameter is sought for it.
    storeValues();
    // A refused rate leaves the canopy; the rate shown is then the one that canopy gives.
    if (!m_parachute->calculateDiameterForDescentRate())
        m_parachute->calculateDescentRate();
    componentChanged();
    loadValues();
}

void CParachuteController::setPresetRate(double rateMs)
{
    if (!m_parachute)
        return;
    // Stored before the preset is set; the other way round, the rate still shown in the form would
    // overwrite it.
    storeValues();
    m_parachute->setDescentRate(rateMs);
    // With the medium preset the diameter is sought for 4.0 m/s. If none is found, the canopy
    // keeps its size and the form shows the rate of that canopy, which need not be 4.0.
    if (!m_parachute->calculateDiameterForDescentRate())
        m_parachute->calculateDescentRate();
    componentChanged();
    loadValues();
}

void CParachuteController::setLowRate()
{
    setPresetRate(kLowRateMs);
}

void CParachuteController::setMedRate()
{
    setPresetRate(kMedRateMs);
}

void CParachuteController::setHighRate()
{
    // Like the other presets, this replaces both the rate and, where one is found, the diameter.
    setPresetRate(kHighRateMs);
}
