/*
 * Runs a modal window with a live view of the rocket and renders a second, off-screen view when
 * the user saves. run sets up the window, the view and the connections, then blocks in exec.
 * saveImage is called from inside that loop, gets its picture from pictureView and ends the loop
 * by emitting endDisplay. Both work on the rocket, the saving step and the view that run has
 * stored in the members.
 */
#include "view3d/C3DTempController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanPromptService.h"
#include "view3d/C3DTempDlg.h"
#include "view3d/RktRender3D.h"

#include <vtkCamera.h>
#include <vtkRenderer.h>

namespace {

CRender3DOptions exportOptions()
{
    return theOrvexGlobal ? theOrvexGlobal->exportRender3DOptions : CRender3DOptions();
}

} // namespace

C3DTempController::C3DTempController() = default;

C3DTempController::~C3DTempController() = default;

void C3DTempController::run(QWidget *parent, CRocket *rocket, SaveFunction save)
{
    C3DTempDlg dialog(parent);
    m_dialog = &dialog;
    m_rocket = rocket;
    m_save = std::move(save);
    connect(this, &C3DTempController::endDisplay, &dialog, &QDialog::accept);
    connect(dialog.cancelBtn, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(dialog.saveImageBtn, &QPushButton::clicked, this, &C3DTempController::saveImage);
    m_view = std::make_unique<RktRender3D>(&dialog, RktRender3D::TextureBytesPerDraw);
    m_view->setUsesDesignCamera(false);
    m_view->setDisplayOptions(exportOptions());
    m_view->setRocket(rocket);
    m_view->attachToWidget(dialog.displayWidget);
    connect(dialog.cameraController, &QPushButton::clicked, m_view.get(), &Render3D::showModalCameraController);
    m_view->regenerateScene(true);
    m_view->reRender();
    dialog.exec();
    // After a cancel the view still exists and is released here, while the dialog and its display
    // widget are alive; after a successful save it is already null and this does nothing.
    m_view.reset();
    m_dialog = nullptr;
}

std::unique_ptr<RktRender3D> C3DTempController::pictureView() const
{
    const CRender3DOptions options = exportOptions();
    const CRender3DOptions defaults;
    // Width and height fall back separately: a width of 0 with a height of 600 gives the default
    // width and 600.
    const int width = options.imageWidth > 0 ? options.imageWidth : defaults.imageWidth;
    const int height = options.imageHeight > 0 ? options.imageHeight : defaults.imageHeight;
    auto picture = std::make_unique<RktRender3D>(nullptr, RktRender3D::TextureBytesPerDraw);
    picture->setUsesDesignCamera(false);
    picture->setDisplayOptions(options);
    picture->setRocket(m_rocket);
    picture->setupOffscreen(width, height);
    picture->regenerateScene(true);
    // The picture saved shows the textures: their pictures come while the window goes on.
    picture->awaitTextures();
    if (m_view && m_view->activeCamera() && picture->activeCamera()) {
        picture->activeCamera()->DeepCopy(m_view->activeCamera());
        // The copied camera brings the shown view's clipping planes along, so they are fitted
        // again to what this renderer holds.
        picture->renderer()->ResetCameraClippingRange();
    }
    picture->reRender();
    return picture;
}

void C3DTempController::saveImage()
{
    if (!m_save)
        return;
    const std::unique_ptr<RktRender3D> picture = pictureView();
    QString errorText;
    if (!m_save(picture.get(), &errorText)) {
        QzanPromptService::current()->message(m_dialog, QzanPromptService::Warning, tr("Save image"), errorText);
        return;
    }
    m_view.reset();
    emit endDisplay();
}
