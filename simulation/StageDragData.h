#pragma once

#include <memory>
#include <vector>

class CRocketPart;

// Drag records of one component of a stage block's stack, in feet, square feet and radians.

// A fin set or custom fin set.
class FinCdData
{
public:
    virtual ~FinCdData();

    const CRocketPart *part = nullptr;
    int planformShape = 0;
    int edgeShape = 0;
    int finish = 0;
    int finCount = 0;
    double averageChordFt = 0;
    double rootChordFt = 0;
    double tipChordFt = 0;
    double thicknessFt = 0;
    double semiSpanFt = 0;
    double bodyDiameterFt = 0;
    double planformReferenceFt2 = 0;
    double cantAngleRad = 0;
    // The sweep of the leading edge; for a curved edge the sweep of equal span-mean cos².
    double leadingEdgeSweepRad = 0;
};

// A launch lug.
class LaunchLugCdData
{
public:
    virtual ~LaunchLugCdData();

    const CRocketPart *part = nullptr;
    double lengthFt = 0;
    double wettedAreaFt2 = 0;
    double frontalAreaFt2 = 0;
};

// A ring tail.
struct RingTailCdData
{
    const CRocketPart *part = nullptr;
    double lengthRatio = 0;
    double diameterRatio = 0;
    double referenceAreaFt2 = 0;
};

// A tube fin set.
struct TubeFinCdData
{
    const CRocketPart *part = nullptr;
};

// The drag build-up data of one stage block: the stack's aerodynamic reference values and one
// record per finned or lugged component. A copied block shares the records with its source.
struct StageDragData
{
    // Empties the four record lists and zeroes the reference values.
    void clear();

    double refDiameterFt = 0;
    double stackLengthFt = 0;
    double bodyWettedAreaFt2 = 0;
    double bodyWettedAreaM2 = 0;
    double baseDiameterFt = 0;
    double refAreaFt2 = 0;
    double roughnessFt = 0;
    bool conicalNose = false;

    std::vector<std::shared_ptr<FinCdData>> fins;
    std::vector<std::shared_ptr<LaunchLugCdData>> lugs;
    std::vector<std::shared_ptr<RingTailCdData>> ringTails;
    std::vector<std::shared_ptr<TubeFinCdData>> tubeFins;
};
