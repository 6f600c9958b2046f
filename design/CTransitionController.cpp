/*
 * Binds a transition's shape, diameters, lengths and construction to its form, and fills or clears
 * its shoulders by button. Shape and construction edits and the completed button actions end in
 * componentChanged(), which lays out an owning external pod, works out the mass and forces a
 * refresh. setUIFeedback() enables the fields that apply to the current shape and construction.
 * The front and rear buttons share chooseBodyTubeFor() and clearShoulder() and differ only in the
 * element names they pass.
 */
#include "design/CTransitionController.h"

#include "appstate/OrvexRefresh.h"
#include "components/CExternalPod.h"
#include "components/CTransition.h"
#include "editors/CTransitionEditor.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIValueWithUnits.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

// 24, 12 and 60 inches: 609.6, 304.8 and 1524 mm.
constexpr double kMaxDiameterMm = 24 * 25.4;
constexpr double kMaxWallMm = 12 * 25.4;
constexpr double kMaxLengthMm = 60 * 25.4;
constexpr int kTransitionChanged = 0x41;

// The lengths bound under the prefix "trans", with their maxima in mm.
const struct
{
    // Names the value in the transition and, after the prefix, its widgets, as in
    // transWallThicknessEdit.
    const char *key;
    double maximum;
} kLengths[] = {
    {"FrontDia", kMaxDiameterMm},         {"RearDia", kMaxDiameterMm},          {"Len", kMaxLengthMm},
    {"CoreDia", kMaxDiameterMm},          {"WallThickness", kMaxWallMm},        {"FrontShoulderLen", kMaxDiameterMm},
    {"FrontShoulderDia", kMaxDiameterMm}, {"RearShoulderLen", kMaxDiameterMm}, {"RearShoulderDia", kMaxDiameterMm},
};

} // namespace

CTransitionController::CTransitionController(CTransition *transition)
    : CComponentEditor(transition, QStringLiteral("CTransition"))
{
    setHelpTopic("Design_Transition");
}

