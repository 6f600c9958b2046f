#pragma once

#include "model/CRocketPart.h"

#include <QString>

#include <cstdint>

// Selection flags of CRocket::partMatches; a part matches when any requested bit matches.
namespace PartSelection {
enum : int {
    MotorMounts = 0x1,
    Rings = 0x2,
    RecoveryDevices = 0x4,
    CenteringRings = 0x8,
    OuterParts = 0x10,
    AerodynamicParts = 0x20,
    StructuralParts = 0x40,
    BodyTubes = 0x80,
    FinSets = 0x100,
    ExcludeRemoved = 0x200,
    ExternalPods = 0x400,
    All = -1,
};
}

// The whole rocket: up to three stages of part trees. Stage 3 is the sustainer; a stage number
// counts from the top (1 Stage3Parts, 2 Stage2Parts, 3 Stage1Parts), a stage index from the
// bottom (0 Stage1Parts, 1 Stage2Parts, 2 Stage3Parts).
class CRocket
{
public:
    CRocket();
    virtual ~CRocket();

    CRocket(const CRocket &) = delete;
    CRocket &operator=(const CRocket &) = delete;

    // 1 Stage3Parts, 2 Stage2Parts, any other number Stage1Parts.
    CRocketPartList &stagePartsByNumber(int stageNumber);
    // 0 Stage1Parts, 1 Stage2Parts, any other index Stage3Parts.
    CRocketPartList &stagePartsByIndex(int stageIndex);

    int32_t stageCount() const { return m_stageCount; }
    void setStageCount(int32_t count) { m_stageCount = count; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    bool partMatches(const CRocketPart *part, int flags) const;
    // Adds 1 for every matching part of the list's trees.
    void countParts(const CRocketPartList &list, int &count, int flags) const;
    // The part of the list's trees whose attached parts directly hold the part; null when none.
    CRocketPart *parentInList(const CRocketPartList &list, const CRocketPart *part) const;
    // The parent over the active stage lists; with skipSubAssemblies a sub-assembly parent is
    // passed over for its own parent.
    CRocketPart *parentOf(const CRocketPart *part, bool skipSubAssemblies) const;

    // The density kind (DensityType) and density of a material of the application's material
    // database, its name compared ignoring case; false for an empty or unknown name.
    bool lookUpMaterial(const QString &material, int32_t &densityType, double &density) const;

    // The part of the file name before its last "/"; text stays as it is without one.
    void designFolder(QString &text) const;
    // Counts the motor mounts of every present stage; true when each has at least one.
    bool everyStageHasMotorMount();
    // The count of the last everyStageHasMotorMount for a stage number 1 to 3; 0 otherwise.
    int motorMountCount(int stageNumber) const;

private:
    // The stage lists present for StageCount, from the top.
    QList<const CRocketPartList *> activeStageLists() const;

    CRocketPartList m_stage3Parts;
    CRocketPartList m_stage2Parts;
    CRocketPartList m_stage1Parts;
    int32_t m_stageCount = 1;
    QString m_fileName;
    int m_motorMountCounts[3] = {};
};
