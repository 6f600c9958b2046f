/*
 * Holds one motor id whose number is the text of its element, not a child of it. The table
 * therefore has a single nameless raw-text row, and both write methods produce the element
 * directly from kXmlName and m_id. Copying and comparing go through the base class by way of
 * ownMember().
 */
#include "dbtools/TCOMotorID.h"

#include "foundation/QzanElementSpecTable.h"

namespace {

const QzanElementSpec kMotorIdElements[] = {
    {"", QzanElementKind::RawText, QzanValueType::Integer},
};

} // namespace

const char *const TCOMotorID::kXmlName = "id";

const QzanElementSpecTable &TCOMotorID::specTable()
{
    static const QzanElementSpecTable table(kMotorIdElements);
    return table;
}

TCOMotorID::TCOMotorID(int32_t id) : m_id(id)
{
}

TCOMotorID::~TCOMotorID() = default;

QzanElementMember TCOMotorID::ownMember(int index) const
{
    // An index other than Id gives an empty member.
    return index == Id ? const_cast<int32_t *>(&m_id) : QzanElementMember();
}

int32_t TCOMotorID::writeXml(QzanXmlFile &file) const
{
    return file.writeTextElement(QLatin1String(kXmlName), QString::number(m_id));
}

int32_t TCOMotorID::writeXmlB(QzanXmlStream &stream) const
{
    return stream.writeTextElement(QLatin1String(kXmlName), QString::number(m_id));
}

void TCOMotorID::reset()
{
    m_id = 0;
}

TCOMotorID *TCOMotorID::clone(TCOMotorID *target) const
{
    if (!target)
        target = new TCOMotorID;
    copyOwnElements(*target);
    return target;
}

bool TCOMotorID::equals(const TCOMotorID &other) const
{
    return ownElementsEqual(other);
}
