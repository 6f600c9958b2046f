#pragma once

class CRocket;

// The refresh broadcast of the main controller: its mask bits, the masks sent across the program and
// the rocket's view kinds that decide which view a refresh draws.
namespace OX {
enum Refresh : int {
    Refresh_Redraw = 0x0001,          // redraw the current view and the coefficient override tables
    Refresh_LightRedraw = 0x0002,     // a lighter redraw, only without Refresh_Redraw
    Refresh_RingMasses = 0x0008,      // recompute the masses of parts of kind 0x2
    Refresh_SimColumns = 0x0010,      // rebuild the simulation tables' columns and rows
    Refresh_SimData = 0x0020,         // refresh the simulation tables' rows
    Refresh_RocketData = 0x0040,      // recalculate the rocket's data
    Refresh_ComponentTree = 0x0080,   // rebuild the component tree
    Refresh_RecoveryMasses = 0x0100,  // recompute the masses of parts of kind 0x100
    Refresh_CustomFinMasses = 0x0200, // recompute the masses of parts of kind 0x400
    Refresh_All = 0x0FFFFFFF,
    Refresh_NewDesign = 0x0FFFFFEF,   // everything but rebuilding the simulation tables
    // A design just read, its parts computed: no part's mass is computed again.
    Refresh_ReadDesign = Refresh_NewDesign & ~(Refresh_RingMasses | Refresh_RecoveryMasses | Refresh_CustomFinMasses),
    Refresh_RocketChanged = 0x41,
};

// CRocket::viewType.
enum ViewKind : int { ViewSide = 0, ViewBase = 1, View3D = 2, ViewTop = 3, ViewSplit = 4 };

// The recalculation a refresh asks of the rocket: one recomputation of part masses with the kinds of
// its mass bits combined, then, with Refresh_RocketData, the rocket's data; a part changed since
// the last recalculation, the rocket's data alone, which computes every part's mass.
void recalculateForRefresh(CRocket &rocket, int nMask);
// The part kinds whose masses the mask's bits recompute (0x0308 gives 0x0502).
int partMassKinds(int nMask);
// The refresh follows a change of the design: it recalculates the rocket, recomputes part masses or
// rebuilds the component tree (not a mere redraw, nor the simulation tables alone).
bool changesDesign(int nMask);
} // namespace OX
