// CRocket: the recalculation of every computed result, and the mass and CG sums.

#include "model/CRocket.h"

#include "model/CBodyTube.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

namespace {

// The time of every recalculation, off unless the user enables the category's debug messages
// (QT_LOGGING_RULES="orvex.model.recalculation.debug=true"); they reach the application log.
Q_LOGGING_CATEGORY(lcRecalculation, "orvex.model.recalculation", QtInfoMsg)

} // namespace

// Brings the results up to date when m_recalculate is set, working from stations through geometry
// and masses to the CP. calculatedMass() and calculatedCG() call it first, so an unchanged rocket
// must return early.
void CRocket::RecalculateData()
{
    if (!m_recalculate)
        return;
    if (m_partsChanged) {
        // A part changed since the parts were recalculated: they come first, then this pass.
        updateParts(UpdateStep::Recalculate);
        return;
    }
    // Cleared first: the accessors called during the pass return without starting another.
    m_recalculate = false;
    ++m_dataRecalculations;
    // Stays raised until the decrement at the end; a return added in between must lower it too.
    ++m_updating;
    QElapsedTimer watch;
    watch.start();
    const ParentIndexScope parents(*this);

    updateParts(UpdateStep::Stations);
    // The geometry before the sums that read it (reference diameters and stage lengths).
    updateMaxDiameter(true);
    updateMaxDiameter(false);
    updateMaxLength(true);
    updateMaxLength(false);
    updateXExtents(true);
    for (int combination = presentStages(); combination >= 1; --combination) {
        updateStageMaxDiameter(combination);
        updateStageLength(combination);
    }
    // Masses come before the CP loop, so calculatedMass() and calculatedCG() already give this
    // pass's values there.
    for (int combination = 1; combination <= presentStages(); ++combination)
        massAndCG(combination, m_calculatedCG[combination], m_calculatedMass[combination], MassFlag::Sum);
    const bool ownMethod = hasCPCalcFlag(CPMethod::Orvex);
    for (int combination = 1; combination <= presentStages(); ++combination)
        computeCombinationCP(combination, ownMethod);

    --m_updating;
    qCDebug(lcRecalculation, "CRocket::RecalculateData() - %f s", watch.nsecsElapsed() / 1e9);
}

// Adds the part and, recursively, its attached parts to running sums that the caller starts and
// finally divides. A 20 g part at station 100 with its CG at 50 adds 20 * 150 = 3000 g mm; a 10 g
// part at station 300 with its CG at 0 adds another 3000, giving 6000 / 30 = 200 mm.
void CRocket::addMassAndMoment(const CRocketPart *part, double &massG, double &momentGmm, int flags) const
{
    // Returning here leaves out the attached parts as well.
    if (isSkipped(part))
        return;
    const double station = part->station();
    if (!(flags & MassFlag::MotorsOnly)) {
        double cg = 0;
        double mass = 0;
        part->massAndCG(cg, mass);
        massG += mass;
        momentGmm += mass * (station + cg);
    }
    // Motors are counted for body tubes only, also under MotorsOnly; BurntOut takes the empty
    // motor's values instead.
    if (const auto *tube = dynamic_cast<const CBodyTube *>(part)) {
        double motorCG = 0;
        double motorMass = 0;
        if (flags & MassFlag::BurntOut)
            tube->emptyEngineCGAndMass(motorCG, motorMass);
        else
            tube->engineCGAndMass(motorCG, motorMass);
        if (motorMass > 0) {
            massG += motorMass;
            momentGmm += motorMass * (station + motorCG);
        }
    }
    for (const CRocketPart *attached : part->attachedParts())
        addMassAndMoment(attached, massG, momentGmm, flags);
}

void CRocket::massAndCGOfList(const CRocketPartList &list, double &cgMm, double &massG, int flags) const
{
    double mass = 0;
    double moment = 0;
    for (const CRocketPart *part : list)
        addMassAndMoment(part, mass, moment, flags);
    massG = mass;
    // A list without mass gets a CG of 0 instead of a division by zero.
    cgMm = mass != 0 ? moment / mass : 0;
}

