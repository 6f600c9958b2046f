/*
 * Joins the VTK view to the rocket's scene and turns mouse presses into part selection. Presses
 * reach interactorCallback, which counts them and starts a timer; when it fires, pickAfterClick
 * looks for the part under the mouse and emits the selection signals. A new scene is cleared,
 * built and assembled in that order, while textures that arrive late are queued and drawn in
 * batches. The trackball and opacity choices live in theOrvexGlobal and are stored there before
 * the view is refreshed. createRenderer must run before a pick, as it makes the picker.
 */
#include "view3d/RktRender3D.h"

#include "appstate/COrvexGlobal.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "view3d/RktPartActor.h"
#include "view3d/View3DHost.h"
#include "view3d/View3DLog.h"
#include "view3d/View3DWidget.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <vtkAssembly.h>
#include <vtkProp3DCollection.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkPropPicker.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

// Remembers the interactor that carries the callback, so that the observer can be taken off that
// same one when the renderer is made again or the view ends.
struct RktRender3D::Picking
{
    vtkSmartPointer<vtkPropPicker> picker;
    vtkSmartPointer<vtkCallbackCommand> callback;
    vtkSmartPointer<vtkRenderWindowInteractor> interactor;
};

RktRender3D::RktRender3D(QObject *watched, qint64 textureBytesPerDraw)
    : Render3D(watched), m_picking(std::make_unique<Picking>()), m_arrivals(textureBytesPerDraw)
{
    RktConsRender::setDisplayOptions(viewDisplayOptions());
    m_pickTimer.setSingleShot(true);
    m_pickTimer.setInterval(PickDelayMs);
    connect(&m_pickTimer, &QTimer::timeout, this, &RktRender3D::pickAfterClick);
    m_textureRender.setSingleShot(true);
    // With an interval of 0 the timer fires once the event loop has handled what is already
    // waiting, so textures that arrive together can share one draw.
    m_textureRender.setInterval(0);
    connect(&m_textureRender, &QTimer::timeout, this, &RktRender3D::drawArrivedTextures);
    connect(this, &Render3D::cameraPositionChanged, this, &Render3D::trackCameraMovement);
    connect(this, &Render3D::changedToSolidMode, this, &RktRender3D::trackSolidMode);
    connect(this, &Render3D::changedToJoystickMode, this, &RktRender3D::trackJoystickMode);
    connect(this, &Render3D::changedToTrackballMode, this, &RktRender3D::trackTrackballMode);
}

RktRender3D::~RktRender3D()
{
    clearScene();
    // The callback holds this view as a bare pointer, so it must not stay on an interactor that
    // something else keeps alive.
    if (m_picking->interactor)
        m_picking->interactor->RemoveObserver(m_picking->callback);
}

void RktRender3D::setControlButtons(QAbstractButton *trackballButton, QAbstractButton *opacityButton)
{
    setTrackballButton(trackballButton);
    m_opacityButton = opacityButton;
    if (trackballButton)
        connect(trackballButton, &QAbstractButton::toggled, this, &RktRender3D::trackball);
    if (opacityButton)
        connect(opacityButton, &QAbstractButton::toggled, this, &RktRender3D::opacity);
}

void RktRender3D::textureArrived(qint64 bytes, std::function<void()> show)
{
    m_arrivals.add(bytes, std::move(show));
    m_textureRender.start();
}

void RktRender3D::drawArrivedTextures()
{
    m_arrivals.showNext();
    reRender();
    // Starting the timer again, instead of looping here, lets the event loop handle input between
    // two draws.
    if (m_arrivals.waiting())
        m_textureRender.start();
}

int RktRender3D::threeDFlags() const
{
    if (!rocket())
        return 0;
    return editorMode() ? rocket()->threeDFlagsEdit() : rocket()->threeDFlags();
}

void RktRender3D::createRenderer()
{
    // The base call comes first because the renderer and interactor used below come from it.
    Render3D::createRenderer();
    setRenderer(Render3D::renderer());
    // On a second call the old observer has to go, or a press on an interactor that is still in
    // use would be counted twice.
    if (m_picking->interactor)
        m_picking->interactor->RemoveObserver(m_picking->callback);
    m_picking->picker = vtkSmartPointer<vtkPropPicker>::New();
    m_picking->callback = vtkSmartPointer<vtkCallbackCommand>::New();
    m_picking->callback->SetCallback(&RktRender3D::interactorCallback);
    m_picking->callback->SetClientData(this);
    m_picking->picker->AddObserver(vtkCommand::EndPickEvent, m_picking->callback);
    m_picking->interactor = interactor();
    if (m_picking->interactor) {
        for (unsigned long event : {vtkCommand::LeftButtonPressEvent, vtkCommand::LeftButtonReleaseEvent,
                                    vtkCommand::MouseMoveEvent})
            m_picking->interactor->AddObserver(event, m_picking->callback);
    }
    // Every mouse event in the widget keeps the camera in the design.
    if (auto *vtkWidget = qobject_cast<View3DWidget *>(widget()))
        connect(vtkWidget, &View3DWidget::mouseEvent, this, &Render3D::trackCameraMovement, Qt::UniqueConnection);
}

