/*
 * Keeps the 2-D drawing, the 3-D view and the main window in step with the open design. Commands
 * write the view type, the stage count or the selection states into the rocket and then send a
 * refresh mask; handleRefresh reads the rocket back, picks the page and redraws. A selection made
 * through partSelected only marks a redraw as due, and counters of running broadcasts and held
 * commands delay it until the last of them ends. A close or a design request that had to wait is
 * replayed from the event loop once no step or long operation is left.
 */
#include "app/COrvexController.h"
#include "app/COrvexController_Shared.h"
#include "app/SimulationPrepHost.h"
#include "simsetup/C6DOFPrepController.h"

#include "app/CPluginController.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketDesignHost.h"
#include "design/CRocketPartNode.h"
#include "design/CRocketPartTree.h"
#include "foundation/QzanPromptService.h"
#include "mainwindow/CRocketSplitViewController.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/COrvexDoc.h"
#include "render2d/CRender.h"
#include "results/CSimulationTable.h"
#include "svg/widgets/QzanView.h"
#include "view3d/RktRender3D.h"

#include <QApplication>
#include <QDebug>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Selection states of parts in the drawings.
enum PartSelectionState : int { NotSelected = 0, Selected = 1, OtherSelected = 2 };

// True when a part's state changed.
bool setSelectionStates(CRocket &rocket, const CRocketPart *selected)
{
    bool changed = false;
    for (int stage = 1; stage <= 3; ++stage) {
        CRocketPartList parts;
        rocket.collectStagePartsToList(stage, parts, PartSelection::All, true);
        for (CRocketPart *part : parts) {
            // With the second of three parts selected the states become 2, 1, 2; with no selection
            // they become 0, 0, 0. Every listed part is written even after a change was found,
            // since the result only tells the caller whether a redraw is needed.
            const int state = !selected ? NotSelected : part == selected ? Selected : OtherSelected;
            changed = changed || part->highlight() != state;
            part->setHighlight(state);
        }
    }
    return changed;
}

} // namespace

COrvexController::COrvexController() = default;

COrvexController::~COrvexController()
{
    // Views hold the rocket and the window's widgets: they go first, the window last.
    m_splitView.reset();
    m_view3D.reset();
    m_render2D.reset();
    m_designController.reset();
    // The widget belongs to the window. The pointer is cleared while the window still exists, so
    // an event arriving during the window's destruction finds null in eventFilter.
    m_view2DWidget = nullptr;
    m_splash.reset();
    m_savedState.reset();
    m_document.reset();
    m_mainWindow.reset();
    m_pluginController.reset();
}

CRocket *COrvexController::rocket() const
{
    return m_document ? &m_document->rocket() : nullptr;
}

void COrvexController::forceRefresh(int nMask)
{
    // A count, not a flag, because a receiver may broadcast again. The inner call's
    // postSelectionRedraw then still sees a count above zero and returns; the outermost one posts
    // the redraw.
    ++m_broadcasts;
    emit refresh(nMask);
    --m_broadcasts;
    postSelectionRedraw();
}

CSimulationTable *COrvexController::currentSimulationTable()
{
    // The name is kept in a member, so while no widget of the program has the focus the last one
    // noted still decides. Another focused widget replaces it, and the choice falls back to
    // simulation_list.
    if (QWidget *focus = QApplication::focusWidget())
        m_focusName = focus->objectName();
    if (!m_mainWindow)
        return nullptr;
    if (m_focusName == QLatin1String("recommended_motors_list"))
        return m_mainWindow->recommended_motors_list;
    return m_mainWindow->simulation_list;
}

void COrvexController::updateMainform()
{
    if (!m_mainWindow)
        return;
    // The spaces around the word belong to the title's layout: a design named a.rkt gives "Orvex
    // Pro - a.rkt". Both texts go into one arg call, so a percent sign with a digit in a file name
    // is not taken for a placeholder.
    const QString edition = QStringLiteral(" Pro ");
    if (!m_designFileName.isEmpty())
        m_mainWindow->setWindowTitle(translated("Orvex%1- %2").arg(edition, m_designFileName));
    else
        m_mainWindow->setWindowTitle(translated("Orvex%1- Untitled").arg(edition));
}

