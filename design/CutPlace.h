#pragma once

#include "model/CBodyTube.h"

#include <QString>

#include <cstdint>
#include <vector>

class CRocket;
class CRocketPart;

// Where the part last cut stood and the motors its mounts held, so that a paste of the cut's own
// clipboard text gives the part back as it was: at its index when it goes to the list it was cut
// from, its mounts loaded. A paste of that text takes it once.
class CutPlace
{
public:
    // Remembers the part of the design, before it is cut, with the text the cut put on the clipboard.
    void take(CRocket &design, const CRocketPart &part, const QString &clipboardText);
    void clear();
    bool isCutOf(const QString &clipboardText) const { return !m_text.isEmpty() && m_text == clipboardText; }
    // The pasted part, placed in the design, goes to its old index when its list is the one it was
    // cut from; its mounts that kept their serial numbers take their motors back. Forgets the cut.
    void giveBack(CRocket &design, CRocketPart &pasted);

private:
    // The list of the design that holds the part as remembered; null when it is gone.
    CRocketPartList *heldIn(CRocket &design) const;

    struct Mount
    {
        int32_t serialNo;
        CBodyTube::MotorLoadout motors;
    };
    QString m_text;
    int32_t m_parentSerialNo = -1; // -1: the part lay in a stage list
    int m_stageNumber = 0;         // the stage list's number (1 the sustainer's)
    int m_index = -1;
    std::vector<Mount> m_mounts;
};
