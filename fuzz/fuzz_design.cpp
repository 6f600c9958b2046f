// Design files (".rkt"): read through the document's reader and opened as the program opens them
// (owners assigned, parts recalculated, loaded values repaired), then the rocket recalculated.
#include "app/global/COrvexGlobal.h"
#include "foundation/QzanErrors.h"
#include "fuzz/FuzzSupport.h"
#include "model/COrvexDoc.h"
#include "motors/CEngineDatabase.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    // The motors the test designs load, so that their mounts find them.
    auto *global = new COrvexGlobal;
    global->engineDatabase = std::make_unique<CEngineDatabase>();
    global->engineDatabase->setFileName(QStringLiteral(ORVEX_TEST_DATA "/designs/reference_motors.eng"));
    global->engineDatabase->load(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    COrvexDoc document;
    QString errorText;
    if (document.loadFile(orvexfuzz::inputFile(data, size, QStringLiteral("design.rkt")), errorText)
        != QzanResult::Ok)
        return 0;
    CRocket &rocket = document.rocket();
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::Recalculate);
    rocket.repairLoadedValues();
    rocket.setRecalculate(true);
    rocket.RecalculateData();
    return 0;
}
