/*
 * Checks the behaviour that rocket parts share: the table of named elements, writing, cloning,
 * comparing, validation, mass and CG overrides, placement on a parent, report texts and the
 * texture search. A part reaches its surroundings through the rocket set on it, which supplies the
 * parent and the design folder, and through the design settings, which supply units, options and
 * the install root. Tests that need these build the settings and rocket first, hang the part into
 * the tree, and call setRocket before asking. Ownership of attached parts is followed with the
 * destruction counter of TestPart.
 */
#include "TestPart.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CMassObject.h"
#include "foundation/QzanErrors.h"
#include "foundation/UnitFormat.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>

#include <sys/stat.h>

namespace {

// The value elements of a written part, read with Qt's own XML reader.
QMap<QString, QString> writtenElements(const CRocketPart &part)
{
    QByteArray bytes;
    QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
    part.writeXmlB(stream);
    QMap<QString, QString> elements;
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        // Depth 2 is a direct child of the part's own element. The increment sits in the
        // condition, so the root is counted too, although it is not recorded.
        if (reader.isStartElement() && ++depth == 2) {
            const QString name = reader.name().toString();
            elements.insert(name, name == QLatin1String("AttachedParts") ? QString() : reader.readElementText());
            // For a value element, readElementText has already read past the end tag. The branch
            // below will not see that tag, so the level is taken back here.
            --depth;
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    return elements;
}

// A text that every element of the run takes as a value different from the current one.
QString otherText(const CRocketPart &part, int index)
{
    // The new value is derived from the current one, so a second call on a changed part gives yet
    // another value instead of repeating the first.
    QString text;
    part.elementTextAt(index, text);
    const QByteArray name = part.elementName(index);
    // Switching between two rotations changes one field of the texture, and its text stays in a
    // form the setter accepts.
    if (name == "Texture")
        return text.contains("rotate=(5)") ? QStringLiteral("rotate=(6)") : QStringLiteral("rotate=(5)");
    // Colours take only colour texts, so appending a letter as for plain text would not do.
    if (name == "Color" || name == "AbientColor" || name == "DiffuseColor" || name == "SpecularColor")
        return text == QLatin1String("rgb(1,2,3)") ? QStringLiteral("rgb(9,2,3)") : QStringLiteral("rgb(1,2,3)");
    if (part.elementType(index) == QzanValueType::Text)
        return text + QLatin1String("x");
    if (part.elementType(index) == QzanValueType::None)
        return text == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
    // Whole numbers grow by 2 and real ones by 1.5: "8" becomes 10, "0." becomes 1.5. The extra
    // 0.5 keeps an integer element whole.
    return QString::number(text.toDouble() + 1.5 + (part.elementType(index) == QzanValueType::Integer ? 0.5 : 0));
}

bool comparable(const CRocketPart &part, int index)
{
    // As a QByteArray the name is compared by its characters. The two excluded elements hold a
    // list of parts and a pointer to a rocket, which cannot be set from a text value.
    const QByteArray name = part.elementName(index);
    return name != "AttachedParts" && name != "Rocket";
}

// The front station of a part placed by Xb in a location mode on a parent (mm).
double frontStation(int mode, double xb, double lengthMm, double parentStation, double parentLength)
{
    // In the default case Xb is the gap between the base of the part and the base of the parent,
    // positive towards the nose. A 50 mm part with Xb 20 on a 300 mm parent at station 100 starts
    // at 100 + 300 - 20 - 50 = 330.
    switch (mode) {
    case LocationMode::FromParentFront:
        return parentStation + xb;
    case LocationMode::FromNoseTip:
        return xb;
    default:
        return parentStation + parentLength - xb - lengthMm;
    }
}

} // namespace

class TestCRocketPart : public QObject
{
    Q_OBJECT
private slots:
    void freshPartWritesItsDefaults()
    {
        CRocketPart part;
        const QMap<QString, QString> written = writtenElements(part);
        QCOMPARE(written.value("PartMfg"), QString("Custom"));
        QCOMPARE(written.value("Color"), QString("blue"));
        QCOMPARE(written.value("AbientColor"), QString("blue"));
        QCOMPARE(written.value("DiffuseColor"), QString("blue"));
        QCOMPARE(written.value("SpecularColor"), QString("white"));
        QCOMPARE(written.value("TemplateUnits"), QString("8"));
        QCOMPARE(written.value("Opacity"), QString("1."));
        QCOMPARE(written.value("UseSingleColor"), QString("1"));
        QCOMPARE(written.value("SimpleColorModel"), QString("1"));
        QCOMPARE(written.value("UseKnownCG"), QString("0"));
        QCOMPARE(written.value("Xb"), QString("0."));
        QVERIFY(written.value("Texture").startsWith("file=()|position=(0,0,0)"));
        QVERIFY(written.contains("AttachedParts"));
        // The first five are texts that are still empty. The other eight live only at run time and
        // are not written whatever their value.
        for (const char *absent : {"Material", "Name", "Group", "PartNo", "PartDesc", "Station", "Rocket",
                                   "Recalculate", "TemplateUnitMultiplier", "OXTemplateUnits", "KnownDimType",
                                   "KnownDim", "DBSelectOnNew"})
            QVERIFY2(!written.contains(absent), absent);
        // Of 51 elements, 5 empty texts and 8 run-time ones drop out, which leaves 38. The count
        // catches an extra element that the name checks would miss.
        QCOMPARE(written.size(), 51 - 5 - 8);
    }

