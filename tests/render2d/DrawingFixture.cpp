/*
 * Builds parts and loadouts for the drawing tests and turns rendered SVG elements into values that
 * can be compared. A test puts the built parts into a rocket, calls settle, renders, and then
 * looks up a part's elements with partGroup. Path data goes through commands into a flat list,
 * which sameCommands compares and describe prints. The builders return objects made with new and
 * keep no pointer to them, so the caller has to hand each one to a rocket or another part.
 */
#include "DrawingFixture.h"

#include "components/CFinSet.h"
#include "components/CNoseCone.h"
#include "svg/QzanPath.h"
#include "svg/QzanPathCommandTable.h"
#include "svg/QzanSvgBase.h"

#include <cmath>

namespace drawingtest {

// An empty name leaves the part with the name its constructor gave it.
CBodyTube *tube(double odMm, double idMm, double lenMm, const QString &name)
{
    auto *part = new CBodyTube;
    part->setOD(odMm);
    part->setID(idMm);
    part->setLen(lenMm);
    if (!name.isEmpty())
        part->setName(name);
    return part;
}

CNoseCone *nose(int shape, double lenMm, double baseDiaMm, const QString &name)
{
    auto *part = new CNoseCone;
    part->setShapeCode(shape);
    part->setLen(lenMm);
    part->setBaseDia(baseDiaMm);
    part->setShoulderLen(0);
    part->setShoulderOD(0);
    part->setBaseExtensionLen(0);
    if (!name.isEmpty())
        part->setName(name);
    return part;
}

CFinSet *trapezoidFins(int count, double rootMm, double tipMm, double spanMm, double sweepMm, double thicknessMm,
                       double xbMm)
{
    auto *fins = new CFinSet;
    fins->setFinCount(count);
    fins->setRootChord(rootMm);
    fins->setTipChord(tipMm);
    fins->setSemiSpan(spanMm);
    fins->setSweepDistance(sweepMm);
    fins->setThickness(thicknessMm);
    fins->setXb(xbMm);
    return fins;
}

// The code goes into both the set and its motor record, so the two agree. The masses are fixed,
// since callers choose only the code and the dimensions.
CEngineSet loadout(const QString &code, double diameterMm, double lengthMm, double overhangMm)
{
    CEngineSet set;
    set.setEngineCode(code);
    set.setEngineManufacturer(QStringLiteral("Quillby Motorworks"));
    set.setOverhang(overhangMm);
    CEngine &motor = set.engine();
    motor.setCode(code);
    motor.setDiameter(diameterMm);
    motor.setLength(lengthMm);
    motor.setInitialMass(30);
    motor.setPropellantMass(10);
    return set;
}

// Call this after the last part is added and before rendering or partGroup: the group ids contain
// the serial numbers given here. Owners are assigned first and the recalculation comes last, when
// the parts are numbered.
void settle(CRocket &rocket)
{
    rocket.updateParts(UpdateStep::AssignOwner);
    for (CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()}) {
        for (CRocketPart *part : std::as_const(*list))
            rocket.assignSerialNumbers(part);
    }
    rocket.updateParts(UpdateStep::Recalculate);
}

QList<PathCommand> commands(const QzanPath &path)
{
    QList<PathCommand> list;
    for (const auto &item : path.getD()->items()) {
        const QzanPathCommand &row = QzanPathCommandTable::command(item->command());
        const QChar letter = QLatin1Char(item->isAbsolute() ? row.absolute[0] : row.relative[0]);
        const auto &numbers = item->parameters();
        const int per = row.parameterCount;
        // A command without numbers is added once here; in the loop below a step of 0 would never
        // advance.
        if (per == 0) {
            list.append({letter, {}});
            continue;
        }
        // One item may hold several repetitions: an "L" with four numbers becomes two commands of
        // two numbers each. Numbers that do not fill a whole repetition are left out.
        for (std::size_t i = 0; i + per <= numbers.size(); i += per) {
            PathCommand command{letter, {}};
            for (int k = 0; k < per; ++k)
                command.numbers.append(numbers[i + k].value());
            list.append(command);
        }
    }
    return list;
}

QString describe(const QList<PathCommand> &list)
{
    QStringList parts;
    for (const PathCommand &command : list) {
        QStringList numbers;
        for (double n : command.numbers)
            numbers << QString::number(n, 'g', 8);
        parts << command.letter + numbers.join(QLatin1Char(','));
    }
    return parts.join(QLatin1Char(' '));
}

bool sameCommands(const QList<PathCommand> &actual, const QList<PathCommand> &expected, double tolerance,
                  QString &message)
{
    // Equal lengths are settled first, so the loop can index both lists.
    if (actual.size() != expected.size()) {
        message = QStringLiteral("%1 commands instead of %2:\n  got      %3\n  expected %4")
                      .arg(actual.size())
                      .arg(expected.size())
                      .arg(describe(actual).left(600), describe(expected).left(600));
        return false;
    }
    for (int i = 0; i < actual.size(); ++i) {
        // The number loop runs only while letter and count agree, which keeps its index in range.
        // A NaN fails the tolerance test and so counts as a difference.
        bool same = actual[i].letter == expected[i].letter && actual[i].numbers.size() == expected[i].numbers.size();
        for (int k = 0; same && k < actual[i].numbers.size(); ++k)
            same = std::abs(actual[i].numbers[k] - expected[i].numbers[k]) <= tolerance;
        if (!same) {
            message = QStringLiteral("command %1 differs: got %2, expected %3")
                          .arg(i)
                          .arg(describe({actual[i]}), describe({expected[i]}));
            return false;
        }
    }
    return true;
}

QzanSvgBase *findById(QzanSvgBase *root, const QString &id)
{
    if (!root)
        return nullptr;
    if (root->getId() == id)
        return root;
    for (const auto &child : root->getChildren()) {
        if (QzanSvgBase *found = findById(child.get(), id))
            return found;
    }
    return nullptr;
}

// A part named "Tube fins" with serial number 4 is looked up as "Tube_fins_4".
QzanSvgBase *partGroup(QzanSvgBase *root, const CRocketPart &part)
{
    return findById(root, part.name().replace(' ', '_') + '_' + QString::number(part.serialNo()));
}

QStringList idsOf(const QzanSvgBase *root)
{
    QStringList ids;
    if (!root)
        return ids;
    const QString id = root->getId();
    // "noname" is the id of elements that were given none, so it is skipped like an empty one.
    if (!id.isEmpty() && id != QLatin1String("noname"))
        ids << id;
    for (const auto &child : root->getChildren())
        ids << idsOf(child.get());
    return ids;
}

// The element must not be null. The pointers belong to the element tree and are valid only as long
// as it is.
QList<QzanSvgBase *> childElements(QzanSvgBase *element)
{
    QList<QzanSvgBase *> list;
    for (const auto &child : element->getChildren())
        list << child.get();
    return list;
}

} // namespace drawingtest