void RktRender3D::rendererCreated()
{
    setRenderer(Render3D::renderer());
}

bool RktRender3D::saveCamera()
{
    // When the base cannot save, the design keeps the camera text it had.
    if (!Render3D::saveCamera())
        return false;
    if (rocket() && m_usesDesignCamera)
        rocket()->setCameraState(cameraViewState().toText());
    return true;
}

bool RktRender3D::restoreCamera()
{
    // A false result tells regenerateScene to frame the whole design instead.
    if (!rocket() || !m_usesDesignCamera)
        return false;
    cameraViewState().fromText(rocket()->cameraState());
    return restoreBaseCamera();
}

bool RktRender3D::usesTrackballStyle() const
{
    return theOrvexGlobal && theOrvexGlobal->cameraTrackBall;
}

void RktRender3D::setDisplayOptions(const CRender3DOptions &options)
{
    Render3D::setDisplayOptions(options);
    RktConsRender::setDisplayOptions(options);
}

void RktRender3D::regenerateScene(bool fAttachToRenderer)
{
    // The order matters: old stages go before new ones are built, and the camera comes last
    // because framing needs the assembled scene.
    clearScene();
    buildStages();
    resetBackground();
    assembleStages(fAttachToRenderer);
    sceneRegenerated(0);
    sendInteractorKey(usesTrackballStyle() ? 'T' : 'J');
    if (m_opacityButton) {
        // Without the blocker a changed check mark would emit toggled() and run opacity(), which
        // refreshes the scene again in the middle of this rebuild.
        const QSignalBlocker blocker(m_opacityButton);
        m_opacityButton->setChecked(theOrvexGlobal && theOrvexGlobal->isOpaque);
    }
    // A design keeps the camera it was last seen with; one without a camera is framed whole.
    if (restoreCamera())
        reRender();
    else
        resetCameraAndSave();
}

// A negative highlightFor leaves the highlights alone, 0 clears them, and a positive value gives
// the selected part 1 and the others 2. Parts are matched by serial number, not by pointer; with
// no selected part, a positive value gives 2 throughout.
void RktRender3D::refreshActors(int highlightFor, const CRocketPart *selected)
{
    for (int stage = 1; stage <= MaxViewStages; ++stage) {
        for (const auto &actor : stageActors(stage)) {
            if (CRocketPart *part = actor->part(); part && highlightFor >= 0)
                part->setHighlight(highlightFor == 0 ? 0 : (selected && part->serialNo() == selected->serialNo() ? 1 : 2));
            actor->refresh();
        }
    }
    reRender();
}

void RktRender3D::partSelected(CRocketPart *part)
{
    // Unlike regenerateScene, this rebuild skips the background, the interactor key and the camera
    // steps.
    clearScene();
    buildStages();
    assembleStages(true);
    refreshActors(1, part);
}

void RktRender3D::partTreeLostFocus()
{
    refreshActors(0, nullptr);
}

void RktRender3D::refreshDisplayAttributes()
{
    resetBackground();
    refreshActors(-1, nullptr);
}

void RktRender3D::setToWireFrame()
{
    reRender();
}

void RktRender3D::trackSolidMode()
{
    if (!rocket())
        return;
    // Only bit 0 is cleared, in the flag set of the current mode: flags of 5 become 4.
    if (editorMode())
        rocket()->setThreeDFlagsEdit(rocket()->threeDFlagsEdit() & ~1);
    else
        rocket()->setThreeDFlags(rocket()->threeDFlags() & ~1);
}

void RktRender3D::trackJoystickMode()
{
    if (theOrvexGlobal)
        theOrvexGlobal->cameraTrackBall = false;
    if (QAbstractButton *button = trackballButton()) {
        sendInteractorKey('J');
        // An unblocked toggled() would call trackball() and rebuild the whole scene for a switch
        // that has already happened.
        const QSignalBlocker blocker(button);
        button->setChecked(false);
    }
}

