// CRocket: centre of pressure and normal-force slope by the Barrowman, own and cut-out methods.

#include "model/CRocket.h"

#include "foundation/NumericHelpers.h"
#include "model/CCoefficientServer.h"

#include <memory>

namespace {

constexpr double kOneDegree = 0.017453292519943334;
// The condition and angle of attack (90 degrees) at which the coefficient server is read.
constexpr double kConditionAt90 = 0.2;
constexpr double kAngleAt90 = QzanConst::halfPi;

// A weighted sum: the weights (CNa or area) and the moments of the positions about the nose tip.
struct WeightedSum
{
    double weight = 0;
    double moment = 0;

    void add(double position, double w)
    {
        weight += w;
        moment += position * w;
    }
    // The weighted mean position; the undivided moment when the weights sum to 0.
    double meanOrMoment() const { return weight != 0 ? moment / weight : moment; }
    // The weighted mean position; 0 when the weights sum to 0.
    double meanOrZero() const { return weight != 0 ? moment / weight : 0; }
};

// The entry of a four-value result; 0 outside the array.
double entryOf(const double (&values)[CRocket::CombinationCount], int combination)
{
    return combination >= 0 && combination < CRocket::CombinationCount ? values[combination] : 0;
}

bool isBodyPart(const CRocketPart *part)
{
    const int32_t type = part->partType();
    return type == PartType::NoseCone || type == PartType::BodyTube || type == PartType::Transition;
}

bool isFinSet(const CRocketPart *part)
{
    return part->partType() == PartType::FinSet || part->partType() == PartType::CustomFinSet;
}

// The Barrowman or own-method contributions of the aerodynamic parts of a list's trees.
template <typename Contribution>
void sumAerodynamicParts(const CRocket &rocket, const CRocketPartList &list, WeightedSum &sum,
                         const Contribution &contribution)
{
    // A removed part that is skipped takes its whole subtree with it. A part that is not
    // aerodynamic, such as a body tube, adds nothing itself, but its attached parts are still
    // visited.
    for (CRocketPart *part : list) {
        if (rocket.skipRemovedParts() && part->removed())
            continue;
        if (rocket.isAerodynamicPart(part)) {
            double xn = 0;
            double cna = 0;
            contribution(part, xn, cna);
            sum.add(xn, cna);
        }
        sumAerodynamicParts(rocket, part->attachedParts(), sum, contribution);
    }
}

// The flag decides both what counts and how deep the walk goes. With it set, body tubes of this
// list count and the attached parts are visited once with the flag off, so tubes inside tubes add
// no area and nothing below that level is reached.
void sumSideProfile(const CRocket &rocket, const CRocketPartList &list, WeightedSum &sum, bool withBodyTubes)
{
    for (CRocketPart *part : list) {
        if (rocket.skipRemovedParts() && part->removed())
            continue;
        if (rocket.isAerodynamicPart(part) || (withBodyTubes && part->partType() == PartType::BodyTube)) {
            double centroid = 0;
            double area = 0;
            part->lateralArea(centroid, area, LengthUnit::Millimeter);
            sum.add(part->station() + centroid, area);
        }
        if (withBodyTubes)
            sumSideProfile(rocket, part->attachedParts(), sum, false);
    }
}

} // namespace

bool CRocket::isAerodynamicPart(const CRocketPart *part) const
{
    constexpr int32_t kAerodynamicTypes = PartType::NoseCone | PartType::Transition | PartType::FinSet
        | PartType::CustomFinSet | PartType::TubeFinSet | PartType::RingTail;
    // The type codes are single bits, so one mask tests them all. BodyTube is not in the mask, and
    // a null part gives false.
    return part && (part->partType() & kAerodynamicTypes);
}

// Uses a CRocketCPData as a set of distinct radial angles. Two fin sets both at 0 leave one entry
// and pass; sets at 0 and 0.5 leave two and fail. A rocket without fin sets passes, and tube fin
// sets are not looked at.
bool CRocket::barrowmanApplicable() const
{
    CRocketPartList parts;
    for (int stageNumber = 1; stageNumber <= presentStages(); ++stageNumber)
        collectStagePartsToList(stageNumber, parts, PartSelection::AerodynamicParts, false);
    CRocketCPData rollAngles;
    for (const CRocketPart *part : parts) {
        if (!isFinSet(part))
            continue;
        const int32_t finCount = part->finCount();
        if (finCount != 3 && finCount != 4 && finCount != 6)
            return false;
        rollAngles.insertAngle(part->radialAngle());
    }
    return rollAngles.count() <= 1;
}