    void tableOfTheCommonElements()
    {
        CRocketPart part;
        QCOMPARE(part.elementCount(), 51);
        QCOMPARE(part.elementIndex("Name"), 4);
        // Names are matched exactly as the table spells them, so AbientColor is found at 25 and
        // the other spelling gives -1. Files depend on this spelling, so changing it would change
        // the format.
        QCOMPARE(part.elementIndex("AbientColor"), 25);
        QCOMPARE(part.elementIndex("AmbientColor"), -1);
        QCOMPARE(part.elementIndex("DBSelectOnNew"), 50);
        QCOMPARE(part.elementName(38), "AttachedParts");
        QCOMPARE(part.elementKind(38), int(QzanElementKind::ChildList));
        QCOMPARE(part.elementKind(43), int(QzanElementKind::RuntimeOnly));
        QCOMPARE(part.elementType(18), int(QzanValueType::Angle));
        // Indexes outside 0 to 50 are answered with null or 0 instead of being read, so callers
        // can test the result.
        QCOMPARE(part.elementName(-1), nullptr);
        QCOMPARE(part.elementKind(-1), 0);
        QCOMPARE(part.elementAddress(51), nullptr);
        CRocket rocket;
        part.setRocket(&rocket);
        // The address is untyped, and the caller must cast it to the type of the field: index 44
        // holds a rocket pointer, index 8 a double in millimetres.
        QCOMPARE(*static_cast<CRocket **>(part.elementAddress(44)), &rocket);
        part.setXb(12.5);
        QCOMPARE(*static_cast<double *>(part.elementAddress(8)), 12.5);
        QVERIFY(!part.hasAttributes());
        QVERIFY(part.hasContent());
        QCOMPARE(part.rawTextElementIndex(), -1);
        // A misspelt name is reported as unknown and not silently ignored.
        QCOMPARE(part.setElementTextByName("Nmae", "x"), QzanResult::UnknownElement);
        QCOMPARE(part.setElementTextByName("Name", "Tube"), QzanResult::Ok);
        QCOMPARE(part.name(), QString("Tube"));
    }

    void everyStoredElementIsCopiedAndCompared()
    {
        CMassObject source;
        // Each settable element first gets a value other than its default, so one that clone
        // forgets would make the copy differ from the source.
        for (int i = 0; i < 51; ++i) {
            if (comparable(source, i))
                QCOMPARE(source.setElementTextAt(i, otherText(source, i)), QzanResult::Ok);
        }
        // These three belong to the part's place in a running rocket. The copy is equal although
        // they differ, so clone does not carry them over and isEqual does not look at them.
        CRocket rocket;
        source.setRocket(&rocket);
        source.setHighlight(1);
        source.setStationMetres(4.5);

        CMassObject copy;
        QCOMPARE(source.clone(&copy), &copy);
        QVERIFY(copy.isEqual(source));
        QCOMPARE(copy.rocket(), nullptr);
        QCOMPARE(copy.highlight(), 0);
        QCOMPARE(copy.stationMetres(), 0.0);

        for (int i = 0; i < 51; ++i) {
            if (!comparable(source, i))
                continue;
            // A fresh clone for each element means exactly one value differs at a time. If isEqual
            // overlooks it, the failure message names that element.
            CMassObject changed;
            source.clone(&changed);
            changed.setElementTextAt(i, otherText(changed, i));
            QVERIFY2(!changed.isEqual(source), source.elementName(i));
        }
    }