void RktRender3D::trackTrackballMode()
{
    if (theOrvexGlobal)
        theOrvexGlobal->cameraTrackBall = true;
    if (QAbstractButton *button = trackballButton()) {
        sendInteractorKey('T');
        {
            // The inner scope ends the blocking before the host is asked for a refresh, so the
            // button's signals work again by then.
            const QSignalBlocker blocker(button);
            button->setChecked(true);
        }
        askForRefresh();
    }
}

void RktRender3D::opacity(bool on)
{
    if (theOrvexGlobal)
        theOrvexGlobal->isOpaque = on;
    refreshDisplayAttributes();
    askForRefresh();
}

void RktRender3D::trackball(bool on)
{
    if (theOrvexGlobal)
        theOrvexGlobal->cameraTrackBall = on;
    // The flag is stored above because regenerateScene reads it through usesTrackballStyle to
    // choose the interactor key.
    regenerateScene(true);
    askForRefresh();
}

void RktRender3D::askForRefresh()
{
    if (m_host)
        m_host->handleRefresh(1);
}

// A drag is told from a click by the count: the press makes it 1, the first move within the wait
// makes it -1, and pickAfterClick then drops the pick. The events still go on to the base filter.
bool RktRender3D::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        emit render3DNoPartSelected();
    // A press that moves is a drag of the camera, not a click.
    if (event->type() == QEvent::MouseMove && watched == widget() && m_pickPending)
        m_clickCount = -1;
    return Render3D::eventFilter(watched, event);
}

void RktRender3D::interactorCallback(vtkObject *, unsigned long eventId, void *clientData, void *)
{
    // VTK calls a static function, so the view comes back through the client data set in
    // createRenderer.
    auto *view = static_cast<RktRender3D *>(clientData);
    if (!theDesignSettings || !theDesignSettings->option(OrvexOption::Enable3DSelect))
        return;
    // The count rises before startClickTimer runs, since that call may overwrite it with -1 while
    // the camera dialog is open.
    if (eventId == vtkCommand::LeftButtonPressEvent) {
        ++view->m_clickCount;
        view->m_buttonDown = true;
        view->startClickTimer();
    } else if (eventId == vtkCommand::LeftButtonReleaseEvent) {
        view->m_buttonDown = false;
    }
}

void RktRender3D::startClickTimer()
{
    if (isCameraDialogVisible()) {
        m_pickPending = false;
        m_clickCount = -1;
        return;
    }
    // A second press joins the running wait without extending it: presses at 0 and 150 ms are both
    // counted when the timer fires at 200 ms.
    if (!m_pickPending) {
        m_pickPending = true;
        m_pickTimer.start();
    }
}

void RktRender3D::pickAfterClick()
{
    qCDebug(lcView3d) << "m_nClickCount:" << m_clickCount;
    // The count and the pending flag are reset before any return or signal, so a press made while
    // a slot runs starts a new count.
    const int clicks = m_clickCount;
    m_clickCount = 0;
    m_pickPending = false;
    vtkRenderWindowInteractor *iren = interactor();
    if (clicks == -1 || !iren || !renderer())
        return;
    const int *position = iren->GetEventPosition();
    // The first pick finds a whole stage assembly, not the single part in it, so a second pick
    // among the assembly's parts follows below.
    m_picking->picker->Pick(position[0], position[1], 0, renderer());
    vtkProp *prop = m_picking->picker->GetViewProp();
    if (!prop) {
        emit render3DNoPartSelected();
        return;
    }
    vtkAssembly *assembly = nullptr;
    for (int stage = 1; stage <= MaxViewStages; ++stage) {
        if (prop == stageAssembly(stage))
            assembly = stageAssembly(stage);
    }
    // A prop that is no stage assembly changes nothing: neither signal is sent, unlike a click on
    // empty space.
    if (!assembly)
        return;
    // The same place again among the assembly's parts gives the part's own actor.
    m_picking->picker->PickProp(position[0], position[1], renderer(), assembly->GetParts());
    if (RktPartActor *actor = actorShowing(m_picking->picker->GetViewProp()))
        emit render3DPartSelected(actor->part(), clicks >= 2);
}

RktPartActor *RktRender3D::actorShowing(const vtkProp *picked) const
{
    for (int stage = 1; stage <= MaxViewStages; ++stage) {
        for (const auto &actor : stageActors(stage)) {
            if (actor->showsProp(picked))
                return actor.get();
        }
    }
    return nullptr;
}
