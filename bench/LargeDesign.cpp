/*
 * Grows the shipped example into a design of an exact number of parts, for benchmarks that need a
 * large file. The path runs from file, which remembers designs already written, through save to
 * build, which opens the example, appends whole sections and then single tubes, and recalculates
 * once at the end. Sections are cloned from two templates that stay outside the rocket, so the
 * document holds only copies. Failures come back as false or an empty path, with the reason in
 * errorText.
 */
#include "LargeDesign.h"

#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "model/CRocketPartClasses.h"
#include "model/PartTreeWalk.h"

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <utility>

namespace largedesign {
namespace {

// Must match what addSection appends: the finned tube with its six attached parts makes 7, and the
// group, the pod, the nested sub-assembly and two plain tubes make 5.
constexpr int kSectionParts = 12;
// DisplayFlags of an expanded part node, and of the three expanded stage nodes.
constexpr int32_t kExpandedPart = 0x1;
constexpr int32_t kExpandedStages = 0x7;

CRocketPart *newPart(CRocket &rocket, int32_t type, const QString &name, CRocketPartList &list)
{
    CRocketPart *part = rocketPartClassOfType(type)->create(&rocket);
    part->setRocket(&rocket);
    rocket.assignSerialNumbers(part);
    part->setName(name);
    list.append(part);
    return part;
}

// A copy of the part and its tree, numbered anew, appended to the list.
CRocketPart *copyInto(CRocket &rocket, const CRocketPart &part, CRocketPartList &list)
{
    // The copy and the parts under it are pointed at this rocket before serial numbers are
    // assigned, because the template may belong to none: the plain tube is built on its own.
    CRocketPart *copy = part.clone();
    copy->setRocket(&rocket);
    parttree::forEach(copy->attachedParts(), [&rocket](CRocketPart *attached) { attached->setRocket(&rocket); });
    rocket.assignSerialNumbers(copy);
    list.append(copy);
    return copy;
}

// The example's finned tube, without two of its three mass objects: twelve parts with the section's
// own.
CRocketPart *sectionTube(const CRocket &example)
{
    // The last sustainer part with a fin set directly attached wins; fins deeper in the tree are
    // not looked at. The result is a clone that the caller owns, or null without such a part.
    const CRocketPart *finned = nullptr;
    for (const CRocketPart *part : example.stage3Parts()) {
        for (const CRocketPart *attached : part->attachedParts())
            finned = attached->partType() == PartType::FinSet ? part : finned;
    }
    if (!finned)
        return nullptr;
    CRocketPart *tube = finned->clone();
    int massObjects = 0;
    CRocketPartList &attached = tube->attachedParts();
    // Runs backwards so that takeAt does not shift the indices still to be visited. The mass
    // object kept is therefore the last one in the list.
    for (int i = attached.size() - 1; i >= 0; --i) {
        if (attached.at(i)->partType() == PartType::MassObject && massObjects++ > 0)
            delete attached.takeAt(i);
    }
    return tube;
}

void addSection(CRocket &rocket, const CRocketPart &tube, const CBodyTube &plain, int number)
{
    CRocketPart *group = newPart(rocket, PartType::SubAssembly, QStringLiteral("Section %1").arg(number),
                                 rocket.stage3Parts());
    CRocketPart *airframe = copyInto(rocket, tube, group->attachedParts());
    CRocketPart *pod = newPart(rocket, PartType::ExternalPod, QStringLiteral("Pod"), airframe->attachedParts());
    copyInto(rocket, plain, pod->attachedParts());
    CRocketPart *nested = newPart(rocket, PartType::SubAssembly, QStringLiteral("Nested"), group->attachedParts());
    copyInto(rocket, plain, nested->attachedParts());
}

} // namespace

int partCount(const COrvexDoc &document)
{
    int count = 0;
    const CRocket &rocket = document.rocket();
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
        parttree::forEach(*list, [&count](const CRocketPart *) { ++count; });
    return count;
}

bool build(COrvexDoc &document, int wanted, QString &errorText, Tree tree)
{
    const QString example = QStringLiteral(ORVEX_EXAMPLE_DESIGNS "/dual_deploy_high_power.rkt");
    if (document.openFile(example, errorText) != QzanResult::Ok)
        return false;
    CRocket &rocket = document.rocket();
    std::unique_ptr<CRocketPart> tube(sectionTube(rocket));
    if (!tube) {
        errorText = QStringLiteral("The example has no finned tube.");
        return false;
    }
    CBodyTube plain;
    plain.setName(QStringLiteral("Tube"));
    plain.setOD(41.6);
    plain.setID(40.5);
    plain.setLen(150);
    plain.setMaterial(QStringLiteral("Paper"));
    // Starts from the example's own parts. If those were 20 and 50 were wanted, two sections would
    // reach 44 and six plain tubes would fill the rest.
    int count = partCount(document);
    for (int section = 1; count + kSectionParts <= wanted; ++section, count += kSectionParts)
        addSection(rocket, *tube, plain, section);
    for (; count < wanted; ++count)
        copyInto(rocket, plain, rocket.stage3Parts());
    // The added parts get their owners before the recalculation, in one pass over the finished
    // tree instead of one per section.
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::Recalculate);
    if (tree == Tree::Expanded) {
        rocket.setDisplayFlags(rocket.displayFlags() | kExpandedStages);
        for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
            parttree::forEach(*list, [](CRocketPart *part) { part->setDisplayFlag(kExpandedPart, true); });
    }
    // Also catches a wanted count below the example's own, where neither loop runs.
    if (partCount(document) != wanted) {
        errorText = QStringLiteral("The design holds %1 parts, not %2.").arg(partCount(document)).arg(wanted);
        return false;
    }
    return true;
}

bool save(const QString &path, int wanted, QString &errorText, Tree tree)
{
    COrvexDoc document;
    return build(document, wanted, errorText, tree) && document.saveFile(path, errorText) == QzanResult::Ok;
}

QString file(int wanted, QString &errorText, Tree tree)
{
    static QTemporaryDir folder;
    static std::map<std::pair<int, Tree>, QString> paths;
    const auto key = std::make_pair(wanted, tree);
    const auto found = paths.find(key);
    if (found != paths.end())
        return found->second;
    const QString path = folder.filePath(
        QStringLiteral("parts-%1%2.rkt").arg(wanted).arg(tree == Tree::Expanded ? "-expanded" : ""));
    if (!folder.isValid()) {
        errorText = QStringLiteral("No temporary folder for the designs.");
        return QString();
    }
    if (!save(path, wanted, errorText, tree))
        return QString();
    // Stored only after a successful save, so a failed design is tried again on the next call.
    return paths[key] = path;
}

} // namespace largedesign
