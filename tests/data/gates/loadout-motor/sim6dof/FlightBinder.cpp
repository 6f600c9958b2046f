#include "motors/CEngineSet.h"
#define HELD(set) (set)->m_ ## lookedUpMotor
#define MEMBER(name) m_##name
#define JOINED(front, back) front##back
const CEngine &stale(const CEngineSet *loadout) { return loadout->m_lookedUpMotor; }
const CEngine &pasted(const CEngineSet *loadout) { return HELD(loadout); }
const CEngine &named(const CEngineSet *loadout) { return loadout->MEMBER(lookedUpMotor); }
// m_lookedUpMotor in a comment, and "m_lookedUpMotor" in a string, are no reads.
const char *text() { return "m_lookedUpMotor"; }
int read(const CEngineSet *loadout) { return loadout->engine().points().size(); }
