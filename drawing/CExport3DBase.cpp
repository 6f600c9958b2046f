#include "drawing/CExport3DBase.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/FileCommit.h"
#include "foundation/RegularFile.h"
#include "view3d/RktRender3D.h"
#include "view3d/vtkCustomOBJExporter.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <vtkBMPWriter.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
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

// Runs a toolkit object's write; false when the object reported an error meanwhile (a write that
// failed part-way, the disk full).
bool writtenWithoutError(vtkObject *writer, const std::function<void()> &write)
{
    bool failed = false;
    auto observer = vtkSmartPointer<vtkCallbackCommand>::New();
    observer->SetClientData(&failed);
    observer->SetCallback([](vtkObject *, unsigned long, void *failedFlag, void *) { *static_cast<bool *>(failedFlag) = true; });
    const unsigned long tag = writer->AddObserver(vtkCommand::ErrorEvent, observer);
    write();
    writer->RemoveObserver(tag);
    return !failed;
}

// The exporters that write the file of the name they are given.
template<class Exporter> bool exportScene(vtkRenderWindow *window, const QByteArray &file)
{
    auto exporter = vtkSmartPointer<Exporter>::New();
    exporter->SetFileName(file.constData());
    exporter->SetRenderWindow(window);
    return writtenWithoutError(exporter, [&] { exporter->Write(); });
}

// The RenderMan exporter adds this to the prefix it is given, which it also names its picture after.
const QString kRibEnding = QStringLiteral(".rib");
// The largest model of the parts the 3-D view draws that is read back to be put under its name.
constexpr qint64 kMostModelBytes = qint64(1024) * 1024 * 1024;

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
    if (!mayBeWritten())
        return false;
    window->Render();
    if (m_mode == Image)
        return writeImage(view, writerExtension(file, defaultExtension(), kImageExtensions));
    return writeModel(view, writerExtension(file, defaultExtension(), kModelExtensions));
}

bool CExport3DBase::mayBeWritten()
{
    // The temporary file the write will need is made and dropped: what refuses it refuses the export.
    const QString file = exportFileName(false);
    QzanCommitPath probe(file);
    if (probe.open())
        return true;
    setErrorText(tr("The file %1 is not written: %2").arg(file, probe.errorString()));
    return false;
}

bool CExport3DBase::writeThroughCommit(const QString &ending, const std::function<bool(const QByteArray &)> &write,
                                       const std::function<QByteArray(const QByteArray &)> &mended)
{
    const QString file = exportFileName(false);
    QzanCommitPath output(file, ending);
    if (!output.open()) {
        setErrorText(tr("The file %1 is not written: %2").arg(file, output.errorString()));
        return false;
    }
    QString reason;
    if (!write(QFile::encodeName(output.writerPrefix()))) {
        reason = tr("The writer failed");
    } else if (mended) {
        // The writer named its own file in it: the bytes go to the file under the file's name.
        RegularFile written(output.writerFileName());
        QByteArray bytes;
        if (openRegularFile(written, kMostModelBytes, reason))
            bytes = mended(written.readAll());
        reason = bytes.isEmpty() && reason.isEmpty() ? tr("Nothing was written") : reason;
        if (!bytes.isEmpty() && saveWholeFile(file, bytes, &reason))
            return true;
    } else if (output.commit()) {
        return true;
    } else {
        reason = output.errorString();
    }
    setErrorText(tr("The file %1 could not be written: %2").arg(file, reason));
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
    writer->SetInputConnection(grab->GetOutputPort());
    return writeThroughCommit(QString(), [&writer](const QByteArray &name) {
        writer->SetFileName(name.constData());
        return writtenWithoutError(writer, [&] { writer->Write(); }) && writer->GetErrorCode() == 0;
    });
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
    if (extension == QLatin1String(".x3d"))
        return writeX3D(window);
    if (extension == QLatin1String(".rib"))
        return writeRenderMan(window);
    using Writer = bool (*)(vtkRenderWindow *, const QByteArray &);
    const struct
    {
        const char *extension;
        Writer write;
    } writers[] = {{".wrl", &exportScene<vtkVRMLExporter>}, {".iv", &exportScene<vtkIVExporter>},
                   {".oogl", &exportScene<vtkOOGLExporter>}, {".pov", &exportScene<vtkPOVExporter>}};
    for (const auto &writer : writers) {
        if (extension == QLatin1String(writer.extension))
            return writeThroughCommit(QString(), [&](const QByteArray &name) { return writer.write(window, name); });
    }
    return false;
}

bool CExport3DBase::writeX3D(vtkRenderWindow *window)
{
    // The exporter names the file in the model; it writes into memory.
    const QString file = exportFileName(false);
    auto exporter = vtkSmartPointer<vtkX3DExporter>::New();
    exporter->SetFileName(QFile::encodeName(file).constData());
    exporter->SetRenderWindow(window);
    exporter->WriteToOutputStringOn();
    const bool written = writtenWithoutError(exporter, [&] { exporter->Write(); });
    const QByteArray model(exporter->GetOutputString(), int(exporter->GetOutputStringLength()));
    QString reason = tr("Nothing was written");
    if (written && !model.isEmpty() && saveWholeFile(file, model, &reason))
        return true;
    setErrorText(tr("The file %1 could not be written: %2").arg(file, reason));
    return false;
}

bool CExport3DBase::writeRenderMan(vtkRenderWindow *window)
{
    // The exporter adds ".rib" to its prefix and names the picture it renders after the prefix.
    const QFileInfo info(exportFileName(false));
    const QByteArray prefix = QFile::encodeName(info.path() + QLatin1Char('/') + info.completeBaseName());
    QByteArray writerPrefix;
    return writeThroughCommit(
        kRibEnding,
        [&](const QByteArray &name) {
            writerPrefix = name;
            auto exporter = vtkSmartPointer<vtkRIBExporter>::New();
            exporter->SetFilePrefix(name.constData());
            exporter->SetRenderWindow(window);
            return writtenWithoutError(exporter, [&] { exporter->Write(); });
        },
        [&](QByteArray model) {
            // It writes on its disk file unchecked: one that did not reach its end is none.
            if (!model.endsWith("FrameEnd\n"))
                return QByteArray();
            return model.replace("\"" + writerPrefix + ".tif\"", "\"" + prefix + ".tif\"");
        });
}

bool CExport3DBase::DoConversion()
{
    CRocket *design = m_rocket ? m_rocket : rocket();
    if (!design) {
        setErrorText(tr("There is no design to export."));
        return false;
    }
    // Nothing is drawn for a file that may not be written.
    if (!mayBeWritten())
        return false;
    RktRender3D view(nullptr, RktRender3D::TextureBytesPerDraw);
    view.setUsesDesignCamera(false);
    if (theOrvexGlobal)
        view.setDisplayOptions(theOrvexGlobal->exportRender3DOptions);
    view.setRocket(design);
    view.setupOffscreen(320, 200);
    view.regenerateScene(true);
    // The file shows the textures: their pictures come while the window goes on.
    view.awaitTextures();
    view.reRender();
    return writeFile(&view);
}