// --- Long operations

COrvexController::LongOperation::LongOperation(COrvexController &controller, const QString &what)
    : m_controller(controller)
    , m_previous(controller.m_busyWith)
{
    // An empty text gets a substitute because isBusy recognises an operation by its text not being
    // empty.
    controller.m_busyWith = what.isEmpty() ? QStringLiteral("an operation") : what;
}

COrvexController::LongOperation::~LongOperation()
{
    // Restoring the previous text keeps the controller busy while an outer operation goes on, so
    // these objects must end in the reverse order of their creation. The call below then does
    // nothing until the outermost one ends.
    m_controller.m_busyWith = m_previous;
    m_controller.honourWaitingRequests();
}

COrvexController::Step::Step(COrvexController &controller)
    : m_controller(controller)
{
    ++controller.m_stepDepth;
}

COrvexController::Step::~Step()
{
    // The depth drops first; otherwise requestsWait would still see this step and the waiting
    // requests would stay where they are.
    --m_controller.m_stepDepth;
    m_controller.honourWaitingRequests();
}

void COrvexController::honourWaitingRequests()
{
    // Runs at the end of each step and long operation, and acts only when neither these nor an
    // armed start-up remain.
    if (requestsWait() || isBusy())
        return;
    // The close wins over a waiting design, which is dropped. m_exitQueued keeps a second step
    // that ends before the event loop runs from queueing fileExit again.
    if (m_exitWaiting) {
        m_waitingDesign.clear();
        if (!m_exitQueued) {
            m_exitQueued = true;
            QMetaObject::invokeMethod(this, &COrvexController::fileExit, Qt::QueuedConnection);
        }
        return;
    }
    if (!m_waitingDesign.isEmpty()) {
        // Taking the name out of the member first means the next step to end does not open the
        // design twice. The queued call holds its own copy and runs from the event loop, not
        // inside the destructor that led here.
        const QString fileName = std::exchange(m_waitingDesign, QString());
        QMetaObject::invokeMethod(this, [this, fileName] { fileRead(fileName); }, Qt::QueuedConnection);
    }
}

bool COrvexController::refuseWhileBusy()
{
    // Only a long operation refuses; a step alone does not.
    if (!isBusy())
        return false;
    QzanPromptService::current()->message(
        m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
        translated("Orvex is busy with %1.\nPlease wait until it has finished and try again.").arg(m_busyWith));
    return true;
}

// --- Refresh protocol

int COrvexController::showViewPage(int viewType, int nMask)
{
    // The main window must exist; handleRefresh checks it before calling.
    QStackedWidget *stack = m_mainWindow->mainViewStack;
    switch (viewType) {
    case OX::View3D:
        if (stack->currentIndex() != m_page3D) {
            stack->setCurrentIndex(m_page3D);
            nMask |= OX::Refresh_Redraw;
        }
        return nMask;
    case OX::ViewSplit:
        stack->setCurrentIndex(m_pageSplit);
        return nMask | OX::Refresh_Redraw;
    default:
        if (stack->currentIndex() != m_page2D)
            stack->setCurrentIndex(m_page2D);
        if (m_render2D) {
            // The drawing changes between the base view and the side or top view.
            const bool drawnAsBase = m_render2D->isBaseView();
            // Going from the side view to the base view, or back, adds the redraw. Side to top
            // counts as the same kind here, because switchTo2DView already sends a redraw for that
            // change.
            if ((viewType == OX::ViewBase && !drawnAsBase)
                || ((viewType == OX::ViewSide || viewType == OX::ViewTop) && drawnAsBase))
                nMask |= OX::Refresh_Redraw;
        }
        return nMask;
    }
}

