#include "design/CBodyTubeController.h"

#include "editors/CBodyTubeEditor.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "model/CBodyTube.h"
#include "components/CExternalPod.h"

#include <QPushButton>

namespace {

constexpr double kMaxDiameterMm = 24 * 25.4;
constexpr double kMaxLengthMm = 60 * 25.4;
constexpr int kFullRefresh = 0x0FFFFFFF;
constexpr int kTubeChanged = 0x349;

} // namespace

CBodyTubeController::CBodyTubeController(CBodyTube *tube)
    : CComponentEditor(tube, QStringLiteral("CBodyTube"))
    , m_tube(tube)
    , m_mount(*this, tube)
{
    setHelpTopic("design_bodytube");
}

CBodyTubeController::~CBodyTubeController()
{
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

bool CBodyTubeController::buildDialog(QWidget *parent)
{
    m_form = new CBodyTubeEditor(parent, "CBodyTube", true);
    setDialog(m_form);
    CComponentEditor::buildDialog(parent);
    connectViews();
    const QString body = QStringLiteral("body");
    mapValueWithUnits(body, QStringLiteral("OD"), 0, kMaxDiameterMm, false);
    mapValueWithUnits(body, QStringLiteral("ID"), 0, kMaxDiameterMm, false);
    mapValueWithUnits(body, QStringLiteral("Len"), 0, kMaxLengthMm, false);
    UICheckBoxValue *mountBox = m_mount.bindMountBox();
    connect(mountBox, &UIDataMapBase::valueChanged, this, &CBodyTubeController::mountStatusChanged);
    connect(mountBox, &UIDataMapBase::valueChanged, this, &CBodyTubeController::setUIFeedback);
    m_mount.bindMotorDiameter();
    connect(m_form->bodyLoadEngine, &QPushButton::clicked, this, &CBodyTubeController::loadEngine);
    connect(m_form->bodyUnloadEngine, &QPushButton::clicked, this, &CBodyTubeController::unloadEngine);
    handleRefresh(kFullRefresh);
    return true;
}

void CBodyTubeController::setUIFeedback()
{
    CComponentEditor::setUIFeedback();
    m_mount.showMountWidgets();
}

void CBodyTubeController::mountStatusChanged()
{
    m_mount.mountStatusChanged();
}

void CBodyTubeController::loadEngine()
{
    if (!m_mount.loadEngine(m_form))
        return;
    componentChanged();
    setUIFeedback();
}

void CBodyTubeController::unloadEngine()
{
    if (!m_mount.unloadEngine())
        return;
    componentChanged();
    setUIFeedback();
}

void CBodyTubeController::componentChanged()
{
    if (!m_tube)
        return;
    if (auto *pod = dynamic_cast<CExternalPod *>(owningExternalPod()))
        pod->layoutContents();
    m_tube->setRecalculate(true);
    m_tube->calculateMass(false);
    forceRefresh(kTubeChanged);
    m_mount.showChangedDiameter();
}
