#include "view3d/ExportPartStl.h"

#include "appstate/CRender3DOptions.h"
#include "model/CRocketPart.h"
#include "view3d/RktConsRender.h"
#include "view3d/RktPartActor.h"

bool exportPartSTL(CRocketPart *part, const QString &fileName, const CRender3DOptions &options, bool binary)
{
    if (!part || fileName.size() < 2)
        return false;
    RktConsRender scene;
    scene.setRocket(part->rocket());
    std::unique_ptr<RktPartActor> actor = scene.createPartActor(part);
    if (!actor)
        return false;
    actor->setStlFileName(fileName);
    actor->setStlBinary(binary);
    actor->build(nullptr, options);
    return actor->stlWritten();
}