void COrvexController::draw2DView(int viewType, bool fitToView)
{
    bool composed = false;
    if (m_render2D && m_view2DWidget) {
        m_render2D->fitToView(fitToView ? m_view2DWidget : nullptr);
        composed = true;
        switch (viewType) {
        case OX::ViewBase:
            m_render2D->renderBaseView(0, m_view2DWidget->document());
            break;
        case OX::ViewSide:
            m_render2D->renderSideView(0, m_view2DWidget->document());
            break;
        case OX::ViewTop:
            m_render2D->renderTopView(0, m_view2DWidget->document());
            break;
        default:
            // Nothing was composed for this view type, so the damage the drawing reports does not
            // describe this call and the whole widget is repainted below.
            composed = false;
            break;
        }
    }
    if (!m_view2DWidget)
        return;
    // The view paints again only what the drawing changed, when it changed only some parts.
    if (!composed || m_render2D->damagedWhole()) {
        m_view2DWidget->redraw();
        return;
    }
    const QRegion region = m_render2D->damagedRegion();
    // The callback captures the local region by reference, so it is valid only until redrawRegion
    // returns.
    m_view2DWidget->redrawRegion(region, [this, &region](QPainter &painter) {
        m_render2D->paintWithin(region, [this, &painter] { m_view2DWidget->paint(&painter, DrawingPaintBound); });
    });
}

void COrvexController::recalculateForRefresh(int nMask)
{
    if (m_document)
        OX::recalculateForRefresh(m_document->rocket(), nMask);
}

void COrvexController::handleRefresh(int nMask)
{
    // A refresh sent by something this one sets off is dropped, not queued. Only a resize of the
    // 2-D view is remembered, through m_resizedInRefresh.
    if (m_refreshing) {
        qDebug() << "COrvexController::handleRefresh() - Already in progress. Skipping this request.";
        return;
    }
    if (!m_mainWindow || !m_document)
        return;
    // Every view redraws with this broadcast.
    if (nMask & OX::Refresh_Redraw)
        m_selectionRedrawDue = false;
    // Set before the page changes, because switching the stack can resize the 2-D view and
    // view2DResized must then postpone its drawing.
    m_refreshing = true;
    CRocket &rocket = m_document->rocket();
    const int viewType = rocket.viewType();
    nMask = showViewPage(viewType, nMask);
    if (viewType != OX::ViewSplit) {
        // When the 3-D view does not exist, draw2DView gets the 3-D type, composes nothing and
        // just repaints the widget.
        const bool show3D = m_view3D && viewType == OX::View3D;
        // The full redraw takes precedence: a mask with both bits set does not run the light one
        // as well.
        if (nMask & OX::Refresh_Redraw) {
            if (show3D)
                m_view3D->regenerateScene(true);
            else
                draw2DView(viewType);
        } else if (nMask & OX::Refresh_LightRedraw) {
            if (show3D)
                m_view3D->refreshDisplayAttributes();
            else
                draw2DView(rocket.viewTypeEdit());
        }
    }
    m_mainWindow->viewButtonBar->refreshState(&rocket, false);
    m_refreshing = false;
    // Comes after m_refreshing is cleared, or view2DResized would only postpone itself again.
    if (std::exchange(m_resizedInRefresh, false))
        view2DResized();
}

void COrvexController::view2DResized()
{
    if (!m_document)
        return;
    // A view resized while a refresh draws it is fitted again once the refresh is done.
    if (m_refreshing) {
        m_resizedInRefresh = true;
        return;
    }
    const int viewType = m_document->rocket().viewType();
    if (viewType == OX::ViewSide || viewType == OX::ViewTop || viewType == OX::ViewBase)
        draw2DView(viewType);
}

void COrvexController::redraw2DView()
{
    // Goes straight to handleRefresh instead of through the signal, so the signal's other
    // receivers do not run.
    handleRefresh(OX::Refresh_Redraw);
}

// --- Window events

bool COrvexController::eventFilter(QObject *watched, QEvent *event)
{
    // Hovering is enough to give the drawing the keyboard focus, without a click.
    if (m_view2DWidget && watched == m_view2DWidget && event->type() == QEvent::HoverMove)
        m_view2DWidget->setFocus(Qt::OtherFocusReason);
    // Escape is swallowed for whatever object this filter watches, whether or not a splash is
    // showing.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        finishSplash();
        return true;
    }
    if (auto *dock = qobject_cast<QDockWidget *>(watched)) {
        // Dropping these two events keeps a docked window from being floated by a double click or
        // dragged away with the mouse. A floating one still receives them and can be moved.
        if (!dock->isFloating()
            && (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove))
            return true;
    }
    // The 1000 pixels are a wish: Qt fits the dock's height to the space and the size limits there
    // are. The event itself goes on to the window.
    if (m_mainWindow && watched == m_mainWindow.get() && event->type() == QEvent::Resize)
        m_mainWindow->resizeDocks({m_mainWindow->viewDocWidget}, {1000}, Qt::Vertical);
    return QObject::eventFilter(watched, event);
}

