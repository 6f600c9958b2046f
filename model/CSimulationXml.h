#pragma once

#include "foundation/QzanXml_ParseState_Base.h"
#include "model/CDesignSimulation.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include <cstdint>
#include <vector>

class QzanXmlFile;
class QzanXmlStream;

// A simulation of a design file, kept as the "SimulationResults" element it was read from and
// written back with the same elements, attributes and texts, so that designs keep their
// simulations through a load and a save where simulations are not modelled.
class CSimulationXml : public CDesignSimulation
{
public:
    static const char *const kXmlName; // "SimulationResults"

    // One element: its attributes in file order, its text and its child elements. The blanks
    // around the text of an element with children are not kept; the text of a leaf is kept exactly.
    struct Node
    {
        QString name;
        QVector<QPair<QString, QString>> attributes;
        QString text;
        std::vector<Node> children;

        bool operator==(const Node &other) const;
    };

    CSimulationXml();

    int32_t writeXml(QzanXmlFile &file) const;
    int32_t writeXmlB(QzanXmlStream &stream) const;
    // Copies the element into the target, or into a new record; returns the target.
    CSimulationXml *clone(CSimulationXml *target = nullptr) const;
    bool isEqual(const CSimulationXml &other) const;

    int32_t writeSimulation(QzanXmlFile &file) const override;
    int32_t writeSimulationB(QzanXmlStream &stream) const override;
    std::unique_ptr<CDesignSimulation> cloneSimulation() const override;
    bool isEqualSimulation(const CDesignSimulation &other) const override;
    std::unique_ptr<QzanXml_ParseState_Base> createParseState(const QString &elementName,
                                                              QzanXml_ParseManager_Base *manager) override;
    // The kept element's events, loadouts and dropped items, counted as the simulation's lists hold them.
    void countBoundedElements(DesignBounds::Counts &counts) const override;

    Node &element() { return m_element; }
    const Node &element() const { return m_element; }

private:
    Node m_element;
};

// Reads one element of a kept simulation into its node: the attributes of its tag, its text, and
// every child element into a new child node.
class CSimulationXml_ParseState : public QzanXml_ParseState_Base
{
public:
    CSimulationXml_ParseState(const QString &elementName, CSimulationXml::Node *node,
                              QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;
    // The text of the state's own element, or an attribute of its tag (an attribute named like
    // the element counts as its text).
    bool setValue(const QString &name, const QString &text) override;
    bool endElement(const QString &name) override;

private:
    // A node's children only grow while their parent's state is on top, so the node outlives
    // every state that holds it.
    CSimulationXml::Node *m_node;
};
