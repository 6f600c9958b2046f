#include "design/CInsideTubeController.h"

#include "editors/CInsideTubeEditor.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/UnitConversion.h"
#include "model/CBodyTube.h"

#include <QPushButton>

namespace {

constexpr double kMaxDiameterMm = 24 * 25.4;
constexpr double kMaxLengthMm = 60 * 25.4;
constexpr int kFullRefresh = 0x0FFFFFFF;
constexpr int kTubeChanged = 0x49;
constexpr double kMinRadialAngle = -3.1414182070700005; // just short of -180 degrees
constexpr double kMaxRadialAngle = 3.14159274;

} // namespace

CInsideTubeController::CInsideTubeController(CBodyTube *tube)
    : CComponentEditor(tube, QStringLiteral("CInsideTube"))
    , m_tube(tube)
    , m_mount(*this, tube)
{
    setHelpTopic("Design_InsideTube");
}

CInsideTubeController::~CInsideTubeController()
{
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CInsideTubeController::buildDialog(QWidget *parent)
{
    m_form = new CInsideTubeEditor(parent, "CInsideTube", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    const QString body = QStringLiteral("body");
    mapValueWithUnits(body, QStringLiteral("OD"), 0, kMaxDiameterMm, false);
    mapValueWithUnits(body, QStringLiteral("ID"), 0, kMaxDiameterMm, false);
    mapValueWithUnits(body, QStringLiteral("Len"), 0, kMaxLengthMm, false);
    const CRocketPart *parentPart = m_tube ? m_tube->parentPart(false) : nullptr;
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("Xb"), 0,
                      parentPart ? parentPart->axialLength(LengthUnit::Millimeter) : kMaxLengthMm, false);
    UICheckBoxValue *mountBox = m_mount.bindMountBox();
    connect(mountBox, &UIDataMapBase::valueChanged, this, &CInsideTubeController::mountStatusChanged);
    connect(mountBox, &UIDataMapBase::valueChanged, this, &CInsideTubeController::setUIFeedback);
    m_mount.bindMotorDiameter();
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("RadialLoc"), 0, kMaxDiameterMm, false);
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("RadialAngle"), kMinRadialAngle, kMaxRadialAngle, false);
    connect(m_form->bodyLoadEngine, &QPushButton::clicked, this, &CInsideTubeController::loadEngine);
    connect(m_form->bodyUnloadEngine, &QPushButton::clicked, this, &CInsideTubeController::unloadEngine);
    handleRefresh(kFullRefresh);
    return true;
}

void CInsideTubeController::setUIFeedback()
{
    CComponentEditor::setUIFeedback();
    m_mount.showMountWidgets();
}

void CInsideTubeController::mountStatusChanged()
{
    m_mount.mountStatusChanged();
}

void CInsideTubeController::loadEngine()
{
    if (!m_mount.loadEngine(m_form))
        return;
    componentChanged();
    setUIFeedback();
}

void CInsideTubeController::unloadEngine()
{
    if (!m_mount.unloadEngine())
        return;
    componentChanged();
    setUIFeedback();
}

void CInsideTubeController::componentChanged()
{
    if (!m_tube)
        return;
    m_tube->setRecalculate(true);
    m_tube->calculateMass(false);
    forceRefresh(kTubeChanged);
    m_mount.showChangedDiameter();
}