// --- Views

void COrvexController::switchTo2DView(int viewType)
{
    CRocket *current = rocket();
    if (!current || current->viewType() == viewType)
        return;
    // Has to look at the old view type, so it comes before setViewType. viewAs_3D and
    // restore3DViewAfterEditor later ask wasCameraControllerHidden to bring the controller back.
    if (current->viewType() == OX::View3D && m_view3D)
        m_view3D->hideCameraController();
    if (m_view2DWidget) {
        m_view2DWidget->setZoomFactor(1.0);
        m_view2DWidget->ZoomOriginal();
    }
    // The rocket carries the view type to the receivers, so it is set before the broadcast;
    // handleRefresh would otherwise show the old page.
    current->setViewType(viewType);
    emit refresh(OX::Refresh_Redraw);
}

void COrvexController::viewAs_2Dplan()
{
    switchTo2DView(OX::ViewSide);
}

void COrvexController::viewAs_2Dbase()
{
    switchTo2DView(OX::ViewBase);
}

void COrvexController::viewAs_2Dtop()
{
    switchTo2DView(OX::ViewTop);
}

void COrvexController::viewAs_3D()
{
    CRocket *current = rocket();
    if (!current || current->viewType() == OX::View3D)
        return;
    current->setViewType(OX::View3D);
    if (m_view3D && m_view3D->wasCameraControllerHidden())
        m_view3D->showCameraController();
    emit refresh(OX::Refresh_All);
}

void COrvexController::viewAs_SplitScreen()
{
}

void COrvexController::setViewStageCount(int count)
{
    CRocket *current = rocket();
    // A two-stage rocket refuses a count of 3 and keeps the count it had.
    if (!current || current->viewStageCount() == count || current->stageCount() < count)
        return;
    current->setViewStageCount(count);
    emit refresh(OX::Refresh_Redraw);
}

void COrvexController::viewStages1()
{
    setViewStageCount(1);
}

void COrvexController::viewStages2()
{
    setViewStageCount(2);
}

void COrvexController::viewStages3()
{
    setViewStageCount(3);
}

void COrvexController::measureDimensions()
{
    if (!theOrvexGlobal)
        return;
    // Each call toggles the mode. Switching it on resets the text to the bare prefix, dropping an
    // earlier measurement; switching it off leaves the text alone.
    theOrvexGlobal->measureMode = !theOrvexGlobal->measureMode;
    if (theOrvexGlobal->measureMode)
        theOrvexGlobal->measureText = QString::fromLatin1(COrvexGlobal::MeasuredDistancePrefix);
    emit refresh(OX::Refresh_Redraw);
}

void COrvexController::restoreViewWindow()
{
    if (!m_mainWindow)
        return;
    m_mainWindow->viewDocWidget->setFloating(false);
    m_mainWindow->addDockWidget(Qt::BottomDockWidgetArea, m_mainWindow->viewDocWidget);
}

void COrvexController::setActiveWindow()
{
    if (m_mainWindow)
        m_mainWindow->activateWindow();
}

void COrvexController::leave3DViewForEditor()
{
    CRocket *current = rocket();
    if (current && current->viewType() == OX::View3D) {
        // Remembers that the editor caused the switch, so a user who was already in a 2-D view is
        // not sent to 3-D when it closes.
        m_editorSwitchedView = true;
        viewAs_2Dplan();
    } else {
        m_editorSwitchedView = false;
    }
}

