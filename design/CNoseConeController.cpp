/*
 * Edits a nose cone through binders for its shape, construction and lengths. A change reaches
 * componentChanged, which lays out an owning external pod, recalculates the mass and refreshes the
 * design; changes of shape or construction also run setUIFeedback to enable the fields that apply.
 * The shoulder commands store the form first, alter the nose cone, then load the form again and
 * report the change.
 */
#include "design/CNoseConeController.h"

#include "appstate/OrvexRefresh.h"
#include "components/CExternalPod.h"
#include "components/CNoseCone.h"
#include "editors/CNoseConeEditor.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIValueWithUnits.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

constexpr int kNoseChanged = 0x41;

// The lengths bound under the prefix "nose" before and after the construction, limits in mm.
struct Length
{
    const char *key;
    double minimum;
    double maximum;
};
// The length starts at 0.01 mm, so a nose cone can't be given a length of 0 here; the other
// lengths may be 0.
const Length kOuterLengths[] = {{"BaseDia", 0, 609.6}, {"Len", 0.01, 1524}, {"BaseExtensionLen", 0, 609.6}};
const Length kInnerLengths[] = {{"WallThickness", 0, 304.8}, {"CoreDia", 0, 609.6}, {"CoreLen", 0, 1524},
                                {"ShoulderLen", 0, 609.6},   {"ShoulderOD", 0, 609.6}};

} // namespace

CNoseConeController::CNoseConeController(CNoseCone *nose)
    : CComponentEditor(nose, QStringLiteral("NoseCone"))
{
    setHelpTopic("Design_NoseCone");
}

CNoseConeController::~CNoseConeController()
{
    // Same order as building in reverse: views first, then the form they belong to.
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CNoseConeController::buildDialog(QWidget *parent)
{
    m_form = new CNoseConeEditor(parent, "CNoseCone", true);
    setDialog(m_form);
    const QString prefix = QStringLiteral("nose");
    CComponentEditor::buildDialog(parent);
    connectViews();
    // Binders are appended in this order: shape, outer lengths, construction, inner lengths.
    bindShape();
    for (const Length &row : kOuterLengths)
        mapValueWithUnits(prefix, QLatin1String(row.key), row.minimum, row.maximum, false);
    bindConstruction();
    for (const Length &row : kInnerLengths)
        mapValueWithUnits(prefix, QLatin1String(row.key), row.minimum, row.maximum, false);
    connect(m_form->noseClearShoulder, &QPushButton::clicked, this, &CNoseConeController::clearShoulder);
    connect(m_form->noseChooseBodyTube, &QPushButton::clicked, this, &CNoseConeController::chooseCompatibleBody);
    handleRefresh(OX::Refresh_All);
    // Sets the enabled fields for the shape and construction the nose cone opens with, before the
    // user has changed either.
    setUIFeedback();
    return true;
}

void CNoseConeController::bindShape()
{
    auto *binder = new UIValueWithUnits(this, QStringLiteral("ShapeParameter"));
    // The shape combo takes the place a units combo has in other bindings, so unitsChanged means
    // here that another shape was chosen.
    binder->setWidgets(m_form->noseShapeParameterLabel, m_form->noseShapeParameterEdit, m_form->noseShapeCodeCombo,
                       m_form->noseShapeParameterSlider);
    binder->bindShapeParameter(element<double>("ShapeParameter"), element<int>("ShapeCode"));
    connect(binder, &UIDataMapBase::valueChanged, this, &CNoseConeController::componentChanged);
    connect(binder, &UIValueWithUnits::unitsChanged, this, &CNoseConeController::componentChanged);
    connect(binder, &UIValueWithUnits::unitsChanged, this, &CNoseConeController::setUIFeedback);
    appendBinder(binder);
}

void CNoseConeController::bindConstruction()
{
    auto *binder = new UIComboBoxValue(this, QStringLiteral("ConstructionType"), m_form->noseConstructionTypeCombo,
                                       element<int>("ConstructionType"));
    // setUIFeedback relies on these codes: 0 is solid and any other value is treated as hollow.
    binder->addIntItem(QCoreApplication::translate("CNoseConeController", "Solid"), 0);
    binder->addIntItem(QCoreApplication::translate("CNoseConeController", "Hollow"), 1);
    connect(binder, &UIDataMapBase::valueChanged, this, &CNoseConeController::componentChanged);
    connect(binder, &UIDataMapBase::valueChanged, this, &CNoseConeController::setUIFeedback);
    appendBinder(binder);
}

void CNoseConeController::setUIFeedback()
{
    CComponentEditor::setUIFeedback();
    auto *nose = static_cast<CNoseCone *>(part());
    if (!m_form || !nose)
        return;
    const int shape = nose->shapeCode();
    // Only shape codes 4 to 6 take a parameter: code 5 enables the edit and the slider, code 3
    // disables both.
    const bool shaped = shape >= 4 && shape <= 6;
    m_form->noseShapeParameterEdit->setEnabled(shaped);
    m_form->noseShapeParameterSlider->setEnabled(shaped);
    // A solid nose cone may have a core, so its core fields are open; a hollow one has a wall
    // thickness instead. The fields that don't apply are disabled, and their values stay as they
    // are.
    const bool solid = nose->constructionType() == 0;
    m_form->noseCoreDiaEdit->setEnabled(solid);
    m_form->noseCoreDiaUnits->setEnabled(solid);
    m_form->noseCoreLenEdit->setEnabled(solid);
    m_form->noseCoreLenUnits->setEnabled(solid);
    m_form->noseWallThicknessEdit->setEnabled(!solid);
    m_form->noseWallThicknessUnits->setEnabled(!solid);
}

void CNoseConeController::clearShoulder()
{
    auto *nose = static_cast<CNoseCone *>(part());
    if (!nose)
        return;
    // Keeps what the user has typed in the other fields. Stored after the zeros, the form would
    // put the old shoulder back.
    storeValues();
    nose->setShoulderLen(0);
    nose->setShoulderOD(0);
    loadValues();
    componentChanged();
}

void CNoseConeController::chooseCompatibleBody()
{
    // All three values are needed, as the chosen tube sets them together; without one of them
    // nothing is stored or asked.
    double *base = element<double>("BaseDia");
    double *shoulderOD = element<double>("ShoulderOD");
    double *shoulderLen = element<double>("ShoulderLen");
    if (!base || !shoulderOD || !shoulderLen)
        return;
    // The form goes into the nose cone before the choice, so loading afterwards does not lose
    // pending edits. If no tube is chosen, these edits stay stored but no change is reported from
    // here.
    storeValues();
    if (!chooseBodyTubeSize(base, shoulderOD, shoulderLen))
        return;
    loadValues();
    componentChanged();
}

void CNoseConeController::componentChanged()
{
    CRocketPart *nose = part();
    if (!nose)
        return;
    // The pod lays out its contents first, so the mass and the refresh below come after the new
    // layout.
    if (auto *pod = dynamic_cast<CExternalPod *>(owningExternalPod()))
        pod->layoutContents();
    // The flag is set ahead of calculateMass, and the refresh comes last so that it follows the
    // new mass.
    nose->setRecalculate(true);
    nose->calculateMass(false);
    forceRefresh(kNoseChanged);
}