    void comparisonTolerance_data()
    {
        QTest::addColumn<double>("difference");
        QTest::addColumn<bool>("equal");
        // The limit lies at a millionth of a millimetre: 100 and 100.0000005 count as equal, 100
        // and 100.000002 do not.
        QTest::newRow("5e-7") << 5e-7 << true;
        QTest::newRow("2e-6") << 2e-6 << false;
    }
    void comparisonTolerance()
    {
        QFETCH(double, difference);
        QFETCH(bool, equal);
        CMassObject a, b;
        a.setXb(100);
        b.setXb(100 + difference);
        QCOMPARE(a.isEqual(b), equal);
        // Xb is put back so that only the case of the name differs, which must be enough to make
        // the parts unequal.
        b.setXb(100);
        b.setName(a.name().toUpper());
        QVERIFY(!a.isEqual(b));
    }

    void cloneReplacesTheTargetsAttachedParts()
    {
        CMassObject source;
        source.attachedParts().append(new CMassObject);
        source.attachedParts().append(new CMassObject);
        source.attachedParts()[1]->setName(QStringLiteral("second"));
        source.attachedParts()[1]->attachedParts().append(new CMassObject);

        CMassObject target;
        target.attachedParts().append(new TestPart(PartType::BodyTube));
        // The counter is static and shared by the tests, so it is set to zero just before the step
        // being measured.
        TestPart::destroyed = 0;
        source.clone(&target);
        QCOMPARE(TestPart::destroyed, 1);
        QCOMPARE(target.attachedParts().size(), 2);
        // The copy is deep: the attached parts are new objects, and those nested below them are
        // cloned with their own class, not as plain CRocketPart.
        QVERIFY(target.attachedParts()[1] != source.attachedParts()[1]);
        QVERIFY(dynamic_cast<CMassObject *>(target.attachedParts()[1]->attachedParts().value(0)));
        QVERIFY(target.isEqual(source));

        // Without a target, clone allocates a new object of the source's class, and the caller has
        // to delete it.
        std::unique_ptr<CRocketPart> fresh(source.clone());
        QVERIFY(dynamic_cast<CMassObject *>(fresh.get()));
        QVERIFY(fresh->isEqual(source));
        // The order of attached parts counts. The same two parts swapped make the trees unequal,
        // because only one of them is named "second" and has a child.
        std::swap(source.attachedParts()[0], source.attachedParts()[1]);
        QVERIFY(!fresh->isEqual(source));
    }

    void resetDeletesAttachedPartsAndForgetsTheRocket()
    {
        CRocket rocket;
        CRocketPart part(&rocket);
        QCOMPARE(part.rocket(), &rocket);
        part.attachedParts().append(new TestPart(PartType::Ring));
        part.attachedParts().append(new TestPart(PartType::Ring));
        part.setXb(3);
        // Zeroed after the parts are attached, so the count of 2 comes from the reset alone.
        TestPart::destroyed = 0;
        part.resetToDefaults();
        QCOMPARE(TestPart::destroyed, 2);
        QVERIFY(part.attachedParts().isEmpty());
        // The reset also drops the rocket given to the constructor, so a part used again
        // afterwards needs setRocket before any search for its parent.
        QCOMPARE(part.rocket(), nullptr);
        QCOMPARE(part.xb(), 0.0);
        QVERIFY(part.isEqual(CRocketPart()));
    }

    void settingAttachedPartsKeepsThoseOfTheNewList()
    {
        CRocketPart part;
        auto *kept = new TestPart(PartType::Ring);
        part.attachedParts() << new TestPart(PartType::Ring) << kept;
        TestPart::destroyed = 0;
        auto *added = new TestPart(PartType::Ring);
        // Only parts missing from the new list are deleted. The kept one is in both lists and must
        // survive, so one destruction is expected.
        part.setAttachedParts({kept, added});
        QCOMPARE(TestPart::destroyed, 1);
        QCOMPARE(part.attachedParts(), CRocketPartList({kept, added}));
        // Handing a part its own list must delete nothing and lose nothing, even though the
        // argument is the very list being replaced.
        part.setAttachedParts(part.attachedParts());
        QCOMPARE(TestPart::destroyed, 1);
    }

    void validation_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("useKnownCG");
        QTest::addColumn<double>("knownMass");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QString>("text");

