/*
 * Moves a group of parts between a rocket and a file of its own, and keeps their positions right
 * when the group shifts. Loading reads into a temporary object, lets the caller refuse the result,
 * then hands the parts over and fits their serial numbers into the owning rocket. Moving walks the
 * part tree and shifts parts according to their depth and to the point their location is measured
 * from.
 */
#include "components/CSubAssembly.h"

#include "components/CSubAssembly_File.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanErrors.h"
#include "model/CRocket.h"
#include "model/PartTreeWalk.h"

#include <algorithm>
#include <iterator>

namespace {

const QzanElementSpec kElements[] = {
    {"DiskFileName", QzanElementKind::Element, QzanValueType::Text},
    {"Description", QzanElementKind::Element, QzanValueType::Text},
};

const char *const kNoDatabase = "n/a";

// The largest serial number of the parts' trees; 0 for none.
int32_t highestSerialNo(const CRocketPartList &parts)
{
    int32_t highest = 0;
    for (const CRocketPart *part : parts)
        highest = std::max({highest, part->serialNo(), highestSerialNo(part->attachedParts())});
    return highest;
}

} // namespace

const char *const CSubAssembly::kXmlName = "SubAssembly";

const QzanElementSpecTable &CSubAssembly::specTable()
{
    static const QzanElementSpecTable table(kElements, &CRocketPart::specTable());
    return table;
}

CSubAssembly::CSubAssembly()
{
    initialise();
}

CSubAssembly::CSubAssembly(CRocket *rocket) : CRocketPartOf(rocket)
{
    initialise();
}

void CSubAssembly::initialise()
{
    resetToDefaults(true);
    setPartType(PartType::SubAssembly);
    setName(tr("Subassembly"));
}

QzanElementMember CSubAssembly::ownMember(int index) const
{
    auto *self = const_cast<CSubAssembly *>(this);
    // The base part's elements come first, so the index less their count gives the row in
    // kElements; other values yield an empty member.
    switch (index - CRocketPart::elementCount()) {
    case 0:
        return &self->m_diskFileName;
    case 1:
        return &self->m_description;
    default:
        return {};
    }
}

void CSubAssembly::nameSuffix(QString &text) const
{
    text = QLatin1String(kXmlName);
}

void CSubAssembly::resetToDefaults(bool includeBase)
{
    if (includeBase)
        CRocketPart::resetToDefaults(true);
    m_diskFileName.clear();
    m_description.clear();
}

double CSubAssembly::axialLength(int unit) const
{
    const CRocketPart *first = parttree::endPart(attachedParts(), true);
    return first ? first->axialLength(unit) : 0;
}

void CSubAssembly::databaseFileName(QString &text) const
{
    text = QLatin1String(kNoDatabase);
}

bool CSubAssembly::loadFromFile(QString &errorText, const PartsRefusal &refusal)
{
    // The file is read aside, so that a failed read leaves this sub-assembly as it was.
    CSubAssembly loaded;
    CSubAssembly_File file(m_diskFileName);
    if (file.read(&loaded) != QzanResult::Ok) {
        errorText = file.errorString();
        return false;
    }
    if (refusal) {
        errorText = refusal(loaded.attachedParts());
        if (!errorText.isEmpty())
            return false;
    }
    const CRocketPartList parts = loaded.attachedParts();
    // Emptying the temporary's list leaves the parts with this object when loaded is destroyed.
    loaded.attachedParts().clear();
    setAttachedParts(parts);
    if (CRocket *owner = rocket()) {
        owner->updatePartList(parts, UpdateStep::AssignOwner);
        // Duplicates are settled before the last number is raised below: with 40 as the rocket's
        // last and 55 the highest in the group it becomes 55, with 12 it stays 40.
        owner->renumberDuplicates(parts);
        // Numbers handed out later must not meet the ones the file brought.
        owner->setLastSerialNumber(std::max(owner->lastSerialNumber(), highestSerialNo(parts)));
    }
    errorText.clear();
    return true;
}

bool CSubAssembly::saveToFile(QString &errorText) const
{
    CSubAssembly_File file(m_diskFileName);
    if (file.write(this) != QzanResult::Ok) {
        errorText = file.errorString();
        return false;
    }
    errorText.clear();
    return true;
}

void CSubAssembly::moveParts(const CRocketPartList &parts, double deltaMm, int &count, int &depth)
{
    // depth is 1 for directly attached parts and must start at 0; the matching decrement restores
    // it for the caller's next sibling.
    ++depth;
    for (CRocketPart *part : parts) {
        if (depth == 1) {
            // With deltaMm 10, a location of 30 becomes 20 when measured from the parent's base
            // and 40 otherwise.
            const double step = part->locationMode() == LocationMode::FromParentBase ? -deltaMm : deltaMm;
            part->setXb(part->xb() + step);
            ++count;
        } else if (part->locationMode() == LocationMode::FromNoseTip) {
            // Deeper parts with another location mode follow their parent, so they are neither
            // changed nor counted.
            part->setXb(part->xb() + deltaMm);
            ++count;
        }
        moveParts(part->attachedParts(), deltaMm, count, depth);
    }
    --depth;
}

int CSubAssembly::moveAttachedParts(double deltaMm)
{
    int count = 0;
    int depth = 0;
    moveParts(attachedParts(), deltaMm, count, depth);
    return count;
}
