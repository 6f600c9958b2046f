#pragma once

#include <QString>

class CRocket;

// The parts of the design whose values their editors refuse, one line per refusal: the part's name
// and the editor's message. Empty when every part passes its checks. Parachutes and streamers, and
// a missing material (of which a run warns), are left out.
QString refusedPartsText(CRocket &rocket);
