#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class QzanXmlFile;
class QzanXmlStream;
class QzanXml_ParseManager_Base;
class QzanXml_ParseState_Base;
namespace DesignBounds {
struct Counts;
}

// A simulation of a design, as the design document keeps it: the document owns its simulations,
// writes each as its "SimulationResults" element, copies and compares them, and reads them
// through the parse state the simulation gives. Which class stands behind a read simulation is
// set by the library that models simulations (setFactory, once at start-up); without one the
// document keeps each simulation's element as it was read (CSimulationXml), so that a design read
// and saved by a program without simulations loses none of them.
class CDesignSimulation
{
public:
    using Factory = std::unique_ptr<CDesignSimulation> (*)();

    virtual ~CDesignSimulation();

    virtual int32_t writeSimulation(QzanXmlFile &file) const = 0;
    virtual int32_t writeSimulationB(QzanXmlStream &stream) const = 0;
    // A copy that the caller owns.
    virtual std::unique_ptr<CDesignSimulation> cloneSimulation() const = 0;
    // False for a simulation of another class.
    virtual bool isEqualSimulation(const CDesignSimulation &other) const = 0;
    // The state that reads the element of the given name into this simulation.
    virtual std::unique_ptr<QzanXml_ParseState_Base> createParseState(const QString &elementName,
                                                                      QzanXml_ParseManager_Base *manager) = 0;
    // Adds the elements its file writes of the kinds a design file bounds: its recovery events,
    // loadouts and dropped items (none by default).
    virtual void countBoundedElements(DesignBounds::Counts &counts) const;

    // A new simulation of the class the factory makes, or a kept element without a factory.
    static std::unique_ptr<CDesignSimulation> create();
    // Null goes back to kept elements.
    static void setFactory(Factory factory);
};

// The simulations of a design, owned by the document.
using CSimulationList = QList<CDesignSimulation *>;
