/*
 * Checks the SVG page that a part creates for its printed template: the length unit it settles on,
 * and the id and description that name the design and the part. createTemplateSvg also writes the
 * settled unit, multiplier and length unit back into the part, so the part's getters are read
 * after the call.
 */
#include "common/TestMain.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "svg/QzanSvg.h"

#include <QTest>

class TestPartTemplatePage : public QObject
{
    Q_OBJECT
private slots:
    void templateUnitIsSettled_data()
    {
        QTest::addColumn<int>("templateUnits");
        QTest::addColumn<int>("settledUnits");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<int>("lengthUnit");
        QTest::addColumn<double>("drawingUnitMm");
        // Drawing units of 1/500 cm, 1/100 mm and 1/1000 in.
        QTest::newRow("cm") << 6 << 6 << 500.0 << int(LengthUnit::Centimeter) << 0.02;
        QTest::newRow("mm") << 7 << 7 << 100.0 << int(LengthUnit::Millimeter) << 0.01;
        QTest::newRow("in") << 8 << 8 << 1000.0 << int(LengthUnit::Inch) << 0.0254;
        // Only 6, 7 and 8 are kept in these rows; 5 and 42 both end as 8, in inches.
        QTest::newRow("px becomes in") << 5 << 8 << 1000.0 << int(LengthUnit::Inch) << 0.0254;
        QTest::newRow("unknown becomes in") << 42 << 8 << 1000.0 << int(LengthUnit::Inch) << 0.0254;
    }
    void templateUnitIsSettled()
    {
        QFETCH(int, templateUnits);
        QFETCH(int, settledUnits);
        QFETCH(double, multiplier);
        QFETCH(int, lengthUnit);
        QFETCH(double, drawingUnitMm);
        CRocketPart part;
        part.setTemplateUnits(templateUnits);
        // Start values that no row expects, so a multiplier or length unit left unset by the call
        // shows up.
        part.setTemplateUnitMultiplier(3);
        part.setOXTemplateUnits(LengthUnit::Foot);
        std::unique_ptr<QzanSvg> page = part.createTemplateSvg();
        QVERIFY(page);
        QCOMPARE(part.templateUnits(), settledUnits);
        QCOMPARE(part.templateUnitMultiplier(), multiplier);
        QCOMPARE(part.oxTemplateUnits(), lengthUnit);
        // One length unit in millimetres over the multiplier is the size of a drawing unit: 10 mm
        // / 500 = 0.02 for cm, 25.4 mm / 1000 = 0.0254 for in.
        QCOMPARE(convertLength(1, lengthUnit, LengthUnit::Millimeter, 6) / multiplier, drawingUnitMm);
    }

    void pageNamesDesignAndPart_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("description");
        QTest::newRow("named design") << "Alpha" << "Design: Alpha, Part: Fin can";
        QTest::newRow("unnamed design") << "" << "Design: , Part: Fin can";
        // A name holding %2 must come through as it stands; filling the text in two successive
        // steps would put the part's name in its place.
        QTest::newRow("placeholders in names") << "%2 & <b>" << "Design: %2 & <b>, Part: Fin can";
    }
    void pageNamesDesignAndPart()
    {
        QFETCH(QString, design);
        QFETCH(QString, description);
        CRocket rocket;
        rocket.setName(design);
        CRocketPart part(&rocket);
        part.setName(QStringLiteral("Fin can"));
        std::unique_ptr<QzanSvg> page = part.createTemplateSvg();
        QCOMPARE(page->getId(), QString("Fin can"));
        QCOMPARE(page->getDesc(), description);
        // The base draws nothing.
        QVERIFY(page->getChildren().empty());
    }

    void aPartWithoutRocketHasAnEmptyDesignName()
    {
        CRocketPart part;
        part.setName(QStringLiteral("Loose"));
        QCOMPARE(part.createTemplateSvg()->getDesc(), QString("Design: , Part: Loose"));
    }
};

ORVEX_TEST(TestPartTemplatePage)
#include "tst_PartTemplatePage.moc"
