/*
 * Writes one part's mesh by building its actor with an STL file name set. The output goes to a
 * path supplied by the commit object, and the target is replaced only once the mesh is written.
 */
#include "view3d/ExportPartStl.h"

#include "appstate/CRender3DOptions.h"
#include "foundation/FileCommit.h"
#include "model/CRocketPart.h"
#include "view3d/RktConsRender.h"
#include "view3d/RktPartActor.h"

#include <QCoreApplication>

bool exportPartSTL(CRocketPart *part, const QString &fileName, const CRender3DOptions &options, bool binary,
                   QString *reason)
{
    // This return and the one for a missing actor leave reason unset.
    if (!part || fileName.size() < 2)
        return false;
    RktConsRender scene;
    scene.setRocket(part->rocket());
    std::unique_ptr<RktPartActor> actor = scene.createPartActor(part);
    if (!actor)
        return false;
    // The toolkit's writer writes a temporary file of the program's own, which replaces the file.
    QzanCommitPath output(fileName);
    if (!output.open()) {
        if (reason)
            *reason = output.errorString();
        return false;
    }
    // Name and format must be set before build, which does the writing.
    actor->setStlFileName(output.writerFileName());
    actor->setStlBinary(binary);
    actor->build(nullptr, options);
    // commit is not tried when the mesh was not written.
    if (actor->stlWritten() && output.commit())
        return true;
    if (reason)
        *reason = actor->stlWritten() ? output.errorString()
                                      : QCoreApplication::translate("exportPartSTL", "The mesh could not be written");
    return false;
}