        const QString noMaterial = "Errors detected:\nThe material must be specified.\n";
        const QString noMass = "Errors detected:\nThe mass override must be greater than zero.\n";
        QTest::newRow("body tube without material") << int(PartType::BodyTube) << false << 0.0 << ""
                                                   << QStringList{"Material"} << noMaterial;
        // With no errors the report still consists of its heading line, so callers should go by
        // the returned count and not by whether the text is empty.
        QTest::newRow("body tube with material") << int(PartType::BodyTube) << false << 0.0 << "Paper"
                                                << QStringList{} << "Errors detected:\n";
        // With the override on, the mass no longer comes from the material, so a missing material
        // is not reported. The override mass itself must be above zero; both 0 and -1 fail.
        QTest::newRow("override without mass, material not checked")
            << int(PartType::BodyTube) << true << 0.0 << "" << QStringList{"KnownMass"} << noMass;
        QTest::newRow("override with a negative mass")
            << int(PartType::Ring) << true << -1.0 << "Paper" << QStringList{"KnownMass"} << noMass;
        QTest::newRow("override with mass") << int(PartType::BodyTube) << true << 12.0 << "" << QStringList{}
                                           << "Errors detected:\n";
        // Sub-assemblies and external pods are excused from the material rule, but not from the
        // override rule below.
        QTest::newRow("sub-assembly needs no material")
            << int(PartType::SubAssembly) << false << 0.0 << "" << QStringList{} << "Errors detected:\n";
        QTest::newRow("external pod needs no material")
            << int(PartType::ExternalPod) << false << 0.0 << "" << QStringList{} << "Errors detected:\n";
        QTest::newRow("sub-assembly override without mass")
            << int(PartType::SubAssembly) << true << 0.0 << "" << QStringList{"KnownMass"} << noMass;
    }
    void validation()
    {
        QFETCH(int, type);
        QFETCH(bool, useKnownCG);
        QFETCH(double, knownMass);
        QFETCH(QString, material);
        QFETCH(QStringList, elements);
        QFETCH(QString, text);

        TestPart part(type);
        // A leftover entry with code 5 is planted first. Since the list found later must match
        // exactly and have code 0, validate has to clear old entries before it checks.
        part.checkCondition(false, "Earlier", "an earlier message", 5);
        part.setUseKnownCG(useKnownCG);
        part.setKnownMass(knownMass);
        part.setMaterial(material);
        QCOMPARE(part.validate(), elements.isEmpty());
        QCOMPARE(part.hasValidationErrors(), !elements.isEmpty());
        QStringList found;
        for (const CDataChecker::Entry &entry : part.validationErrors().entries()) {
            found << entry.elementName;
            QCOMPARE(entry.code, 0);
        }
        QCOMPARE(found, elements);
        QString report;
        QCOMPARE(part.validationErrorText(report), elements.size());
        QCOMPARE(report, text);
        // Validation only reports. The refused mass and the empty material stay as they were
        // entered.
        QCOMPARE(part.knownMass(), knownMass);
        QCOMPARE(part.material(), material);
    }

    void overridesSwitchMassAndCGTogether()
    {
        CRocketPart part;
        part.setCalcMass(30);
        part.setCalcCG(80);
        // A known mass has no effect until the override is switched on, so the calculated 30 g and
        // 80 mm still come back.
        part.setKnownMass(12);
        QCOMPARE(part.mass(MassUnit::Gram), 30.0);
        QCOMPARE(part.cg(LengthUnit::Millimeter), 80.0);
        part.setUseKnownCG(true);
        QCOMPARE(part.mass(MassUnit::Gram), 12.0);
        // One switch governs both values. The known CG was never set, so the CG drops to 0 as soon
        // as the known mass is used.
        QCOMPARE(part.cg(LengthUnit::Millimeter), 0.0);
        QVERIFY_ABSOLUTE(part.mass(MassUnit::Ounce), 12 / 28.349523125, 1e-9);
        QVERIFY_ABSOLUTE(part.mass(MassUnit::Kilogram), 0.012, 1e-15);
        // 2 inches are stored as 50.8 mm. massAndCG hands both values out in millimetres and grams
        // and follows the same switch.
        part.setKnownCG(2, LengthUnit::Inch);
        double cgMm = 0, massG = 0;
        part.massAndCG(cgMm, massG);
        QCOMPARE(cgMm, 50.8);
        QCOMPARE(massG, 12.0);
        QVERIFY_ABSOLUTE(part.cg(LengthUnit::Centimeter), 5.08, 1e-12);
    }