void CRocket::massAndCGOfPart(const CRocketPart *part, double &cgMm, double &massG, int flags) const
{
    double mass = 0;
    double moment = 0;
    addMassAndMoment(part, mass, moment, flags);
    massG = mass;
    cgMm = mass != 0 ? moment / mass : 0;
}

// Combination 3 gives the lists of stages 1, 2 and 3, or with stageAlone just that of stage 3.
QList<const CRocketPartList *> CRocket::combinationLists(int combination, bool stageAlone) const
{
    if (stageAlone)
        return {&stageList(combination)};
    QList<const CRocketPartList *> lists;
    for (int stageNumber = 1; stageNumber <= combination; ++stageNumber)
        lists.append(&stageList(stageNumber));
    return lists;
}

void CRocket::massAndCG(int combination, double &cgMm, double &massG, int flags) const
{
    // Other values become 1, which also keeps combination - 1 within the three rows of the tables
    // below.
    if (combination != 2 && combination != 3)
        combination = 1;
    // BurntOut has two effects: it picks the single stage instead of the stack, and in
    // addMassAndMoment() it selects empty motors.
    const bool stageAlone = flags & MassFlag::BurntOut;
    double mass = 0;
    double moment = 0;
    int listFlags = flags;
    if (m_useKnownMass) {
        // The entered values replace the parts; a booster alone has a CG of its own.
        struct Known
        {
            double massG;
            double cgMm;
        };
        const Known stacks[] = {{m_stage3Mass, m_stage3CG},
                                {m_stage3Mass + m_stage2Mass, m_stage32CG},
                                {m_stage3Mass + m_stage2Mass + m_stage1Mass, m_stage321CG}};
        const Known alone[] = {{m_stage3Mass, m_stage3CG},
                               {m_stage2Mass, m_stage2CGAlone},
                               {m_stage1Mass, m_stage1CGAlone}};
        const Known &known = (stageAlone ? alone : stacks)[combination - 1];
        mass = known.massG;
        // Turned back into a moment so that motors can be added: 300 g at 500 mm and a 100 g motor
        // at 900 mm give (150000 + 90000) / 400 = 600 mm.
        moment = known.massG * known.cgMm;
        // The parts are still walked for their motors, but their own masses are left out, as the
        // entered mass stands for them.
        listFlags |= MassFlag::MotorsOnly;
    }
    for (const CRocketPartList *list : combinationLists(combination, stageAlone)) {
        for (const CRocketPart *part : *list)
            addMassAndMoment(part, mass, moment, listFlags);
    }
    massG = mass;
    cgMm = mass != 0 ? moment / mass : 0;
}

void CRocket::massAndCGCarriedBy(const CRocketPart *part, double &cgMm, double &massG) const
{
    // A pod found for the part is summed with its attached parts, in place of the whole stage.
    if (const CRocketPart *pod = externalPodOf(part, true)) {
        massAndCGOfPart(pod, cgMm, massG, MassFlag::BurntOut);
        return;
    }
    // The numbers run opposite to the member names: m_stage1Parts is 3, and a part in neither list
    // tested counts as 1.
    int stage = 1;
    if (listContainsPart(m_stage1Parts, part))
        stage = 3;
    else if (listContainsPart(m_stage2Parts, part))
        stage = 2;
    massAndCG(stage, cgMm, massG, MassFlag::BurntOut);
}

double CRocket::calculatedMass(int combination, int unit)
{
    RecalculateData();
    if (combination < 0 || combination >= CombinationCount)
        return 0;
    return fromGram(m_calculatedMass[combination], unit);
}

double CRocket::calculatedCG(int combination, int unit)
{
    RecalculateData();
    if (combination < 0 || combination >= CombinationCount)
        return 0;
    // Stored in mm and converted on each call, so another unit needs no recalculation.
    return fromMm(m_calculatedCG[combination], unit);
}