bool CRocket::enforceApplicableCPMethod()
{
    constexpr int32_t kBarrowmanBased = CPMethod::Barrowman | CPMethod::Cutout;
    // The flags are tested first, so the parts are collected only when at least one of the two
    // settings uses a Barrowman-based method.
    if (!((m_cpCalcFlags | m_cpSimFlags) & kBarrowmanBased) || barrowmanApplicable())
        return false;
    bool changed = false;
    for (int32_t *flags : {&m_cpCalcFlags, &m_cpSimFlags}) {
        // Only the Barrowman and Cutout bits are swapped for Orvex; other bits stay, and a setting
        // with neither bit is left as it is.
        if (*flags & kBarrowmanBased) {
            *flags = (*flags & ~kBarrowmanBased) | CPMethod::Orvex;
            changed = true;
        }
    }
    return changed;
}

// Combination n takes in stages 1 to n and is also the index into the result arrays. It is not
// checked here, so it has to lie within 1 to 3. The table must be cleared and given its fin angles
// before computeOrvexCPTable walks it.
void CRocket::computeCombinationCP(int combination, bool ownMethod)
{
    CRocketPartArray &parts = m_combinationParts[combination];
    CRocketCPData &table = m_combinationCPData[combination];
    table.clear();
    for (int stageNumber = combination; stageNumber >= 1; --stageNumber)
        collectStageParts(stageNumber, parts, PartSelection::AerodynamicParts, stageNumber == combination);
    table.addFinAngles(parts);

    WeightedSum barrowman;
    for (int i = 0; i < parts.count(); ++i) {
        double xn = 0;
        double cna = 0;
        parts.at(i)->barrowmanCP(xn, cna, LengthUnit::Millimeter);
        barrowman.add(xn, cna);
    }
    m_barrowmanCNa[combination] = barrowman.weight;
    // A CNa total of 0 leaves the bare moment here: weights 2 at 100 mm and -2 at 400 mm store
    // -600. The list functions further down give 0 for the same sums.
    m_barromanXN[combination] = barrowman.meanOrMoment();

    computeOrvexCPTable(parts, table, m_orvexCNa[combination], m_orvexXN[combination]);
    computeCutoutCP(parts, m_cutoutCPForce[combination], m_cutoutCPLoc[combination], ownMethod);
    if (ownMethod)
        computeCoefficientsAt90(combination);
}

// Without a server both inputs stay 0, and so do the two stored results. The server counts stages
// from 0, hence combination - 1, while the local arrays carry a null entry at 0 so that they can
// be indexed by combination itself.
void CRocket::computeCoefficientsAt90(int combination)
{
    double normalForceSlope = 0;
    double centerOfPressure = 0;
    if (const std::unique_ptr<CCoefficientServer> server = CCoefficientServer::create()) {
        server->setRocket(this);
        server->setStage(combination - 1);
        if (m_proCalculateCN) {
            CPolynomialData *normalForce[] = {nullptr, &cna3(), &cna32(), &cna321()};
            CPolynomialData *pressureCenter[] = {nullptr, &cp3(), &cp32(), &cp321()};
            server->fillNormalForceTable(combination - 1, normalForce[combination], false);
            server->fillCenterOfPressureTable(combination - 1, pressureCenter[combination]);
        }
        server->setConditions(kConditionAt90, kAngleAt90);
        normalForceSlope = server->normalForceSlope();
        centerOfPressure = server->centerOfPressure(LengthUnit::Millimeter);
    }
    m_orvexCNa90[combination] = normalForceSlope / kAngleAt90;
    // With static margin reference 1 the diameter is the stored m_maxDiaWithoutFins, so
    // updateMaxDiameter(false) has to have run before this.
    m_orvexXN90[combination] = centerOfPressure * staticMarginReferenceDiameter(LengthUnit::Millimeter);
}

// Sums the parts once per roll angle in the table and returns the entry with the smallest xn, not
// an average. With xn 610, 595 and 602 the result is 595 together with the cna of that same angle.
void CRocket::computeOrvexCPTable(const CRocketPartArray &parts, CRocketCPData &table, double &cna, double &xn)
{
    const auto sumAt = [&parts](double rollAngle) {
        WeightedSum sum;
        for (int i = 0; i < parts.count(); ++i) {
            double partXN = 0;
            double partCNa = 0;
            parts.at(i)->orvexCP(partXN, partCNa, rollAngle, LengthUnit::Millimeter);
            sum.add(partXN, partCNa);
        }
        return sum;
    };
    // With no fin angles the roll angle makes no entry to walk, so one sum at angle 0 is returned
    // and the table stays empty.
    if (!table.first()) {
        const WeightedSum sum = sumAt(0);
        cna = sum.weight;
        xn = sum.meanOrMoment();
        return;
    }
    do {
        const WeightedSum sum = sumAt(table.currentAngle());
        // Here xn comes before cna, while forwardMostCP takes cna first; both are doubles, so the
        // compiler would not notice a swap.
        table.setCurrentValues(sum.meanOrMoment(), sum.weight);
    } while (table.next());
    table.forwardMostCP(cna, xn);
}

