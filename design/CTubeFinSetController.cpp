/*
 * Runs the dialog of a tube fin set and keeps the tube count within what fits. The count can be
 * typed, set by the maximize button, or lowered by checkForMaxTubeCount after a new outer diameter
 * or a choice of tube. Code that changes the tube itself stores the form first and loads it
 * afterwards, so that the form and the part agree. The mass of one tube is worked out from the
 * text of the calculated mass.
 */
#include "design/CTubeFinSetController.h"

#include "appstate/OrvexRefresh.h"
#include "components/CTubeFinSet.h"
#include "design/CCountEditValue.h"
#include "editors/CTubeFinEditor.h"

#include <QCoreApplication>
#include <QToolButton>

namespace {

constexpr double kTubeFinMaxDiameterMm = 24 * 25.4;
constexpr double kTubeFinMaxLengthMm = 60 * 25.4;
constexpr double kTubeFinMinRadialAngle = -3.1414182070700005; // just short of -180 degrees
constexpr double kTubeFinMaxRadialAngle = 3.14159274;

} // namespace

CTubeFinSetController::CTubeFinSetController(CTubeFinSet *tubes)
    : CComponentEditor(tubes, QStringLiteral("CTubeFinSet"))
    , m_tubes(tubes)
{
    setHelpTopic("Design_Tubefinset");
}

CTubeFinSetController::~CTubeFinSetController()
{
    // The views are released while the form still exists; the form is deleted after that.
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CTubeFinSetController::buildDialog(QWidget *parent)
{
    m_form = new CTubeFinEditor(parent, "CTubeFinSet", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    appendBinder(new CCountEditValue(this, QStringLiteral("tubecount"), m_form->tubefinTubeCountEdit,
                                     element<int>("TubeCount"),
                                     QCoreApplication::translate("CTubeFinSetController",
                                                                 "The number of tubes must be a whole number from 1 to %1.")
                                         .arg(CTubeFinSet::MaxTubeCount),
                                     1, CTubeFinSet::MaxTubeCount));
    // The first call fills the field for the text already there; later ones follow the text of the
    // total mass.
    calcFinMass();
    connect(m_form->compCalcMassEdit, &QLineEdit::textChanged, this, &CTubeFinSetController::calcFinMass);
    const QString tubes = QStringLiteral("tubefin");
    // The OD binder is the last one only until the next mapping, so this connection must stay
    // directly after it.
    if (mapValueWithUnits(tubes, QStringLiteral("OD"), 0, kTubeFinMaxDiameterMm, false))
        connect(binders().last(), &UIDataMapBase::valueChanged, this, &CTubeFinSetController::checkForMaxTubeCount);
    connect(this, &CComponentEditor::databaseChoiceMade, this, &CTubeFinSetController::checkForMaxTubeCount);
    connect(m_form->tubefinMaximizeTubeCount, &QToolButton::clicked, this, &CTubeFinSetController::setToMaxTubeCount);
    connect(m_form->tubefinChooseATube, &QToolButton::clicked, this, &CTubeFinSetController::chooseATube);
    mapValueWithUnits(tubes, QStringLiteral("ID"), 0, kTubeFinMaxDiameterMm, false);
    mapValueWithUnits(tubes, QStringLiteral("Len"), 0, kTubeFinMaxLengthMm, false);
    const QString comp = QStringLiteral("comp");
    mapValueWithUnits(comp, QStringLiteral("Xb"), 0, parentLengthMm(true, kTubeFinMaxLengthMm), false);
    mapValueWithUnits(comp, QStringLiteral("RadialAngle"), kTubeFinMinRadialAngle, kTubeFinMaxRadialAngle, false);
    handleRefresh(OX::Refresh_All);
    return true;
}

void CTubeFinSetController::calcFinMass()
{
    if (!m_form || !m_tubes)
        return;
    const int count = m_tubes->tubeCount();
    const double total = m_form->compCalcMassEdit->text().toDouble();
    // A total of 12 with 7 tubes shows 1.71429. Text that is no number counts as 0, and a count
    // below 1 empties the field rather than dividing by it.
    m_form->compCalcMassFinEdit->setText(count >= 1 ? QString::number(total / count, 'g', 6) : QString());
}

void CTubeFinSetController::checkForMaxTubeCount()
{
    // This lowers the count but doesn't raise it: with room for 6, a count of 8 becomes 6 and a
    // count of 4 stays. A limit of 0 gets past this test, but applyMaxTubeCount then leaves the
    // count alone.
    if (m_tubes && !senderHeldBack() && m_tubes->tubeCount() > m_tubes->maxTubesAllowed())
        applyMaxTubeCount();
}

void CTubeFinSetController::setToMaxTubeCount()
{
    applyMaxTubeCount();
}

void CTubeFinSetController::applyMaxTubeCount()
{
    const int most = m_tubes ? m_tubes->maxTubesAllowed() : 0;
    if (most < 1)
        return;
    // Storing must come before setTubeCount: done later, it would write the old count from the
    // form over the new one.
    storeValues();
    m_tubes->setTubeCount(most);
    componentChanged();
    loadValues();
}

void CTubeFinSetController::chooseATube()
{
    if (!m_tubes)
        return;
    storeValues();
    // The length of the chosen tube lands in this throwaway variable, so the fins keep their own
    // length. One still at 0 becomes twice the outer diameter below, such as 48 mm for a 24 mm
    // tube.
    double unusedLength = 0;
    if (!chooseBodyTube(element<double>("OD"), element<double>("ID"), &unusedLength, element<QString>("Material")))
        return;
    if (m_tubes->len() == 0)
        m_tubes->setLen(2 * m_tubes->od());
    m_tubes->lookUpMaterial();
    loadValues();
    componentChanged();
    // A wider tube may leave room for fewer, so the count is checked once the new diameter is in
    // the part.
    checkForMaxTubeCount();
}
