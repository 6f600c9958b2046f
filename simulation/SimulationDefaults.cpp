#include "simulation/SimulationDefaults.h"

namespace {

SimulationDefaults *s_instance = nullptr;

} // namespace

SimulationDefaults::SimulationDefaults()
{
    s_instance = this;
}

SimulationDefaults::~SimulationDefaults()
{
    if (s_instance == this)
        s_instance = nullptr;
}

SimulationDefaults *SimulationDefaults::instance()
{
    return s_instance;
}
