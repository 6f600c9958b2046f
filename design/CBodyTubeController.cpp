/*
 * Puts the body tube's own form under the shared tube editor: the form is created and handed to
 * the base class, its views and values are connected, and only then does a first full refresh draw
 * it.
 */
#include "design/CBodyTubeController.h"

#include "appstate/OrvexRefresh.h"
#include "components/CExternalPod.h"
#include "editors/CBodyTubeEditor.h"
#include "model/CBodyTube.h"

namespace {

constexpr int kTubeChanged = 0x349;

} // namespace

CBodyTubeController::CBodyTubeController(CBodyTube *tube)
    : CTubeEditor(tube, QStringLiteral("CBodyTube"))
{
    setHelpTopic("design_bodytube");
}

CBodyTubeController::~CBodyTubeController()
{
    // The 3D view was built on the dialog, so it is released before the form is deleted.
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
    bindTubeSizes();
    bindMount(m_form->bodyLoadEngine, m_form->bodyUnloadEngine);
    handleRefresh(OX::Refresh_All);
    return true;
}

void CBodyTubeController::componentChanged()
{
    if (!m_tube)
        return;
    if (auto *pod = dynamic_cast<CExternalPod *>(owningExternalPod()))
        pod->layoutContents();
    tubeChanged(kTubeChanged);
}
