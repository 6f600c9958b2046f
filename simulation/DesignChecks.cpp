#include "simulation/DesignChecks.h"

#include "model/CRocket.h"

namespace {

// Recovery devices keep their checks to their editors: a canopy of no size flies as none.
constexpr int32_t kLeftOut = PartType::Parachute | PartType::Streamer;

} // namespace

QString refusedPartsText(CRocket &rocket)
{
    QString text;
    for (int stage = 1; stage <= rocket.stageCount(); ++stage) {
        CRocketPartList parts;
        rocket.collectStagePartsToList(stage, parts, PartSelection::All, true);
        for (CRocketPart *part : qAsConst(parts)) {
            if ((part->partType() & kLeftOut) || part->validate())
                continue;
            for (const CDataChecker::Entry &entry : part->validationErrors().entries()) {
                if (entry.elementName != QLatin1String("Material"))
                    text += QStringLiteral("%1: %2\n").arg(part->name(), entry.message);
            }
        }
    }
    return text;
}