void COrvexController::restore3DViewAfterEditor()
{
    if (!m_editorSwitchedView)
        return;
    m_editorSwitchedView = false;
    CRocket *current = rocket();
    // The user may have gone back to 3-D while the editor was open; nothing is left to restore
    // then.
    if (!current || current->viewType() == OX::View3D)
        return;
    if (m_view3D && m_view3D->wasCameraControllerHidden())
        m_view3D->showCameraController();
    current->setViewType(OX::View3D);
    emit refresh(OX::Refresh_All);
}

// --- Part selection

void COrvexController::partSelected(CRocketPart *pPart, bool fEditWindow)
{
    if (!theOrvexGlobal || !m_document)
        return;
    // With selection switched off for both views the component tree is not told either.
    if (!theOrvexGlobal->option(OrvexOption::Enable2DSelect) && !theOrvexGlobal->option(OrvexOption::Enable3DSelect))
        return;
    // The views show the selection at their next redraw: the one the command in hand sends when it
    // changed the design too (a delete, an add), else one of their own once it is done. A large
    // design is so drawn once per command, not once more per selection it makes on its way.
    if (setSelectionStates(m_document->rocket(), pPart)) {
        m_selectionRedrawDue = true;
        postSelectionRedraw();
    }
    // Runs even when no state changed, because the tree also needs fEditWindow for a part that was
    // already selected.
    if (m_mainWindow)
        m_mainWindow->rocket_comp_tree->renderPartSelected(pPart, fEditWindow);
}

void COrvexController::postSelectionRedraw()
{
    // A broadcast being delivered, or a command of the design pages, may redraw yet: the end of the
    // last of them posts the redraw, so nothing waits by polling (a command may hold a dialog open).
    if (!m_selectionRedrawDue || m_selectionRedrawPosted || m_broadcasts > 0 || m_heldRedraws > 0)
        return;
    // However many selections one command makes, a single timer is pending. It fires when control
    // returns to the event loop.
    m_selectionRedrawPosted = true;
    QTimer::singleShot(0, this, &COrvexController::redrawForSelection);
}

void COrvexController::redrawForSelection()
{
    // Cleared before the checks, so that postSelectionRedraw can post again if this call has to
    // give up.
    m_selectionRedrawPosted = false;
    // A broadcast redraw in the meantime has already shown the selection; handleRefresh cleared
    // the mark.
    if (!m_selectionRedrawDue)
        return;
    // A receiver of a broadcast processed events, or a command of the design pages did: the end of
    // the broadcast or of the command posts the redraw again.
    if (m_broadcasts > 0 || m_heldRedraws > 0)
        return;
    // The due mark is left for handleRefresh to clear on receiving this mask. If that call is
    // skipped, the selection stays due for a later redraw.
    emit refresh(OX::Refresh_Redraw);
}

void COrvexController::holdSelectionRedraws(bool hold)
{
    // Two nested holds count 1, 2 and their releases 1, 0, so only the last release lets the
    // redraw be posted. A release without a hold stays at 0 instead of going negative and
    // cancelling a later hold.
    m_heldRedraws = std::max(0, m_heldRedraws + (hold ? 1 : -1));
    postSelectionRedraw();
}

void COrvexController::partLostFocus()
{
    if (!m_document || !m_mainWindow)
        return;
    // The cast is unchecked, so the tree may hold only CRocketPartNode items. No current item
    // gives null, which leaves every part unselected.
    const auto *node = static_cast<const CRocketPartNode *>(m_mainWindow->rocket_comp_tree->currentItem());
    if (setSelectionStates(m_document->rocket(), node ? node->part() : nullptr))
        emit refresh(OX::Refresh_Redraw);
}

void COrvexController::clearPartSelection()
{
    // Sends the redraw at once instead of marking it as due, and only when a part's state really
    // changed.
    if (m_document && setSelectionStates(m_document->rocket(), nullptr))
        emit refresh(OX::Refresh_Redraw);
}

// True tells the caller to stop its command, the user having been told why. Without a design
// controller nothing can be in editing, so the command goes on.
bool refusedWhileEditing(CRocketDesignController *design, QWidget *window, QzanPromptService::Severity severity,
                         const char *text)
{
    if (!design || !design->isEditingComponent())
        return false;
    QzanPromptService::current()->message(window, severity, translated("Orvex"), translated(text));
    return true;
}