    void calculationFlags()
    {
        CRocketPart part;
        part.attachedParts() << new CMassObject << new CMassObject;
        part.setRecalculate(true);
        // The calculation answers true here and clears the recalculate flag, so the following call
        // with false has nothing to do and answers false.
        QVERIFY(part.calculateMass(true));
        QVERIFY(!part.recalculate());
        QVERIFY(!part.calculateMass(false));
        QVERIFY(part.recalculateAttached());
        for (const CRocketPart *attached : part.attachedParts())
            QVERIFY(!attached->recalculate());
        // A part with nothing attached answers false, so the result tells whether there was an
        // attached part to work on.
        QVERIFY(!CRocketPart().recalculateAttached());

        // The outputs start at 5 so that an untouched variable would show. The base class has no
        // lift of its own, so it must zero the two outputs and the values stored before.
        double xn = 5, cna = 5;
        part.setOrvexXN(3);
        part.setBarrowmanCNa(4);
        part.orvexCP(xn, cna, 0.1, LengthUnit::Millimeter);
        QCOMPARE(xn + cna + part.orvexXN(), 0.0);
        xn = cna = 5;
        part.barrowmanCP(xn, cna, LengthUnit::Millimeter);
        QCOMPARE(xn + cna + part.barrowmanCNa(), 0.0);
        part.setOrvexCNa(2.5);
        // cna() returns the Orvex value, not the Barrowman one.
        QCOMPARE(part.cna(), 2.5);
    }

    void locationModeConversions_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("xb");

