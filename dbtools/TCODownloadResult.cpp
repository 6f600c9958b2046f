/*
 * Maps one "result" element of a download answer to two integer ids and five texts. The element
 * table and ownMember() share the Element enum as their index, and through them the base class
 * reads, copies and compares the record; clone() and equals() only pass on to it. The format word
 * picks a file extension, and the base64 text is decoded afresh on each call.
 */
#include "dbtools/TCODownloadResult.h"

#include "foundation/QzanElementSpecTable.h"
#include "motors/MotorFileFormats.h"

#include <iterator>

namespace {

// The rows must stand in the order of the Element enum, because ownMember() is asked by row
// number. The assertion below checks only how many there are, so two swapped rows would still
// compile.
const QzanElementSpec kDownloadResultElements[] = {
    {"motor-id", QzanElementKind::Element, QzanValueType::Integer},
    {"simfile-id", QzanElementKind::Element, QzanValueType::Integer},
    {"format", QzanElementKind::Element, QzanValueType::Text},
    {"source", QzanElementKind::Element, QzanValueType::Text},
    {"data", QzanElementKind::Element, QzanValueType::Text},
    {"info-url", QzanElementKind::Element, QzanValueType::Text},
    {"data-url", QzanElementKind::Element, QzanValueType::Text},
};
static_assert(std::size(kDownloadResultElements) == TCODownloadResult::ElementCount, "one row per element");

// A format of the online motor database that no program reads.
const char kCompuRocFormat[] = "CompuRoc";
const char kCompuRocExtension[] = ".compuroc";
const char kUnknownExtension[] = ".unknown_engine_type";

} // namespace

const char *const TCODownloadResult::kXmlName = "result";

const QzanElementSpecTable &TCODownloadResult::specTable()
{
    static const QzanElementSpecTable table(kDownloadResultElements);
    return table;
}

TCODownloadResult::TCODownloadResult() = default;

TCODownloadResult::~TCODownloadResult() = default;

QzanElementMember TCODownloadResult::ownMember(int index) const
{
    auto *self = const_cast<TCODownloadResult *>(this);
    if (index == MotorId)
        return &self->m_motorId;
    if (index == SimfileId)
        return &self->m_simfileId;
    // The ids have returned above, so an index from Format to DataUrl picks its text directly; one
    // outside the enum gives an empty member.
    if (index < 0 || index >= ElementCount)
        return {};
    return &self->m_texts[index];
}

void TCODownloadResult::reset()
{
    for (QString &text : m_texts)
        text.clear();
    m_motorId = 0;
    m_simfileId = 0;
}

TCODownloadResult *TCODownloadResult::clone(TCODownloadResult *target) const
{
    // A record made here belongs to the caller.
    if (!target)
        target = new TCODownloadResult;
    copyOwnElements(*target);
    return target;
}

bool TCODownloadResult::equals(const TCODownloadResult &other) const
{
    return ownElementsEqual(other);
}

void TCODownloadResult::fileExtension(QString &extension) const
{
    if (const MotorFileFormat *format = MotorFileFormats::ofFormatWord(m_texts[Format]))
        extension = QLatin1String(format->extension);
    else if (m_texts[Format] == QLatin1String(kCompuRocFormat))
        extension = QLatin1String(kCompuRocExtension);
    else
        extension = QLatin1String(kUnknownExtension);
}

bool TCODownloadResult::decodedData(QByteArray &bytes) const
{
    bytes = QByteArray::fromBase64(m_texts[Data].toUtf8());
    return true;
}
