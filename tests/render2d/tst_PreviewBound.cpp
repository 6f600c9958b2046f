#include "DrawingFixture.h"

#include "common/TestMain.h"
#include "render2d/CRender.h"
#include "svg/QzanGroup.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"
#include "svg/QzanTspan.h"

#include <QSet>
#include <QTest>

using namespace drawingtest;

namespace {

// Tubes end to end in the sustainer, named "tube 1" to "tube n"; the first holds a ring-less inner
// tube "inner".
void buildTubes(CRocket &rocket, int count)
{
    rocket.setName(QStringLiteral("Long"));
    for (int n = 1; n <= count; ++n)
        rocket.stage3Parts().append(tube(30, 29, 10, QStringLiteral("tube %1").arg(n)));
    rocket.stage3Parts().first()->attachedParts().append(tube(20, 19, 10, QStringLiteral("inner")));
    settle(rocket);
}

// The names of the parts drawn: the part groups of the drawing group, their ids being the part's
// name with "_" for white space, followed by "_" and the serial number.
QSet<QString> drawnNames(QzanSvg &root)
{
    QSet<QString> names;
    for (QzanSvgBase *group : childElements(findById(&root, QStringLiteral("DrawingGroup")))) {
        const QString id = group->getId();
        if (id.startsWith(QLatin1String("tube_")) || id.startsWith(QLatin1String("inner")))
            names << id.section(QLatin1Char('_'), 0, -2).replace(QLatin1Char('_'), QLatin1Char(' '));
    }
    return names;
}

// The last line of the text block, and its colour.
QzanTspan *lastLine(QzanSvg &root)
{
    QzanSvgBase *header = findById(&root, QStringLiteral("header"));
    const QList<QzanSvgBase *> texts = header ? childElements(header) : QList<QzanSvgBase *>();
    const QList<QzanSvgBase *> spans = texts.isEmpty() ? QList<QzanSvgBase *>() : childElements(texts.first());
    return spans.isEmpty() ? nullptr : static_cast<QzanTspan *>(spans.last());
}

} // namespace

// A preview draws at most CRender::MostPreviewParts parts, the selected and kept ones first, and its
// text block ends with a red line naming the bound; other drawings draw every part.
class TestPreviewBound : public QObject
{
    Q_OBJECT
private slots:
    void aPreviewPastItsBoundDrawsTheBound_data()
    {
        QTest::addColumn<bool>("baseView");
        QTest::addColumn<QString>("first"); // the part selected or kept, drawn first
        QTest::addColumn<bool>("kept");
        QTest::newRow("side view") << false << QString() << false;
        QTest::newRow("base view") << true << QString() << false;
        QTest::newRow("the last tube selected") << false << "tube 560" << false;
        QTest::newRow("the last tube kept") << true << "tube 560" << true;
    }
    void aPreviewPastItsBoundDrawsTheBound()
    {
        QFETCH(bool, baseView);
        QFETCH(QString, first);
        QFETCH(bool, kept);
        const int bound = CRender::MostPreviewParts;
        CRocket rocket;
        // 560 tubes and the inner tube.
        buildTubes(rocket, 560);
        CRenderOptions options;
        options.sideViewItems |= CRenderOptions::TextBlock;
        options.baseViewItems |= CRenderOptions::TextBlock;
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        render.setPreview(true);
        CRocketPart *firstPart = first.isEmpty() ? nullptr : rocket.stage3Parts().last();
        if (firstPart && kept)
            render.setKeptParts({firstPart});
        else if (firstPart)
            render.selectPart(firstPart);
        QzanSvg root;
        if (baseView)
            render.renderBaseView(true, &root);
        else
            render.renderSideView(true, &root);

        // The first tube, its inner tube, then the tubes in order up to the bound; the part drawn
        // first takes the place of the last of them.
        QSet<QString> expected{QStringLiteral("tube 1"), QStringLiteral("inner")};
        for (int n = 2; expected.size() < bound - (firstPart ? 1 : 0); ++n)
            expected << QStringLiteral("tube %1").arg(n);
        if (firstPart)
            expected << first;
        QCOMPARE(drawnNames(root), expected);
        QCOMPARE(render.shownPartCount(), 561);
        QCOMPARE(render.drawnPartCount(), bound);
        const QString note = QStringLiteral("The preview shows %1 of the 561 parts of the design: it draws at most %1.")
                                 .arg(bound);
        QCOMPARE(render.partsLeftOutText(), note);
        QzanTspan *line = lastLine(root);
        QVERIFY(line);
        QCOMPARE(line->getContent(), note);
        QCOMPARE(line->getFill().toString(), QzanColor(QStringLiteral("red")).toString());
    }

    // Up to the bound, and in any drawing that is no preview, every part is drawn and nothing said.
    void otherwiseEveryPartIsDrawn_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<int>("tubes");
        QTest::newRow("a preview at its bound") << true << CRender::MostPreviewParts - 1;
        QTest::newRow("a drawing past the bound") << false << 560;
    }
    void otherwiseEveryPartIsDrawn()
    {
        QFETCH(bool, preview);
        QFETCH(int, tubes);
        CRocket rocket;
        buildTubes(rocket, tubes);
        CRenderOptions options;
        options.sideViewItems |= CRenderOptions::TextBlock;
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        render.setPreview(preview);
        QzanSvg root;
        render.renderSideView(true, &root);
        QCOMPARE(drawnNames(root).size(), tubes + 1);
        QCOMPARE(render.drawnPartCount(), tubes + 1);
        QCOMPARE(render.partsLeftOutText(), QString());
        QzanTspan *line = lastLine(root);
        QVERIFY(line);
        QVERIFY(!line->getContent().startsWith(QLatin1String("The preview shows")));
    }
};

ORVEX_TEST(TestPreviewBound)
#include "tst_PreviewBound.moc"
