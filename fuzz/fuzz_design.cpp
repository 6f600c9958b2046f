// Design files (".rkt"): read through the document's reader and opened as the program opens them
// (owners assigned, parts recalculated, loaded values repaired), then the rocket recalculated.
#include "foundation/QzanErrors.h"
#include "fuzz/FuzzSupport.h"
#include "model/COrvexDoc.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    orvexfuzz::installDesignSettings();
    orvexfuzz::referenceDesign();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One document for every input: a load replaces all it holds, and a new document per input
    // costs more than a small design's reading.
    static auto *loaded = new COrvexDoc;
    COrvexDoc &document = *loaded;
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
