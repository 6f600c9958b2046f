#include "drawing/CExport3DBase.h"

#include "appstate/COrvexGlobal.h"
#include "view3d/RktRender3D.h"
#include "view3d/vtkCustomOBJExporter.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <vtkBMPWriter.h>
#include <vtkIVExporter.h>
#include <vtkImageWriter.h>
#include <vtkJPEGWriter.h>
#include <vtkOOGLExporter.h>
#include <vtkPNGWriter.h>
#include <vtkPOVExporter.h>
#include <vtkRIBExporter.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>
#include <vtkVRMLExporter.h>
#include <vtkWindowToImageFilter.h>
#include <vtkX3DExporter.h>

#include <memory>

namespace {

// The extension that decides the writer: the output name's when it is one of the mode's, else the
// chosen filter's.
QString writerExtension(const QString &outputName, const QString &defaultExtension, const QStringList &known)
{
    QString suffix = QLatin1Char('.') + QFileInfo(outputName).suffix().toLower();
    if (suffix == QLatin1String(".jpeg"))
        suffix = QStringLiteral(".jpg");
    return known.contains(suffix) ? suffix : defaultExtension;
}

const QStringList kImageExtensions{".png", ".jpg", ".bmp"};
const QStringList kModelExtensions{".obj", ".mtl", ".wrl", ".rib", ".iv", ".oogl", ".x3d", ".pov"};

template<class Exporter> bool exportScene(vtkRenderWindow *window, const QString &file)
{
    auto exporter = vtkSmartPointer<Exporter>::New();
    exporter->SetFileName(QFile::encodeName(file).constData());
    exporter->SetRenderWindow(window);
    exporter->Write();
    return true;
}

} // namespace

CExport3DBase::CExport3DBase() = default;

CExport3DBase::~CExport3DBase() = default;

bool CExport3DBase::exportModel(QWidget *parent)
{
    m_mode = Model;
    return selectOutputFile(parent);
}

bool CExport3DBase::exportImage(QWidget *parent)
{
    m_mode = Image;
    return selectOutputFile(parent);
}

bool CExport3DBase::selectOutputFile(QWidget *parent)
{
    if (m_mode == Image) {
        setFilter(QStringLiteral("PNG (*.png);;JPEG (*.jpg);;BMP (*.bmp);;"));
        setSettingsKey(QStringLiteral("Export3DImage"));
        setDefaultExtension(QStringLiteral(".jpg"));
    } else {
        setCaption(tr("Orvex - Export 3D model."));
        setFilter(QStringLiteral("OBJ (*.obj);;Wave Front (*.mtl);;VRML (*.wrl);;RenderMan (*.rib);;Open inventor "
                                 "(*.iv);;Geomview (*.oogl);;X3D (*.x3d);;POV (*.pov);;"));
        setSettingsKey(QStringLiteral("Export3DModel"));
        setDefaultExtension(QStringLiteral(".obj"));
    }
    return CExporter::selectOutputFile(parent);
}

bool CExport3DBase::writeFile(RktRender3D *view)
{
    setErrorText(QString());
    const QString file = exportFileName(false);
    vtkRenderWindow *window = view ? view->renderWindow() : nullptr;
    if (!window) {
        setErrorText(tr("There is no 3-D view to export to %1.").arg(file));
        return false;
    }
    // A model of some of the parts is none of the design: past the view's bound no model is written
    // (a picture shows what the view shows, the bound named).
    if (m_mode != Image && !view->partsLeftOutText().isEmpty()) {
        setErrorText(tr("The 3-D model %1 is not written: %2").arg(file, view->partsLeftOutText()));
        return false;
    }
    window->Render();
    const bool written = m_mode == Image ? writeImage(view, writerExtension(file, defaultExtension(), kImageExtensions))
                                         : writeModel(view, writerExtension(file, defaultExtension(), kModelExtensions));
    if (!written && !errorText().isEmpty())
        return false;
    if (QFileInfo(file).size() > 0)
        return true;
    setErrorText(tr("The file %1 could not be written.").arg(file));
    return false;
}

bool CExport3DBase::writeImage(RktRender3D *view, const QString &extension)
{
    auto grab = vtkSmartPointer<vtkWindowToImageFilter>::New();
    grab->SetInput(view->renderWindow());
    grab->SetInputBufferTypeToRGB();
    grab->ReadFrontBufferOff();
    grab->Update();
    vtkSmartPointer<vtkImageWriter> writer;
    if (extension == QLatin1String(".jpg")) {
        auto jpeg = vtkSmartPointer<vtkJPEGWriter>::New();
        const int quality = view->viewDisplayOptions().quality;
        if (quality >= 0)
            jpeg->SetQuality(qBound(0, quality, 100));
        writer = jpeg;
    } else if (extension == QLatin1String(".png")) {
        writer = vtkSmartPointer<vtkPNGWriter>::New();
    } else if (extension == QLatin1String(".bmp")) {
        writer = vtkSmartPointer<vtkBMPWriter>::New();
    } else {
        return false;
    }
    const QByteArray name = QFile::encodeName(exportFileName(false));
    writer->SetFileName(name.constData());
    writer->SetInputConnection(grab->GetOutputPort());
    writer->Write();
    return true;
}

bool CExport3DBase::writeModel(RktRender3D *view, const QString &extension)
{
    vtkRenderWindow *window = view->renderWindow();
    const QString file = exportFileName(false);
    if (extension == QLatin1String(".obj") || extension == QLatin1String(".mtl")) {
        auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
        exporter->SetFilePrefix(QFile::encodeName(file).constData());
        exporter->SetRenderWindow(window);
        exporter->setExportFlag(false);
        if (exporter->writeScene(nullptr))
            return true;
        setErrorText(exporter->errorText());
        return false;
    }
    if (extension == QLatin1String(".rib")) {
        // The RenderMan exporter adds ".rib" to its prefix.
        auto exporter = vtkSmartPointer<vtkRIBExporter>::New();
        const QFileInfo info(file);
        exporter->SetFilePrefix(
            QFile::encodeName(info.path() + QLatin1Char('/') + info.completeBaseName()).constData());
        exporter->SetRenderWindow(window);
        exporter->Write();
        return true;
    }
    using Writer = bool (*)(vtkRenderWindow *, const QString &);
    const struct
    {
        const char *extension;
        Writer write;
    } writers[] = {{".wrl", &exportScene<vtkVRMLExporter>}, {".iv", &exportScene<vtkIVExporter>},
                   {".oogl", &exportScene<vtkOOGLExporter>}, {".x3d", &exportScene<vtkX3DExporter>},
                   {".pov", &exportScene<vtkPOVExporter>}};
    for (const auto &writer : writers)
        if (extension == QLatin1String(writer.extension))
            return writer.write(window, file);
    return false;
}

bool CExport3DBase::DoConversion()
{
    CRocket *design = m_rocket ? m_rocket : rocket();
    if (!design) {
        setErrorText(tr("There is no design to export."));
        return false;
    }
    RktRender3D view;
    view.setUsesDesignCamera(false);
    if (theOrvexGlobal)
        view.setDisplayOptions(theOrvexGlobal->exportRender3DOptions);
    view.setRocket(design);
    view.setupOffscreen(320, 200);
    view.regenerateScene(true);
    view.reRender();
    return writeFile(&view);
}
