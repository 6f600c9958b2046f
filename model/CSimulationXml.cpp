/*
 * Keeps a simulation as a tree of XML nodes, filled while a document is parsed and written back
 * out later. Each parse state fills one node through a pointer, and a child element gets a new
 * node in its parent together with a state of its own. Writing walks the tree recursively, with
 * one routine serving both the file and the stream. Counting looks only at the root's direct
 * children.
 */
#include "model/CSimulationXml.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXmlStream.h"
#include "model/DesignBounds.h"

namespace {

int32_t writeRaw(QzanXmlWriter &writer, const QString &text)
{
    return writer.writeRaw(text) < 0 ? QzanResult::FileIO : QzanResult::Ok;
}

// The tag is left open, so that writeNode can end it as an empty element or as one with content.
QString startTag(const CSimulationXml::Node &node)
{
    QString tag = QLatin1Char('<') + node.name;
    for (const auto &attribute : node.attributes)
        tag += QStringLiteral(" %1=\"%2\"").arg(attribute.first, QzanXmlWriter::escapeAttribute(attribute.second));
    return tag;
}

// An element is written as a single tag, as a leaf with its text directly between the tags, or as
// a parent with children one level deeper. A leaf gets no added blanks, since reading would keep
// them as part of its text.
int32_t writeNode(QzanXmlWriter &writer, const CSimulationXml::Node &node)
{
    if (const int32_t result = writer.writeIndent())
        return result;
    const QString endTag = QStringLiteral("</%1>\n").arg(node.name);
    if (node.children.empty()) {
        if (node.text.isEmpty())
            return writeRaw(writer, startTag(node) + QStringLiteral("/>\n"));
        return writeRaw(writer, startTag(node) + QLatin1Char('>') + QzanXmlWriter::textForm(node.text) + endTag);
    }
    if (const int32_t result = writeRaw(writer, startTag(node) + QStringLiteral(">\n")))
        return result;
    writer.setDepth(writer.depth() + 1);
    int32_t result = QzanResult::Ok;
    // A parent's text goes on a line of its own ahead of all the children; endElement trims the
    // added blanks when it is read again.
    if (!node.text.isEmpty()) {
        result = writer.writeIndent();
        if (result == QzanResult::Ok)
            result = writeRaw(writer, QzanXmlWriter::textForm(node.text) + QLatin1Char('\n'));
    }
    for (auto child = node.children.begin(); child != node.children.end() && result == QzanResult::Ok; ++child)
        result = writeNode(writer, *child);
    // The depth is restored before the result is tested, so a failed child does not leave the
    // writer indented too deep.
    writer.setDepth(writer.depth() - 1);
    if (result != QzanResult::Ok)
        return result;
    if (const int32_t indented = writer.writeIndent())
        return indented;
    return writeRaw(writer, endTag);
}

} // namespace

const char *const CSimulationXml::kXmlName = "SimulationResults";

bool CSimulationXml::Node::operator==(const Node &other) const
{
    return name == other.name && attributes == other.attributes && text == other.text && children == other.children;
}

CSimulationXml::CSimulationXml()
{
    m_element.name = QLatin1String(kXmlName);
}

int32_t CSimulationXml::writeXml(QzanXmlFile &file) const
{
    return writeNode(file, m_element);
}

int32_t CSimulationXml::writeXmlB(QzanXmlStream &stream) const
{
    return writeNode(stream, m_element);
}

// The children are held by value, so the assignment copies the whole tree. A record made here for
// a null target belongs to the caller.
CSimulationXml *CSimulationXml::clone(CSimulationXml *target) const
{
    if (!target)
        target = new CSimulationXml;
    target->m_element = m_element;
    return target;
}

bool CSimulationXml::isEqual(const CSimulationXml &other) const
{
    return m_element == other.m_element;
}

int32_t CSimulationXml::writeSimulation(QzanXmlFile &file) const
{
    return writeXml(file);
}

int32_t CSimulationXml::writeSimulationB(QzanXmlStream &stream) const
{
    return writeXmlB(stream);
}

std::unique_ptr<CDesignSimulation> CSimulationXml::cloneSimulation() const
{
    auto copy = std::make_unique<CSimulationXml>();
    clone(copy.get());
    return copy;
}

bool CSimulationXml::isEqualSimulation(const CDesignSimulation &other) const
{
    const auto *kept = dynamic_cast<const CSimulationXml *>(&other);
    return kept && isEqual(*kept);
}

// Adds to the counts, so a caller can sum several simulations. With 3 children in
// SimulationEvents, 2 in Stage1Engines and 1 in Stage2Engines, Events and Loadouts each grow by 3.
void CSimulationXml::countBoundedElements(DesignBounds::Counts &counts) const
{
    // The lists of a simulation's element and the kind of their children.
    struct BoundedList
    {
        const char *name;
        DesignBounds::Kind kind;
    };
    static const BoundedList lists[] = {
        {"SimulationEvents", DesignBounds::Events},     {"Stage1Engines", DesignBounds::Loadouts},
        {"Stage2Engines", DesignBounds::Loadouts},      {"Stage3Engines", DesignBounds::Loadouts},
        {"DropItems", DesignBounds::DroppedItems},
    };
    for (const Node &child : m_element.children) {
        for (const BoundedList &list : lists) {
            if (child.name == QLatin1String(list.name))
                counts[list.kind] += int(child.children.size());
        }
    }
}

std::unique_ptr<QzanXml_ParseState_Base> CSimulationXml::createParseState(const QString &elementName,
                                                                          QzanXml_ParseManager_Base *manager)
{
    // The state writes straight into m_element, so this record must outlive it.
    return std::make_unique<CSimulationXml_ParseState>(elementName, &m_element, manager);
}

CSimulationXml_ParseState::CSimulationXml_ParseState(const QString &elementName, CSimulationXml::Node *node,
                                                     QzanXml_ParseManager_Base *manager)
    : QzanXml_ParseState_Base(elementName, manager), m_node(node)
{
    m_node->name = elementName;
}

std::unique_ptr<QzanXml_ParseState_Base> CSimulationXml_ParseState::createChildState(const QString &name)
{
    // Growing the vector can move earlier siblings in memory, so a pointer to one must not be used
    // after this.
    m_node->children.emplace_back();
    return std::make_unique<CSimulationXml_ParseState>(name, &m_node->children.back(), manager());
}

bool CSimulationXml_ParseState::setValue(const QString &name, const QString &text)
{
    if (name == elementName()) {
        m_node->text += text;
        return true;
    }
    // Names are kept without their prefixes; the reader hands "href" over as "xlink:href".
    const QString attribute = name == QLatin1String("xlink:href") ? QStringLiteral("href") : name;
    m_node->attributes.append(qMakePair(attribute, text));
    return true;
}

bool CSimulationXml_ParseState::endElement(const QString &)
{
    // The indentation between child elements collects in the parent's text; if there was nothing
    // else, the text becomes empty and writeNode gives it no line.
    if (!m_node->children.empty())
        m_node->text = m_node->text.trimmed();
    return true;
}
