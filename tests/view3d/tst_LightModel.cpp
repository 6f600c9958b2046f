/*
 * Checks how a tree of lights and a list of studio lights turn into VTK lights. Table rows carry a
 * builder function that fills a fresh QzanLightSet; the test then hands one light to
 * addToRenderer, or the whole set to applyToRenderer, and reads the result back from VTK. The
 * first path shows how a value is resolved through the parents, the second how many lights reach
 * the renderer and how bright they are. Further tests compare the default lighting with a plain
 * vtkLightKit and cover kit angles, reset, refused enumeration values, units, cloning and
 * equality.
 */
#include "LightFixtures.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"

#include "foundation/QzanErrors.h"

#include <QTest>

#include <vtkLight.h>
#include <vtkLightCollection.h>
#include <vtkLightKit.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Fills a set for a renderer row.
using SetBuilder = std::function<void(QzanLightSet &)>;

// Makes the light inherit its position, focal point, intensity, colour, switch, positional flag,
// cone angle and type, so its own settings of these must not show in the result. On a light
// without a parent this brings out the fallback values instead.
void setAllUseParent(QzanLight *light)
{
    light->setUseParentFx(true);
    light->setUseParentFy(true);
    light->setUseParentFz(true);
    light->setUseParentPx(true);
    light->setUseParentPy(true);
    light->setUseParentPz(true);
    light->setUseParentIntensity(true);
    light->setUseParentColor(true);
    light->setUseParentSwitch(true);
    light->setUseParentPositional(true);
    light->setUseParentConeAngle(true);
    light->setUseParentType(true);
}

// The values are sorted because the order in which lights enter the renderer is not part of what
// is tested. Whatever they are compared with must be sorted as well.
std::vector<double> intensities(vtkRenderer *renderer)
{
    std::vector<double> values;
    vtkLightCollection *lights = renderer->GetLights();
    // The collection keeps its own cursor, which has to go back to the start before GetNextItem;
    // the loop ends on the null after the last light.
    lights->InitTraversal();
    while (vtkLight *light = lights->GetNextItem())
        values.push_back(light->GetIntensity());
    std::sort(values.begin(), values.end());
    return values;
}

int lightCount(vtkRenderer *renderer)
{
    return renderer->GetLights()->GetNumberOfItems();
}

} // namespace

// A type used as a QTest column must be known to Qt's metatype system, and the macro has to stand
// outside any namespace, hence its place after the unnamed one.
Q_DECLARE_METATYPE(SetBuilder)

