/*
 * Keeps a rocket and its simulations as one document and moves them to and from design files.
 * Loading reads into a temporary document and transfers the result only on success; openFile then
 * assigns owners, repairs values and recalculates, in that order. Saving checks the bounds before
 * it touches the version or the file. The simulation list holds plain pointers, so the methods
 * that replace or empty it must also settle who deletes the objects.
 */
#include "model/COrvexDoc.h"

#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXmlStream.h"
#include "model/COrvexDoc_File.h"
#include "model/DesignBounds.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

// The values are the row numbers of kDocElements and the cases of ownMember, so a new element has
// to take the same position in the enum and the table.
enum Element : int { FileVersion, DesignInformation, SimulationResultsList };

const QzanElementSpec kDocElements[] = {
    {"FileVersion", QzanElementKind::Element, QzanValueType::Integer},
    {"DesignInformation", QzanElementKind::ChildList, QzanValueType::None},
    {"SimulationResultsList", QzanElementKind::ChildList, QzanValueType::None},
};

// This overload pair gives the two differently named virtual writers one name, so that the
// template writeChildLists can serve both kinds of output.
int32_t writeSimulation(QzanXmlFile &file, const CDesignSimulation &simulation)
{
    return simulation.writeSimulation(file);
}

int32_t writeSimulation(QzanXmlStream &stream, const CDesignSimulation &simulation)
{
    return simulation.writeSimulationB(stream);
}

} // namespace

const char *const COrvexDoc::kXmlName = "OrvexDocument";

const QzanElementSpecTable &COrvexDoc::specTable()
{
    static const QzanElementSpecTable table(kDocElements);
    return table;
}

COrvexDoc::COrvexDoc() = default;

COrvexDoc::~COrvexDoc()
{
    qDeleteAll(m_simulations);
}

QzanElementMember COrvexDoc::ownMember(int index) const
{
    // The member table hands out writable addresses even for a const document, hence the cast.
    auto *self = const_cast<COrvexDoc *>(this);
    switch (index) {
    case FileVersion:
        return &self->m_fileVersion;
    case DesignInformation:
        return QzanChildListMember{&self->m_rocket};
    case SimulationResultsList:
        return QzanChildListMember{&self->m_simulations};
    default:
        return {};
    }
}

int32_t COrvexDoc::writeChildren(QzanXmlFile &file) const
{
    return writeChildLists(file);
}

int32_t COrvexDoc::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildLists(stream);
}

template <typename Writer> int32_t COrvexDoc::writeChildLists(Writer &writer) const
{
    // writeChildList takes a range of pointers, so the single rocket is wrapped in a one-element
    // array.
    const std::array<const CRocket *, 1> rocket{&m_rocket};
    if (const int32_t result = writeChildList(writer, QLatin1String(elementName(DesignInformation)), rocket))
        return result;
    const QString listName = QLatin1String(elementName(SimulationResultsList));
    if (const int32_t result = writer.writeStartTag(listName, 1))
        return result;
    for (const CDesignSimulation *simulation : m_simulations) {
        if (const int32_t result = writeSimulation(writer, *simulation))
            return result;
    }
    return writer.writeEndTag(listName, 1);
}

void COrvexDoc::resetToDefaults()
{
    m_fileVersion = 0;
    m_rocket.resetToDefaults();
    qDeleteAll(m_simulations);
    m_simulations.clear();
}

COrvexDoc *COrvexDoc::clone(COrvexDoc *target) const
{
    if (!target)
        target = new COrvexDoc;
    // Without this check, cloning a document onto itself would delete its simulations before the
    // loop below could copy them.
    if (target == this)
        return target;
    target->m_fileVersion = m_fileVersion;
    m_rocket.clone(&target->m_rocket);
    qDeleteAll(target->m_simulations);
    target->m_simulations.clear();
    // release() hands each copy to the target's list, and the target document deletes it from then
    // on.
    for (const CDesignSimulation *simulation : m_simulations)
        target->m_simulations.append(simulation->cloneSimulation().release());
    return target;
}

bool COrvexDoc::isEqual(const COrvexDoc &other) const
{
    // std::equal with both end iterators also compares the lengths: lists of 2 and 3 simulations
    // are unequal, and neither is read past its end. The order counts too.
    return m_fileVersion == other.m_fileVersion && m_rocket.isEqual(other.m_rocket)
        && std::equal(m_simulations.begin(), m_simulations.end(), other.m_simulations.begin(),
                      other.m_simulations.end(),
                      [](const CDesignSimulation *a, const CDesignSimulation *b) { return a->isEqualSimulation(*b); });
}

void COrvexDoc::setRocket(const CRocket &rocket)
{
    rocket.clone(&m_rocket);
}

void COrvexDoc::setSimulations(const CSimulationList &simulations)
{
    // The old list is set aside so that pointers found in both lists survive. With A and B held
    // and B and C given, only A is deleted. Passing the document's own list deletes nothing.
    const CSimulationList previous = m_simulations;
    m_simulations = simulations;
    for (CDesignSimulation *simulation : previous) {
        if (!simulations.contains(simulation))
            delete simulation;
    }
}

void COrvexDoc::addSimulation(CDesignSimulation *simulation)
{
    m_simulations.append(simulation);
}

int32_t COrvexDoc::loadFile(const QString &fileName, QString &errorText)
{
    COrvexDoc loaded;
    COrvexDoc_File file;
    const int32_t result = file.read(fileName, &loaded);
    if (result != QzanResult::Ok) {
        errorText = file.errorString();
        return result;
    }
    loaded.rocket().setFileName(fileName);
    m_rocket.resetForLoad();
    m_fileVersion = loaded.m_fileVersion;
    m_rocket.moveFrom(loaded.m_rocket);
    // The read simulations move over, so that each keeps its identity (a copy would get a new one).
    setSimulations(loaded.m_simulations);
    // Both lists hold the same pointers at this point. Without this clear, the destructor of the
    // temporary document would delete the simulations that now belong to this one.
    loaded.m_simulations.clear();
    return QzanResult::Ok;
}

int32_t COrvexDoc::openFile(const QString &fileName, QString &errorText, bool *repaired)
{
    const int32_t result = loadFile(fileName, errorText);
    if (result != QzanResult::Ok)
        return result;
    m_rocket.updateParts(UpdateStep::AssignOwner);
    const bool changed = m_rocket.repairLoadedValues();
    if (repaired)
        *repaired = changed;
    // Comes after the repair, so that derived values are computed from numbers already brought
    // into range.
    m_rocket.updateParts(UpdateStep::Recalculate);
    return QzanResult::Ok;
}

int32_t COrvexDoc::saveFile(const QString &fileName, QString &errorText)
{
    // No file is written that the reader would refuse.
    const QString tooLarge = DesignBounds::writeProblem(*this);
    if (!tooLarge.isEmpty()) {
        errorText = QCoreApplication::translate("COrvexDoc", "The design is not saved: it holds %1. The file stays as it was.")
                        .arg(tooLarge);
        return QzanResult::OutOfRange;
    }
    // Set before the write because the version is itself one of the elements written; a design
    // read with another version is thus saved as 4.
    m_fileVersion = SavedFileVersion;
    COrvexDoc_File file(fileName);
    const int32_t result = file.write(this);
    if (result != QzanResult::Ok) {
        errorText = file.errorString();
        return result;
    }
    // Only a successful write gets here, so after a failed save the rocket still carries its
    // previous file name.
    m_rocket.setFileName(fileName);
    return QzanResult::Ok;
}
