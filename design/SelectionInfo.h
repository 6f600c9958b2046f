#pragma once

#include <cstdint>

class CRocket;
class CRocketPart;
class CRocketPartNode;

// What may be done with the selection of the component tree: one bit per button, menu entry or
// kind of part a button adds.
namespace SelectionAction {
enum : int32_t {
    AddNoseCone = 0x1,
    AddBodyTube = 0x2,
    AddTransition = 0x4,
    AddFins = 0x8, // fin set, custom fin set, ring tail and tube fin set
    AddLaunchLug = 0x10,
    Edit = 0x20,
    Delete = 0x40,
    MoveUp = 0x80,
    MoveDown = 0x100,
    AddInsideTube = 0x200,
    AddCenteringRing = 0x400,
    AddBulkhead = 0x800,
    AddEngineBlock = 0x1000,
    AddSleeve = 0x2000,
    AddMassObject = 0x4000,
    AddParachute = 0x8000,
    AddStreamer = 0x10000,
    AddTubeCoupler = 0x20000,
    AddSubAssembly = 0x40000,
    ClusterWizard = 0x80000,
    Clipboard = 0x700000, // cut, copy and paste in the context menu
    AddExternalPod = 0x2000000,
    Split = 0x4000000,
    ShowHide = 0x8000000,
};
}

// Where a new or pasted part goes relative to the selection.
namespace InsertMode {
enum : int { NextToSelection = 0, AttachToSelection = 1, Paste = 10 };
}

// The record of what the component tree has selected, with its action mask. Copied by value when
// an operation needs a variant of it.
struct SelectionInfo
{
    CRocketPartNode *node = nullptr;
    CRocketPart *part = nullptr; // null for a stage node
    bool sustainer = false;      // the selection lies under the node of Stage3Parts
    bool secondStage = false;    // ... of Stage2Parts
    bool firstStage = false;     // ... of Stage1Parts
    bool partSelected = false;
    int stageNumber = 0; // 1 sustainer, 2 Stage2Parts, 3 Stage1Parts
    int32_t partType = 0; // 0 for a stage node
    int32_t m_nSelectedSerialNo = -1;
    int insertMode = InsertMode::NextToSelection;
    CRocket *rocket = nullptr;
    int32_t actionMask = 0;
    bool insertCopies = false;
    bool fromLocalInstance = true;
    bool multiFinSelection = false;

    bool allows(int32_t action) const { return (actionMask & action) != 0; }
};