class TestLightModel : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a builder that returns the light under test, then the values VTK should hold.
    // Where no light is expected, the columns after "lights" are placeholders that the test does
    // not fetch.
    void effectiveValues_data()
    {
        QTest::addColumn<LightBuilder>("build");
        QTest::addColumn<bool>("lights");
        QTest::addColumn<QVector<double>>("position");
        QTest::addColumn<QVector<double>>("focalPoint");
        QTest::addColumn<double>("intensity");
        QTest::addColumn<QVector<double>>("color");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("coneDegrees");
        QTest::addColumn<bool>("positional");

        // The light holds its cone angle in radians and VTK takes degrees: 0.52 rad is about 29.79
        // degrees. The fallback in the next row is 30, and the tolerance of 1e-5 keeps the two
        // apart.
        const double defaultConeDegrees = 180.0 / M_PI * 0.52;
        QTest::newRow("defaults: cone angle 0.52 rad reaches VTK in degrees")
            << LightBuilder([](QzanLightSet &set) { return set.addLight(nullptr); }) << true
            << QVector<double>{0, 0, 1} << QVector<double>{0, 0, 0} << 1.0 << QVector<double>{1, 1, 1}
            << int(VTK_LIGHT_TYPE_SCENE_LIGHT) << defaultConeDegrees << false;
        // With no parent to ask, inherited values fall back to fixed ones. The light's own
        // intensity 0.3, blue, Head type, x of 50 and y of 20 all disappear, leaving a white scene
        // light of intensity 1 at (0, 0, 1). The switch must fall back to on, since a light is
        // expected.
        QTest::newRow("every value from above the top: fallbacks")
            << LightBuilder([](QzanLightSet &set) {
                   QzanLight *light = set.addLight(nullptr);
                   light->setIntensity(0.3);
                   light->setColorRgb(0, 0, 1);
                   light->setTypeValue(QzanLight_type::Head);
                   light->setPx(50, 1);
                   light->setFy(20, 1);
                   setAllUseParent(light);
                   return light;
               })
            << true << QVector<double>{0, 0, 1} << QVector<double>{0, 0, 0} << 1.0 << QVector<double>{1, 1, 1}
            << int(VTK_LIGHT_TYPE_SCENE_LIGHT) << 30.0 << false;
        // The child's own intensity 0.9 and x of -1 are there to be ignored: the result shows the
        // parent's 0.5 and 10. The z of 1 was set on neither light, so it is the default passed
        // down.
        QTest::newRow("child takes every value of its parent")
            << LightBuilder([](QzanLightSet &set) {
                   QzanLight *parent = set.addLight(nullptr);
                   parent->setIntensity(0.5);
                   parent->setColorRgb(1, 0, 0);
                   parent->setTypeValue(QzanLight_type::Camera);
                   parent->setPositionalValue(QzanLight_positional::On);
                   parent->setPx(10, 1);
                   // Unit 0 is inches and unit 1 millimetres, so this length arrives in VTK as
                   // 25.4 * 25.4 = 645.16, the focal point's y in the expected values.
                   parent->setFy(25.4, 0); // one inch
                   parent->setConeAngle(0.3, 1);
                   QzanLight *child = set.addLight(parent);
                   child->setIntensity(0.9);
                   child->setPx(-1, 1);
                   setAllUseParent(child);
                   return child;
               })
            << true << QVector<double>{10, 0, 1} << QVector<double>{0, 25.4 * 25.4, 0} << 0.5
            << QVector<double>{1, 0, 0} << int(VTK_LIGHT_TYPE_CAMERA_LIGHT) << 180.0 / M_PI * 0.3 << true;
        // Each coordinate has its own flag. Only y is inherited here, so the child's 3 and 9 stay
        // while its -4 gives way to the parent's 7, making (3, 7, 9).
        QTest::newRow("use-parent per coordinate")
            << LightBuilder([](QzanLightSet &set) {
                   QzanLight *parent = set.addLight(nullptr);
                   parent->setPx(1, 1);
                   parent->setPy(7, 1);
                   parent->setPz(2, 1);
                   QzanLight *child = set.addLight(parent);
                   child->setPx(3, 1);
                   child->setPy(-4, 1);
                   child->setPz(9, 1);
                   child->setUseParentPy(true);
                   return child;
               })
            << true << QVector<double>{3, 7, 9} << QVector<double>{0, 0, 0} << 1.0 << QVector<double>{1, 1, 1}
            << int(VTK_LIGHT_TYPE_SCENE_LIGHT) << defaultConeDegrees << false;
        // Resolution climbs until it meets a light that does not inherit the value. The type
        // passes through the middle light to the Head at the top, while the intensity stops at the
        // middle light's 0.6 and never reaches 0.25.
        QTest::newRow("two levels up: grandchild through an inheriting child")
            << LightBuilder([](QzanLightSet &set) {
                   QzanLight *top = set.addLight(nullptr);
                   top->setTypeValue(QzanLight_type::Head);
                   top->setIntensity(0.25);
                   QzanLight *middle = set.addLight(top);
                   middle->setUseParentType(true);
                   middle->setIntensity(0.6);
                   QzanLight *bottom = set.addLight(middle);
                   bottom->setUseParentType(true);
                   bottom->setUseParentIntensity(true);
                   return bottom;
               })
            << true << QVector<double>{0, 0, 1} << QVector<double>{0, 0, 0} << 0.6 << QVector<double>{1, 1, 1}
            << int(VTK_LIGHT_TYPE_HEADLIGHT) << defaultConeDegrees << false;
        // The inherited switch is off, so addToRenderer must return null although the child itself
        // was never switched off.
        QTest::newRow("parent switched off, child inheriting the switch")
            << LightBuilder([](QzanLightSet &set) {
                   QzanLight *parent = set.addLight(nullptr);
                   parent->setSwitch(false);
                   QzanLight *child = set.addLight(parent);
                   child->setUseParentSwitch(true);
                   return child;
               })
            << false << QVector<double>{} << QVector<double>{} << 0.0 << QVector<double>{} << 0 << 0.0 << false;
        // A parent's switch does not darken the lights below it by itself; it counts only for a
        // child that inherits it. Compare the previous row, which differs in that one flag.
        QTest::newRow("parent switched off, child with its own switch on")
            << LightBuilder([](QzanLightSet &set) {
                   QzanLight *parent = set.addLight(nullptr);
                   parent->setSwitch(false);
                   return set.addLight(parent);
               })
            << true << QVector<double>{0, 0, 1} << QVector<double>{0, 0, 0} << 1.0 << QVector<double>{1, 1, 1}
            << int(VTK_LIGHT_TYPE_SCENE_LIGHT) << defaultConeDegrees << false;
        // The control point is still switched on and has its default intensity, so the flag alone
        // must suppress the light.
        QTest::newRow("a control point gives no light")
            << LightBuilder([](QzanLightSet &set) {
                   QzanLight *junction = set.addLight(nullptr);
                   junction->setControlPoint(true);
                   return junction;
               })
            << false << QVector<double>{} << QVector<double>{} << 0.0 << QVector<double>{} << 0 << 0.0 << false;
        // An intensity of 0 gives null rather than a VTK light of no brightness, so callers have
        // to expect null from a light that is switched on.
        QTest::newRow("a dark light gives no light")
            << LightBuilder([](QzanLightSet &set) {
                   QzanLight *light = set.addLight(nullptr);
                   light->setIntensity(0);
                   return light;
               })
            << false << QVector<double>{} << QVector<double>{} << 0.0 << QVector<double>{} << 0 << 0.0 << false;
    }

    void effectiveValues()
    {
        QFETCH(LightBuilder, build);
        QFETCH(bool, lights);
        QzanLightSet set;
        QzanLight *light = build(set);
        // No renderer is needed to get the VTK light: with null the call still returns the light
        // it set up, or null if this one gives no light.
        vtkLight *vtk = light->addToRenderer(nullptr);
        QCOMPARE(vtk != nullptr, lights);
        // Rows without a light hold empty vectors, so going on would index past their end in the
        // loop below.
        if (!lights)
            return;
        QFETCH(QVector<double>, position);
        QFETCH(QVector<double>, focalPoint);
        QFETCH(double, intensity);
        QFETCH(QVector<double>, color);
        QFETCH(int, type);
        QFETCH(double, coneDegrees);
        QFETCH(bool, positional);
        const double *vtkPosition = vtk->GetPosition();
        const double *vtkFocal = vtk->GetFocalPoint();
        const double *vtkColor = vtk->GetDiffuseColor();
        for (int i = 0; i < 3; ++i) {
            QVERIFY_ABSOLUTE(vtkPosition[i], position[i], 1e-9);
            QVERIFY_ABSOLUTE(vtkFocal[i], focalPoint[i], 1e-9);
            QVERIFY_ABSOLUTE(vtkColor[i], color[i], 1e-9);
        }
        QVERIFY_ABSOLUTE(vtk->GetIntensity(), intensity, 1e-12);
        QCOMPARE(vtk->GetLightType(), type);
        QVERIFY_ABSOLUTE(vtk->GetConeAngle(), coneDegrees, 1e-5);
        QCOMPARE(bool(vtk->GetPositional()), positional);
        QVERIFY(vtk->GetSwitch());
        // The light's own answer must agree with what VTK was given, including when the value is
        // inherited.
        QCOMPARE(light->effectivePositional(), positional);
    }

    // Each row gives a function that fills the set, the number of lights in the renderer, their
    // intensities in any order, and whether the set should make its default studio light.
    void rendererLights_data()
    {
        QTest::addColumn<SetBuilder>("fill");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<double>>("expectedIntensities");
        QTest::addColumn<bool>("defaultKit");

        // A studio light of key intensity k adds k, k/fill, k/head, k/back and k/back.
        const double key = 0.8;
        // With a key of 0.8 and default ratios of 3 for fill and head and 3.5 for back, the five
        // lights are 0.8, two of about 0.267 and two of about 0.229.
        QTest::newRow("empty set: the default studio light")
            << SetBuilder([](QzanLightSet &) {}) << 5
            << QVector<double>{key / 3.5, key / 3.5, key / 3, key / 3, key} << true;
        // The default studio light depends on the set being empty, not on the scene being dark.
        // Two lights that are off still count as content, so the renderer stays without any light.
        QTest::newRow("all lights switched off: no light, no default")
            << SetBuilder([](QzanLightSet &set) {
                   set.addLight(nullptr)->setSwitch(false);
                   set.addLight(nullptr)->setSwitch(false);
               })
            << 0 << QVector<double>{} << false;
        // Studio lights are not added up: the first one that is on is used. Its key of 0.6 gives
        // 0.3 for fill, 0.15 for head and 0.12 for each back light; nothing from the second one's
        // 0.9 may appear.
        QTest::newRow("two studio lights on: only the first")
            << SetBuilder([](QzanLightSet &set) {
                   auto *first = new QzanLightKit;
                   first->setKeyIntensity(0.6);
                   first->setKeyToFillRatio(2);
                   first->setKeyToHeadRatio(4);
                   first->setKeyToBackRatio(5);
                   auto *second = new QzanLightKit;
                   second->setKeyIntensity(0.9);
                   set.setLightKits({first, second});
               })
            << 5 << QVector<double>{0.6 / 5, 0.6 / 5, 0.6 / 4, 0.6 / 2, 0.6} << false;
        // The choice falls on the first studio light that is switched on, not simply on the first
        // in the list.
        QTest::newRow("first studio light off: the second")
            << SetBuilder([](QzanLightSet &set) {
                   auto *first = new QzanLightKit;
                   first->setSwitch(false);
                   auto *second = new QzanLightKit;
                   second->setKeyIntensity(0.9);
                   set.setLightKits({first, second});
               })
            << 5 << QVector<double>{0.9 / 3.5, 0.9 / 3.5, 0.9 / 3, 0.9 / 3, 0.9} << false;
        // The junction's 0.4 does not light anything directly but is still passed down to the
        // child that inherits it. With the second child's own 0.7 that makes two lights, not
        // three.
        QTest::newRow("control point adds nothing, its children are visited")
            << SetBuilder([](QzanLightSet &set) {
                   QzanLight *junction = set.addLight(nullptr);
                   junction->setControlPoint(true);
                   junction->setIntensity(0.4);
                   QzanLight *child = set.addLight(junction);
                   child->setUseParentIntensity(true);
                   set.addLight(junction)->setIntensity(0.7);
               })
            << 2 << QVector<double>{0.4, 0.7} << false;
        // Standard lights and a studio light add together: one light of 0.2 plus the five of a
        // default kit gives six. The set is not empty, so no default kit is made.
        QTest::newRow("standard lights and a studio light")
            << SetBuilder([](QzanLightSet &set) {
                   set.addLight(nullptr)->setIntensity(0.2);
                   set.setLightKits({new QzanLightKit});
               })
            << 6 << QVector<double>{0.2, key / 3.5, key / 3.5, key / 3, key / 3, key} << false;
    }

    void rendererLights()
    {
        QFETCH(SetBuilder, fill);
        QFETCH(int, count);
        QFETCH(QVector<double>, expectedIntensities);
        QFETCH(bool, defaultKit);
        QzanLightSet set;
        fill(set);
        vtkNew<vtkRenderer> renderer;
        // A vtkRenderer makes a light of its own only when it renders, and nothing renders here,
        // so the count holds just what the set added.
        set.applyToRenderer(renderer);
        QCOMPARE(lightCount(renderer), count);
        QCOMPARE(set.defaultKit() != nullptr, defaultKit);
        std::vector<double> expected(expectedIntensities.begin(), expectedIntensities.end());
        std::sort(expected.begin(), expected.end());
        const std::vector<double> actual = intensities(renderer);
        // The sizes are compared first because the loop indexes both vectors by the length of one.
        QCOMPARE(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            QVERIFY_ABSOLUTE(actual[i], expected[i], 1e-12);

        // Applying again must replace the lights of the first call. If they were added once more,
        // the count would double.
        set.applyToRenderer(renderer);
        QCOMPARE(lightCount(renderer), count);
        // Removal takes out the set's lights and also drops the default kit, so defaultKit() is
        // null again even for the empty set.
        set.removeFromRenderer(renderer);
        QCOMPARE(lightCount(renderer), 0);
        QVERIFY(!set.defaultKit());
    }

    // The empty set lights exactly as a VTK light kit set to the studio light's defaults does.
    void emptySetMatchesReferenceKit()
    {
        vtkNew<vtkLightKit> reference;
        reference->SetKeyLightIntensity(0.8);
        reference->SetKeyToFillRatio(3.0);
        reference->SetKeyToHeadRatio(3.0);
        reference->SetKeyToBackRatio(3.5);
        vtkNew<vtkRenderer> referenceRenderer;
        reference->AddLightsToRenderer(referenceRenderer);

        QzanLightSet set;
        vtkNew<vtkRenderer> renderer;
        set.applyToRenderer(renderer);
        // The default kit comes into being when an empty set is applied, so it can be looked at
        // only after applyToRenderer.
        QCOMPARE(set.defaultKit()->name(), QString("defaultLightKit"));
        const std::vector<double> expected = intensities(referenceRenderer);
        const std::vector<double> actual = intensities(renderer);
        QCOMPARE(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            QVERIFY_ABSOLUTE(actual[i], expected[i], 1e-12);
    }

    void studioLightAnglesReachTheKit()
    {
        QzanLightKit kit;
        kit.setKeyElevation(40);
        kit.setKeyAzimuth(-20);
        kit.setFillWarmth(0.1);
        vtkLightKit *vtk = kit.addToRenderer(nullptr);
        QVERIFY(vtk);
        QCOMPARE(vtk->GetKeyLightElevation(), 40.0);
        QCOMPARE(vtk->GetKeyLightAzimuth(), -20.0);
        QCOMPARE(vtk->GetFillLightWarmth(), 0.1);
        // The back azimuth was not set above, so this reads the studio light's default and shows
        // that untouched angles are passed on too.
        QCOMPARE(vtk->GetBackLightAzimuth(), 110.0);
        // The same kit has just returned a VTK kit; once switched off it must return null and not
        // the earlier one.
        kit.setSwitch(false);
        QVERIFY(!kit.addToRenderer(nullptr));
    }

    // Every value is first moved away from its default, so a member that reset forgets would show.
    // The last check compares with a newly made light, which ties reset to the constructor's
    // values.
    void resetSetsTheEnumerations()
    {
        QzanLight light;
        light.setTypeValue(QzanLight_type::Camera);
        light.setPositionalValue(QzanLight_positional::On);
        light.setIntensity(0.1);
        light.setName("x");
        light.resetToDefaults();
        QCOMPARE(light.type(), int32_t(QzanLight_type::Scene));
        QCOMPARE(light.positional(), int32_t(QzanLight_positional::Off));
        QCOMPARE(light.intensity(), 1.0);
        QVERIFY(light.name().isEmpty());
        QVERIFY(light.isEqual(QzanLight()));
    }

    // A refused number returns EnumUnsupported and leaves the old value. Text is matched by exact
    // case: "Camera" changes nothing, while "head" sets the type.
    void unsupportedEnumerationValuesAreRefused()
    {
        QzanLight light;
        QCOMPARE(light.setPositionalValue(2), int32_t(QzanResult::EnumUnsupported));
        QCOMPARE(light.positional(), int32_t(QzanLight_positional::Off));
        QCOMPARE(light.setTypeValue(0), int32_t(QzanResult::EnumUnsupported));
        QCOMPARE(light.type(), int32_t(QzanLight_type::Scene));
        light.setTypeText("Camera");
        QCOMPARE(light.type(), int32_t(QzanLight_type::Scene));
        light.setTypeText("head");
        QCOMPARE(light.type(), int32_t(QzanLight_type::Head));
    }

    void unitAccessors()
    {
        QzanLight light;
        light.setPx(2, 0); // inches
        QCOMPARE(light.px(1), 50.8);
        QVERIFY_ABSOLUTE(light.px(0), 2.0, 1e-7);
        // For angles unit 0 is degrees and unit 1 radians, so 45 reads back as about 0.7854.
        light.setConeAngle(45, 0);
        QVERIFY_ABSOLUTE(light.coneAngle(1), M_PI / 4, 1e-7);
    }

    // The copies must be deep: changing a light in a copy may not reach the original, and equality
    // has to look through the whole tree. The indexes used below rely on the shape of the
    // three-level fixture.
    void cloneAndCompare()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        QzanLight *bench = set.lights().first();
        std::unique_ptr<QzanLight> copy(bench->clone());
        QVERIFY(copy->isEqual(*bench));
        QCOMPARE(copy->children().size(), 2);
        QVERIFY(copy->children()[0] != bench->children()[0]);

        // Lights that differ only in a child below are not equal.
        copy->children()[1]->children()[0]->setIntensity(0.5);
        QVERIFY(!copy->isEqual(*bench));

        // The parent is compared by presence only.
        QzanLight *child = bench->children()[0];
        QzanLight other;
        // Cloning into an existing light also gives it a parent, which the comparison needs:
        // clearing that parent below is enough to make the two unequal.
        child->clone(&other);
        QVERIFY(other.isEqual(*child));
        other.assignParentLight(nullptr);
        QVERIFY(!other.isEqual(*child));

        std::unique_ptr<QzanLightSet> setCopy(set.clone());
        QVERIFY(setCopy->isEqual(set));
        // The fixture's second studio light is off, so switching it on is a real change that
        // equality must notice in the kit list as well.
        setCopy->lightKits()[1]->setSwitch(true);
        QVERIFY(!setCopy->isEqual(set));
    }

    void resetEmptiesTheSet()
    {
        QzanLightSet set;
        lightfixture::fillThreeLevelSet(set);
        // Reset empties the lists and the description but keeps the id counter where it was; it
        // does not start over.
        const int32_t lastId = set.lastId();
        set.resetToDefaults();
        QVERIFY(set.lights().isEmpty());
        QVERIFY(set.lightKits().isEmpty());
        QVERIFY(set.desc().isEmpty());
        QCOMPARE(set.lastId(), lastId);
    }
};

ORVEX_TEST(TestLightModel)
#include "tst_LightModel.moc"
