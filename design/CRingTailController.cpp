/*
 * Edits a ring tail through binders that write straight into its elements, with two paths that
 * change several values at once. A tube chosen from the database sets both diameters and the
 * material, while a material picked in the combo box is looked up for its density. Both paths end
 * in componentChanged and then loadValues, so the form shows what the ring tail holds. The density
 * and its type have no binder here, so saving and restoring handle them separately.
 */
#include "design/CRingTailController.h"

#include "appstate/OrvexRefresh.h"
#include "components/CRingTail.h"
#include "design/CCountEditValue.h"
#include "editors/CRingTailEditor.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "model/CRocket.h"

#include <QCoreApplication>
#include <QToolButton>

namespace {

// Inches in millimetres: 24 in is 609.6 mm and 60 in is 1524 mm.
constexpr double kTailMaxDiameterMm = 24 * 25.4;
constexpr double kTailMaxLengthMm = 60 * 25.4;
constexpr double kTailMaxThicknessMm = 1000000;
constexpr double kTailMinRadialAngle = -3.1414182070700005; // just short of -180 degrees
constexpr double kTailMaxRadialAngle = 3.14159274;
constexpr int kTubeKind = 7;

} // namespace

CRingTailController::CRingTailController(CRingTail *ringTail)
    : CComponentEditor(ringTail, QStringLiteral("CRingTail"))
    , m_ringTail(ringTail)
{
    setHelpTopic("Design_Ringtail");
}

CRingTailController::~CRingTailController()
{
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CRingTailController::buildDialog(QWidget *parent)
{
    m_form = new CRingTailEditor(parent, "CRingTail", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    const QString ring = QStringLiteral("ringtail");
    mapValueWithUnits(ring, QStringLiteral("OD"), 0, kTailMaxDiameterMm, false);
    mapValueWithUnits(ring, QStringLiteral("ID"), 0, kTailMaxDiameterMm, false);
    mapValueWithUnits(ring, QStringLiteral("Len"), 0, kTailMaxLengthMm, false);
    // The lower bound of 1 and the upper bound given in the message are the same ones the binder
    // checks, so text and check have to change together.
    addBinder(new CCountEditValue(this, QStringLiteral("pyloncount"), m_form->ringtailFinCountEdit,
                                  element<int>("FinCount"),
                                  QCoreApplication::translate("CRingTailController",
                                                              "The number of pylons must be a whole number from 1 to %1.")
                                      .arg(CFinSet::MaxFinCount),
                                  1, CFinSet::MaxFinCount),
              &CComponentEditor::componentChanged);
    // The material gets its own slot instead of componentChanged, because the density must be
    // looked up before anything is recalculated from it.
    auto *material = new UIComboBoxValue(this, QStringLiteral("tubematerial"), m_form->ringtailTubeMaterialCombo,
                                         element<QString>("TubeMaterial"));
    fillMaterialNames(material, kTubeKind);
    appendBinder(material);
    connect(material, &UIDataMapBase::valueChanged, this, &CRingTailController::tubeMaterialChanged);
    mapValueWithUnits(ring, QStringLiteral("Thickness"), 0, kTailMaxThicknessMm, false);
    const QString comp = QStringLiteral("comp");
    mapValueWithUnits(comp, QStringLiteral("Xb"), 0, parentLengthMm(false, kTailMaxLengthMm), false);
    connect(m_form->ringtailChooseATube, &QToolButton::clicked, this, &CRingTailController::chooseATube);
    mapValueWithUnits(comp, QStringLiteral("RadialAngle"), kTailMinRadialAngle, kTailMaxRadialAngle, false);
    handleRefresh(OX::Refresh_All);
    return true;
}

void CRingTailController::saveOriginalValues()
{
    CComponentEditor::saveOriginalValues();
    if (m_ringTail) {
        m_openingTubeDensity = m_ringTail->tubeDensity();
        m_openingTubeDensityType = m_ringTail->tubeDensityType();
    }
}

void CRingTailController::restoreOriginalValues()
{
    // The base class restores its values first, then the density pair follows. Without the pair, a
    // cancelled edit would leave the old material name beside the density of the new one.
    CComponentEditor::restoreOriginalValues();
    if (m_ringTail) {
        m_ringTail->setTubeDensity(m_openingTubeDensity);
        m_ringTail->setTubeDensityType(m_openingTubeDensityType);
    }
}

void CRingTailController::chooseATube()
{
    if (!m_ringTail)
        return;
    // Storing first keeps entries typed so far, which the loadValues at the end would otherwise
    // overwrite on the form.
    storeValues();
    double unusedLength = 0;
    QString material;
    // The diameters are written directly into the ring tail's elements. The tube's length is
    // dropped, since the ring keeps its own, and a false result ends the method before the
    // material changes.
    if (!chooseBodyTube(element<double>("OD"), element<double>("ID"), &unusedLength, &material))
        return;
    m_ringTail->changeTubeMaterial(material, true);
    componentChanged();
    loadValues();
}

void CRingTailController::tubeMaterialChanged()
{
    const CRocket *rocket = m_ringTail ? m_ringTail->rocket() : nullptr;
    int32_t densityType = 0;
    double density = 0;
    // Without a rocket, or with a name the look-up does not find, the former density and type stay
    // and nothing is recalculated.
    if (!rocket || !rocket->lookUpMaterial(m_ringTail->tubeMaterial(), densityType, density))
        return;
    // Density and type belong together, so both are set before componentChanged uses them.
    m_ringTail->setTubeDensity(density);
    m_ringTail->setTubeDensityType(densityType);
    componentChanged();
    loadValues();
}