        for (int from = 0; from < 3; ++from) {
            for (int to = 0; to < 3; ++to) {
                // Three modes without the pairs that change nothing give 3 * 3 - 3 = 6 rows.
                if (from != to)
                    QTest::addRow("%d to %d", from, to) << from << to << 20.0;
            }
        }
    }
    void locationModeConversions()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(double, xb);
        const double partLength = 50, parentLength = 300, parentStation = 100;

        CRocket rocket;
        auto *parent = new TestPart(PartType::BodyTube, parentLength);
        parent->setStation(parentStation);
        rocket.stagePartsByNumber(1).append(parent);
        auto *part = new TestPart(PartType::Ring, partLength);
        parent->attachedParts().append(part);
        part->setRocket(&rocket);
        part->setLocationMode(from);
        part->setXb(xb);
        // The same Xb of 20 means a different place in each mode: station 120 from the parent's
        // front, 20 from the nose tip, 330 from the parent's base.
        const double station = frontStation(from, xb, partLength, parentStation, parentLength);
        // Nothing here lays out the rocket, so the station is set by hand. The conversion starts
        // from it, and a stale one would give a wrong Xb.
        part->setStation(station);

        part->setLocationModeKeepingPosition(to, true);
        QCOMPARE(part->locationMode(), to);
        // Xb may come out negative and must not be clamped: from the nose tip to the parent's
        // front it is 20 - 100 = -80.
        QCOMPARE(frontStation(to, part->xb(), partLength, parentStation, parentLength), station);
    }

    void locationModeExamples()
    {
        CRocket rocket;
        auto *parent = new TestPart(PartType::BodyTube, 300);
        parent->setStation(100);
        rocket.stagePartsByNumber(1).append(parent);
        auto *part = new TestPart(PartType::Ring, 50);
        parent->attachedParts().append(part);
        part->setRocket(&rocket);
        part->setXb(20);
        part->setStation(120);

        part->setLocationModeKeepingPosition(LocationMode::FromParentBase, true);
        // The parent ends at 400 and the part at 120 + 50 = 170, so the gap between the bases is
        // 230.
        QCOMPARE(part->xb(), 230.0);
        part->setLocationModeKeepingPosition(LocationMode::FromParentFront, true);
        QCOMPARE(part->xb(), 20.0);
        part->setLocationModeKeepingPosition(LocationMode::FromNoseTip, true);
        QCOMPARE(part->xb(), 120.0);

        // With false only the mode changes. Xb keeps its 120, so the part now means another place,
        // 120 behind the parent's front.
        part->setLocationModeKeepingPosition(LocationMode::FromParentFront, false);
        QCOMPARE(part->xb(), 120.0);
        QCOMPARE(part->locationMode(), int(LocationMode::FromParentFront));
        // A mode outside the three has no conversion. The number is stored as given and Xb becomes
        // 0.
        part->setLocationModeKeepingPosition(5, true);
        QCOMPARE(part->xb(), 0.0);
        QCOMPARE(part->locationMode(), 5);
        // Coming from such a mode there is no known position to keep, so Xb passes through
        // unchanged.
        part->setXb(33);
        part->setLocationModeKeepingPosition(LocationMode::FromParentBase, true);
        QCOMPARE(part->xb(), 33.0);
        QCOMPARE(part->locationMode(), int(LocationMode::FromParentBase));

        // This part is given the rocket but never put into one of its lists, so no parent is
        // found. The conversion then leaves Xb alone and still takes the new mode.
        TestPart top(PartType::NoseCone, 100);
        top.setXb(7);
        top.setRocket(&rocket);
        top.setLocationModeKeepingPosition(LocationMode::FromParentBase, true);
        QCOMPARE(top.xb(), 7.0);
        QCOMPARE(top.locationMode(), int(LocationMode::FromParentBase));
    }

    void radialOffset_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("0") << 0.0;
        QTest::newRow("quarter turn") << M_PI / 2;
        QTest::newRow("half turn") << M_PI;
        QTest::newRow("three quarters") << 3 * M_PI / 2;
        QTest::newRow("30 degrees") << M_PI / 6;
        QTest::newRow("negative") << -1.0;
    }
    void radialOffset()
    {
        QFETCH(double, angle);
        CRocketPart part;
        part.setRadialLoc(10);
        part.setRadialAngle(angle);
        // Starting at 99 shows that both outputs are written and not added to or left alone.
        double y = 99, z = 99;
        part.radialOffset(y, z, LengthUnit::Millimeter);
        // Measured from the z axis towards y: y = r sin a, z = -r cos a.
        QVERIFY_ABSOLUTE(y, 10 * std::sin(angle), 1e-9);
        QVERIFY_ABSOLUTE(z, -10 * std::cos(angle), 1e-9);
        // The offset is converted on the way out: 10 mm becomes about 0.3937 inches before the
        // sine is applied.
        part.radialOffset(y, z, LengthUnit::Inch);
        QVERIFY_ABSOLUTE(y, 10 / 25.4 * std::sin(angle), 1e-7);
        part.setRadialLoc(0);
        part.radialOffset(y, z, LengthUnit::Millimeter);
        // Absolute values keep two opposite offsets from cancelling out, so a sum of 0 means both
        // are 0.
        QCOMPARE(std::abs(y) + std::abs(z), 0.0);
    }

    void scalingMakesACustomPart()
    {
        CRocketPart part;
        part.setPartMfg(QStringLiteral("Tarnby"));
        part.setPartNo(QStringLiteral("TB-187"));
        part.setPartDesc(QStringLiteral("Body tube"));
        part.setRadialLoc(4);
        part.setXb(10);
        part.setKnownCG(3);
        QVERIFY(!part.isCustom());
        // Placement lengths grow with the factor, 4 to 6 and 10 to 15, but the known CG stays at 3
        // because it was entered by the user. The catalogue data is replaced, as the scaled part
        // no longer matches its catalogue entry.
        QVERIFY(part.scaleBy(1.5));
        QCOMPARE(part.partMfg(), QString("Custom"));
        QVERIFY(part.partNo().isEmpty() && part.partDesc().isEmpty());
        QCOMPARE(part.radialLoc(), 6.0);
        QCOMPARE(part.xb(), 15.0);
        QCOMPARE(part.knownCG(), 3.0);
        QVERIFY(part.isCustom());
        // Any letter case of the word counts as custom, and so does an empty manufacturer.
        part.setPartMfg(QStringLiteral("CUSTOM"));
        QVERIFY(part.isCustom());
        part.setPartMfg(QString());
        QVERIFY(part.isCustom());
    }

    void displayFlags()
    {
        CRocketPart part;
        part.setDisplayFlags(0x1 | 0x8);
        // Flags are set and cleared as a mask that may hold several bits: 0x9 with 0x18 gives
        // 0x19, and taking 0x18 away leaves 0x1. The 0x8 that was set before goes too.
        part.setDisplayFlag(0x18, true);
        QCOMPARE(part.displayFlags(), 0x19);
        part.setDisplayFlag(0x18, false);
        QCOMPARE(part.displayFlags(), 0x1);
    }

    void summaryText_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("custom part") << "Custom" << "Tube - Custom, Material: Paper\r\n";
        QTest::newRow("catalogue part") << "Tarnby" << "Tube Tarnby - TB-187 - Body tube, Material: Paper\r\n";
        // The summary compares the manufacturer with exact case, unlike isCustom. A lower-case
        // "custom" is therefore treated as a catalogue name and printed with number and
        // description.
        QTest::newRow("custom in other case") << "custom" << "Tube custom - TB-187 - Body tube, Material: Paper\r\n";
    }
    void summaryText()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QString, expected);
        CRocketPart part;
        part.setName(QStringLiteral("Tube"));
        part.setMaterial(QStringLiteral("Paper"));
        part.setPartMfg(manufacturer);
        part.setPartNo(QStringLiteral("TB-187"));
        part.setPartDesc(QStringLiteral("Body tube"));
        // The marker character shows that the summary is appended. The returned length covers the
        // whole text, hence the extra 1.
        QString text = QStringLiteral(">");
        QCOMPARE(part.summaryText(text), expected.size() + 1);
        QCOMPARE(text, ">" + expected);
    }

    void locationText_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("withParent");
        QTest::addColumn<QString>("ending");
        QTest::newRow("nose tip") << 1 << true << " From the nose tip.";
        QTest::newRow("front of parent") << 0 << true << " From the front of Booster tube";
        QTest::newRow("base of parent") << 2 << true << " From the base of Booster tube";
        // Without a parent the location itself is still printed; only the words saying what it is
        // measured from are dropped.
        QTest::newRow("no parent") << 0 << false << "";
    }
    void locationText()
    {
        QFETCH(int, mode);
        QFETCH(bool, withParent);
        QFETCH(QString, ending);
        // The settings are never passed to the part, yet they choose the unit it prints in. They
        // must therefore exist for as long as texts are being built.
        CDesignSettings global;
        global.lengthUnit = LengthUnit::Inch;
        CRocket rocket;
        auto *parent = new TestPart(PartType::BodyTube, 300, QStringLiteral("Booster tube"));
        rocket.stagePartsByNumber(1).append(parent);
        auto *part = new TestPart(PartType::Ring);
        (withParent ? parent->attachedParts() : rocket.stagePartsByNumber(1)).append(part);
        part->setRocket(&rocket);
        part->setLocationMode(mode);
        part->setXb(2, LengthUnit::Inch);

        QString location;
        // The expected number comes from the same formatter, so this test covers how the line is
        // put together and not how a length is written. The 2 inches set above are 50.8 mm.
        formatLength(location, 50.8, LengthUnit::Millimeter, LengthUnit::Inch, QStringLiteral("Location"), true);
        QString text = QStringLiteral("Ring");
        part->locationText(text);
        QCOMPARE(text, "Ring\r\n" + location + ending + "\r\n");
    }

    void massPropertiesText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withCP");
        QTest::newRow("inner part") << int(PartType::Ring) << false;
        QTest::newRow("aerodynamic part") << int(PartType::NoseCone) << true;
    }
    void massPropertiesText()
    {
        QFETCH(int, type);
        QFETCH(bool, withCP);
        CDesignSettings global;
        global.lengthUnit = LengthUnit::Centimeter;
        global.massUnit = MassUnit::Ounce;
        CRocket rocket;
        auto *part = new TestPart(type);
        rocket.stagePartsByNumber(1).append(part);
        part->setRocket(&rocket);
        part->setCalcMass(150);
        part->setCalcCG(42.5);
        // Gyration radius and Orvex XN are held in metres, unlike the CG in millimetres: 0.05 is
        // printed as 5 cm, and 0.3 is expected below as 300 mm.
        part->setTransverseGyrationRadius(0.05);
        part->setOrvexXN(0.3);
        part->setOrvexCNa(2);

        QString cg, mass, xn;
        formatLength(cg, 42.5, LengthUnit::Millimeter, LengthUnit::Centimeter, QStringLiteral("CG"), true);
        formatMass(mass, 150, MassUnit::Gram, MassUnit::Ounce, QStringLiteral("Mass"), true);
        formatLength(xn, 300, LengthUnit::Millimeter, LengthUnit::Centimeter, QStringLiteral("Orvex XN"), true);
        // (0.05 m)^2 * 0.150 kg and (5 cm)^2 * 150 g.
        QString expected = cg + " , " + mass
            + "\r\nRadius of gyration: 0.05 (m) , 5 (cm)\r\nMoment of inertia:\t 0.000375 (kgm^2) , 3750 (gcm^2)\r\n";
        // Only an aerodynamic part gets the pressure centre, on the same line as the closing
        // break. An inner part keeps that break, so its text ends with an empty line.
        if (withCP)
            expected += ", " + xn + " , CNa: 2";
        expected += "\r\n";

        QString text;
        QCOMPARE(part->massPropertiesText(text), expected.size());
        QCOMPARE(text, expected);
    }

    void textureFileSearch()
    {
        const QString scratch = orvextest::scratchDir("texture-search");
        for (const char *folder : {"root/textures", "root/media", "designs", "stored"})
            QDir(scratch).mkpath(folder);
        CDesignSettings global;
        // The install root ends with a slash, and the folder names textures and media follow it
        // directly.
        global.installRoot = scratch + "/root/";
        CRocket rocket;
        rocket.setFileName(scratch + "/designs/rocket.rkt");
        CRocketPart part(&rocket);
        QzanTexture texture;
        texture.setFile(scratch + "/stored/wood.png");
        part.setTexture(texture);

        QString path = QStringLiteral("untouched");
        // The search runs only with this option on. A failed search returns false and leaves the
        // caller's path as it was.
        global.setOption(OrvexOption::EnableTexture, true);
        QVERIFY(!part.findTextureFile(path));
        QCOMPARE(path, QString("untouched"));
        // The file the stored name points at is never read: only the texture folders are searched.
        QFile stored(scratch + "/stored/wood.png");
        QVERIFY(stored.open(QIODevice::WriteOnly));
        stored.close();
        QVERIFY(!part.findTextureFile(path));
        QCOMPARE(path, QString("untouched"));

        // Each file found outranks the ones made before it.
        const QStringList ranks = {"root/media/wood.png", "root/textures/wood.png", "designs/wood.png"};
        for (const QString &rank : ranks) {
            QFile file(scratch + "/" + rank);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(part.findTextureFile(path));
            QCOMPARE(path, scratch + "/" + rank);
        }

        // All three files still exist, so the option alone must stop the search.
        global.setOption(OrvexOption::EnableTexture, false);
        path = QStringLiteral("untouched");
        QVERIFY(!part.findTextureFile(path));
        QCOMPARE(path, QString("untouched"));
    }

    // Only a regular file is a texture: a pipe, which would block its reader, or a folder of the name
    // is passed over for the next folder.
    void onlyRegularFilesAreTextures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("folder") << "folder";
    }
    void onlyRegularFilesAreTextures()
    {
        QFETCH(QString, kind);
        const QString scratch = orvextest::scratchDir("texture-kind-" + kind);
        for (const char *folder : {"root/textures", "designs"})
            QDir(scratch).mkpath(folder);
        CDesignSettings global;
        global.setOption(OrvexOption::EnableTexture, true);
        global.installRoot = scratch + "/root/";
        CRocket rocket;
        rocket.setFileName(scratch + "/designs/rocket.rkt");
        CRocketPart part(&rocket);
        QzanTexture texture;
        texture.setFile(QStringLiteral("wood.png"));
        part.setTexture(texture);
        // The odd entry is put in the design folder because that is searched first; anywhere later
        // it might never be reached.
        const QString odd = scratch + "/designs/wood.png";
        // mkfifo returns 0 on success, while mkpath returns a bool, so both branches end as a
        // bool. The path is encoded because mkfifo takes the bytes of the file system.
        QVERIFY(kind == "pipe" ? mkfifo(QFile::encodeName(odd).constData(), 0600) == 0 : QDir().mkpath(odd));
        QString path = QStringLiteral("untouched");
        QVERIFY(!part.findTextureFile(path));
        QCOMPARE(path, QString("untouched"));
        QFile file(scratch + "/root/textures/wood.png");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The odd entry is still in place, so finding the file in textures shows that the search
        // moved on instead of giving up.
        QVERIFY(part.findTextureFile(path));
        QCOMPARE(path, file.fileName());
    }

    void textureSearchWithoutADesignFolder()
    {
        const QString scratch = orvextest::scratchDir("texture-unsaved");
        CDesignSettings global;
        global.setOption(OrvexOption::EnableTexture, true);
        global.installRoot = scratch + "/";
        // No file name is set, so there is no design folder and the search has to manage with the
        // install folders.
        CRocket rocket;
        CRocketPart part(&rocket);
        QzanTexture texture;
        // Only the last piece, wood.png, is used. The folder in the stored name is ignored, and
        // the file is found under media.
        texture.setFile(QStringLiteral("/elsewhere/wood.png"));
        part.setTexture(texture);
        QDir(scratch).mkpath("media");
        QFile file(scratch + "/media/wood.png");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString path;
        QVERIFY(part.findTextureFile(path));
        QCOMPARE(path, scratch + "/media/wood.png");
        // An empty texture has no file name to look for. It must answer false and not take an
        // existing folder for a match.
        part.setTexture(QzanTexture());
        QVERIFY(!part.findTextureFile(path));
    }
};

ORVEX_TEST(TestCRocketPart)
#include "tst_CRocketPart.moc"
