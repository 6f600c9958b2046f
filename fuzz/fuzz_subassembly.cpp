// Sub-assembly files (".oxa"): loaded into a sub-assembly at the tail of a finned single-stage
// design, moved, and the design recalculated with the new parts.
#include "components/CSubAssembly.h"
#include "fuzz/FuzzSupport.h"
#include "model/COrvexDoc.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    orvexfuzz::installDesignSettings();
    orvexfuzz::referenceDesign();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::unique_ptr<CRocket> rocket(orvexfuzz::referenceDesign().rocket().cloneAndUpdate(UpdateStep::AssignOwner));
    auto *group = new CSubAssembly(rocket.get());
    rocket->stage3Parts() << group;
    group->setDiskFileName(orvexfuzz::inputFile(data, size, QStringLiteral("group.oxa")));
    QString errorText;
    if (!group->loadFromFile(errorText))
        return 0;
    group->moveAttachedParts(25.4);
    rocket->updateParts(UpdateStep::AssignOwner);
    rocket->updateParts(UpdateStep::Recalculate);
    rocket->setRecalculate(true);
    rocket->RecalculateData();
    return 0;
}
