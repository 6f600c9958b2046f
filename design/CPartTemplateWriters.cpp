/*
 * Writes a part out as a CSV template or an STL model, and answers beforehand whether either is
 * possible. Both checks try the real thing: one asks the export factory for a writer, the other
 * builds the part's actor in a scene of its own. The write methods return false with a translated
 * or writer-supplied text in error, and leave error untouched on success.
 */
#include "design/CPartTemplateWriters.h"

#include "appstate/CRender3DOptions.h"
#include "model/CRocketPart.h"
#include "render2d/ComponentExport.h"
#include "view3d/CExportSTLDlg.h"
#include "view3d/ExportPartStl.h"
#include "view3d/RktConsRender.h"
#include "view3d/RktPartActor.h"

#include <QCoreApplication>

namespace {

QString editorTranslated(const char *text)
{
    return QCoreApplication::translate("CComponentEditor", text);
}

} // namespace

bool CPartTemplateWriters::writesCsv(const CRocketPart &part) const
{
    return ComponentExportBase::create(part.partType()) != nullptr;
}

bool CPartTemplateWriters::writesStl(const CRocketPart &part) const
{
    RktConsRender scene;
    scene.setRocket(part.rocket());
    // The actor goes with the local scene; the cast is needed because createPartActor takes a
    // non-const part.
    return scene.createPartActor(const_cast<CRocketPart *>(&part)) != nullptr;
}

bool CPartTemplateWriters::writeCsv(QIODevice &device, CRocketPart &part, int lengthUnit, double resolution,
                                    QString &error)
{
    const std::unique_ptr<ComponentExportBase> writer = ComponentExportBase::create(part.partType());
    if (!writer) {
        error = editorTranslated("This component has no template.");
        return false;
    }
    // The resolution is not an argument of writeData, so it has to be set before the call.
    templateExportResolution = resolution;
    if (writer->writeData(&device, &part, lengthUnit))
        return true;
    error = writer->errorText();
    return false;
}

bool CPartTemplateWriters::writeStl(QWidget *parent, CRocketPart &part, const QString &fileName, QString &error)
{
    CRender3DOptions options;
    bool binary = false;
    CExportSTLDlg::askResolution(parent, options, binary);
    QString reason;
    if (exportPartSTL(&part, fileName, options, binary, &reason))
        return true;
    error = editorTranslated("The part's model could not be written.");
    if (!reason.isEmpty())
        error += QLatin1Char('\n') + reason;
    return false;
}
