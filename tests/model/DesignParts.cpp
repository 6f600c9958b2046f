/*
 * Builds the pieces that test rockets are put together from. The part functions return unparented
 * heap objects for the caller to place in a part list, while the motor comes back by value inside
 * its loadout. Sizes of a TestPart go into `numbers` under the names its getters look up.
 */
#include "DesignParts.h"

CBodyTube *bodyTube(double odMm, double idMm, double lenMm, const QString &name)
{
    auto *tube = new CBodyTube;
    tube->setOD(odMm);
    tube->setID(idMm);
    tube->setLen(lenMm);
    // An empty name leaves the one from the constructor in place.
    if (!name.isEmpty())
        tube->setName(name);
    return tube;
}

TestPart *noseCone(double lenMm, double baseDiaMm, const QString &name)
{
    auto *nose = new TestPart(PartType::NoseCone, lenMm, name);
    nose->numbers.insert("Len", lenMm);
    nose->numbers.insert("BaseDia", baseDiaMm);
    return nose;
}

TestPart *transition(double lenMm, double frontDiaMm, double rearDiaMm, const QString &name)
{
    auto *part = new TestPart(PartType::Transition, lenMm, name);
    part->numbers.insert("Len", lenMm);
    part->numbers.insert("FrontDia", frontDiaMm);
    part->numbers.insert("RearDia", rearDiaMm);
    return part;
}

TestPart *finSet(int finCount, double semiSpanMm, double rootChordMm, const QString &name)
{
    // The root chord is both the axial length and XMax, so a front at 100 mm and a chord of 70 mm
    // give an outline that ends at 170 mm.
    auto *fins = new TestPart(PartType::FinSet, rootChordMm, name);
    fins->numbers.insert("FinCount", finCount);
    fins->numbers.insert("SemiSpan", semiSpanMm);
    fins->numbers.insert("XMin", 0);
    fins->numbers.insert("XMax", rootChordMm);
    fins->setLocationMode(LocationMode::FromParentBase);
    return fins;
}

CEngineSet motorLoadout(const QString &code, double lengthMm, double loadedG, double propellantG, double overhangMm,
                        const QString &maker)
{
    CEngineSet loadout;
    loadout.setEngineCode(code);
    loadout.setEngineManufacturer(maker);
    loadout.setOverhang(overhangMm);
    // Taken by reference, so the setters below fill the motor inside the returned loadout.
    CEngine &motor = loadout.engine();
    motor.setCode(code);
    motor.setManufacturer(maker);
    motor.setLength(lengthMm);
    motor.setInitialMass(loadedG);
    motor.setPropellantMass(propellantG);
    return loadout;
}