void CRocket::computeCutoutCP(const CRocketPartArray &parts, double &area, double &centroid, bool bodyPartsOnly)
{
    WeightedSum profile;
    for (int i = 0; i < parts.count(); ++i) {
        CRocketPart *part = parts.at(i);
        if (bodyPartsOnly && !isBodyPart(part))
            continue;
        double partCentroid = 0;
        double partArea = 0;
        part->lateralArea(partCentroid, partArea, LengthUnit::Millimeter);
        // Positions are weighted by area: 3000 mm² at 200 mm and 2000 mm² at 350 mm give a
        // centroid at 260 mm.
        profile.add(part->station() + partCentroid, partArea);
    }
    area = profile.weight;
    centroid = profile.meanOrZero();
}

// Reads the part arrays that computeCombinationCP collects, so that has to run first for each
// combination. The table is the product; the cna and xn returned for the most forward angle are
// dropped.
void CRocket::computeFullCPTables()
{
    for (int combination = 1; combination <= presentStages(); ++combination) {
        CRocketCPData &table = m_fullCPData[combination];
        table.clear();
        double rollAngle = 0;
        // Steps from 0 to 359 degrees fill the table to exactly MaxAngles, so appendAngle cannot
        // refuse one after the clear.
        for (int degree = 0; degree < CRocketCPData::MaxAngles; ++degree, rollAngle += kOneDegree)
            table.appendAngle(rollAngle);
        double cna = 0;
        double xn = 0;
        computeOrvexCPTable(m_combinationParts[combination], table, cna, xn);
    }
}

// Works on the list handed in and writes only to the outputs, leaving the stored combination
// results alone.
void CRocket::barrowmanCPOfList(const CRocketPartList &list, double &xn, double &cna)
{
    WeightedSum sum;
    sumAerodynamicParts(*this, list, sum, [](CRocketPart *part, double &partXN, double &partCNa) {
        part->barrowmanCP(partXN, partCNa, LengthUnit::Millimeter);
    });
    cna = sum.weight;
    xn = sum.meanOrZero();
}

void CRocket::orvexCPOfList(const CRocketPartList &list, double &xn, double &cna, double rollAngle)
{
    WeightedSum sum;
    sumAerodynamicParts(*this, list, sum, [rollAngle](CRocketPart *part, double &partXN, double &partCNa) {
        part->orvexCP(partXN, partCNa, rollAngle, LengthUnit::Millimeter);
    });
    cna = sum.weight;
    xn = sum.meanOrZero();
}

// The area plays the part of the weight, so the centroid is 0 when the list has no side area.
void CRocket::cutoutCPOfList(const CRocketPartList &list, double &centroid, double &area, bool withBodyTubes)
{
    WeightedSum sum;
    sumSideProfile(*this, list, sum, withBodyTubes);
    area = sum.weight;
    centroid = sum.meanOrZero();
}

// This and the getters below call RecalculateData before reading, so that the stored value is up
// to date. A combination outside the array gives 0 instead of reading past it.
double CRocket::barrowmanXN(int combination, int unit)
{
    RecalculateData();
    return fromMm(entryOf(m_barromanXN, combination), unit);
}

double CRocket::orvexXN(int combination, int unit)
{
    RecalculateData();
    return fromMm(entryOf(m_orvexXN, combination), unit);
}

double CRocket::orvexXN90(int combination, int unit)
{
    RecalculateData();
    return fromMm(entryOf(m_orvexXN90, combination), unit);
}

double CRocket::cutoutCPLocation(int combination, int unit)
{
    RecalculateData();
    return fromMm(entryOf(m_cutoutCPLoc, combination), unit);
}

double CRocket::cutoutArea(int combination, int unit)
{
    RecalculateData();
    // The field holds an area in mm² despite its name, so it needs the squared conversion: 645.16
    // mm² is 1 square inch, whereas fromMm would divide by 25.4 only once.
    return convertArea(entryOf(m_cutoutCPForce, combination), LengthUnit::Millimeter, unit, -1);
}

double CRocket::barrowmanCNa(int combination)
{
    RecalculateData();
    return entryOf(m_barrowmanCNa, combination);
}

double CRocket::orvexCNa(int combination)
{
    RecalculateData();
    return entryOf(m_orvexCNa, combination);
}

double CRocket::orvexCNa90(int combination)
{
    RecalculateData();
    return entryOf(m_orvexCNa90, combination);
}