CTransitionController::~CTransitionController()
{
    // The views use the form's widgets and have to let go of them first.
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CTransitionController::buildDialog(QWidget *parent)
{
    m_form = new CTransitionEditor(parent, "CTransition", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    bindShape();
    for (const auto &row : kLengths)
        mapValueWithUnits(QStringLiteral("trans"), QLatin1String(row.key), 0, row.maximum, false);
    bindConstruction();
    connect(m_form->transChooseFrontBodyTube, &QPushButton::clicked, this, &CTransitionController::chooseFrontBodyTube);
    connect(m_form->transClearFrontShoulder, &QPushButton::clicked, this, &CTransitionController::clearFrontShoulder);
    connect(m_form->transChooseRearBodyTube, &QPushButton::clicked, this, &CTransitionController::chooseRearBodyTube);
    connect(m_form->transClearRearShoulder, &QPushButton::clicked, this, &CTransitionController::clearRearShoulder);
    handleRefresh(OX::Refresh_All);
    return true;
}

void CTransitionController::bindShape()
{
    auto *binder = new UIValueWithUnits(this, QStringLiteral("ShapeParameter"));
    // The shape combo stands where a units combo would, so one binder serves both the parameter
    // and the shape code.
    binder->setWidgets(m_form->noseShapeParameterLabel, m_form->noseShapeParameterEdit, m_form->noseShapeCodeCombo,
                       m_form->noseShapeParameterSlider);
    binder->bindShapeParameter(element<double>("ShapeParameter"), element<int>("ShapeCode"));
    connect(binder, &UIDataMapBase::valueChanged, this, &CTransitionController::componentChanged);
    connect(binder, &UIValueWithUnits::unitsChanged, this, &CTransitionController::componentChanged);
    // Choosing another shape arrives as unitsChanged, and the new shape may need the parameter
    // fields enabled or disabled.
    connect(binder, &UIValueWithUnits::unitsChanged, this, &CTransitionController::setUIFeedback);
    appendBinder(binder);
}

void CTransitionController::bindConstruction()
{
    auto *binder = new UIComboBoxValue(this, QStringLiteral("ConstructionType"), m_form->transConstructionTypeCombo,
                                       element<int>("ConstructionType"));
    // The numbers are the values stored in the transition; setUIFeedback() tests for 0 as solid.
    binder->addIntItem(QCoreApplication::translate("CTransitionController", "Solid"), 0);
    binder->addIntItem(QCoreApplication::translate("CTransitionController", "Hollow"), 1);
    connect(binder, &UIDataMapBase::valueChanged, this, &CTransitionController::componentChanged);
    connect(binder, &UIDataMapBase::valueChanged, this, &CTransitionController::setUIFeedback);
    appendBinder(binder);
}

void CTransitionController::setUIFeedback()
{
    CComponentEditor::setUIFeedback();
    auto *transition = static_cast<CTransition *>(part());
    // Without a form or a transition only the base class's feedback runs.
    if (!m_form || !transition)
        return;
    const int shape = transition->shapeCode();
    // Codes 4, 5 and 6 take a shape parameter; with 3 or 7 its edit and slider are disabled.
    const bool shaped = shape >= 4 && shape <= 6;
    m_form->noseShapeParameterEdit->setEnabled(shaped);
    m_form->noseShapeParameterSlider->setEnabled(shaped);
    // A solid transition is described by its core diameter and a hollow one by its wall thickness,
    // so one pair of fields is enabled and the other disabled.
    const bool solid = transition->constructionType() == 0;
    m_form->transWallThicknessEdit->setEnabled(!solid);
    m_form->transWallThicknessUnits->setEnabled(!solid);
    m_form->transCoreDiaEdit->setEnabled(solid);
    m_form->transCoreDiaUnits->setEnabled(solid);
}

void CTransitionController::chooseFrontBodyTube()
{
    chooseBodyTubeFor("FrontDia", "FrontShoulderDia", "FrontShoulderLen");
}

void CTransitionController::clearFrontShoulder()
{
    clearShoulder("FrontShoulderDia", "FrontShoulderLen");
}

void CTransitionController::chooseRearBodyTube()
{
    chooseBodyTubeFor("RearDia", "RearShoulderDia", "RearShoulderLen");
}

void CTransitionController::clearRearShoulder()
{
    clearShoulder("RearShoulderDia", "RearShoulderLen");
}

void CTransitionController::chooseBodyTubeFor(const char *diameter, const char *shoulderDia, const char *shoulderLen)
{
    // These point at the transition's own values, so what chooseBodyTube() writes through them
    // changes the part directly.
    double *outer = element<double>(diameter);
    double *inner = element<double>(shoulderDia);
    double *length = element<double>(shoulderLen);
    if (!outer || !inner || !length)
        return;
    // Pending entries go in before the tube's sizes are written. Stored afterwards, the old
    // numbers on the form would overwrite those sizes.
    storeValues();
    // outer is the diameter of the transition's end and inner that of the shoulder, which slides
    // into the tube. On false the form is not reloaded and no change is announced.
    if (!chooseBodyTube(outer, inner, length, nullptr))
        return;
    loadValues();
    componentChanged();
}

void CTransitionController::clearShoulder(const char *shoulderDia, const char *shoulderLen)
{
    double *diameter = element<double>(shoulderDia);
    double *length = element<double>(shoulderLen);
    // If either name is unknown, neither value is cleared, so a shoulder does not lose only one of
    // its two sizes.
    if (!diameter || !length)
        return;
    // Keeps pending entries in other fields from being lost in the reload. It has to come before
    // the zeros, or the form's old shoulder sizes would replace them.
    storeValues();
    *length = 0;
    *diameter = 0;
    loadValues();
    componentChanged();
}

void CTransitionController::componentChanged()
{
    CRocketPart *transition = part();
    if (!transition)
        return;
    // The cast gives null when no external pod owns the transition, and the layout is then
    // skipped.
    if (auto *pod = dynamic_cast<CExternalPod *>(owningExternalPod()))
        pod->layoutContents();
    // Marks the transition for recalculation before the mass is asked for, and the refresh follows
    // once the mass is done.
    transition->setRecalculate(true);
    transition->calculateMass(false);
    forceRefresh(kTransitionChanged);
}
