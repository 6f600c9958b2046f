/*
 * Checks a path element through the text of its "d" attribute: builder calls, cloning, appending
 * and replacing path data, reset, and a pass through XML. The checks change a QzanPath and compare
 * what pathText reads back, so the formatter is exercised along with the builders. QtTest calls
 * the private slots one after another, and each makes its own path, so no state passes between
 * them.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlStream.h"
#include "svg/QzanPath.h"
#include "svg/QzanPathCommandTable.h"

#include "SvgTestReader.h"

#include <QTest>

namespace {

QString pathText(const QzanPath &path)
{
    QString text;
    return path.attributeTextByName("d", text) ? text : QString("<none>");
}

} // namespace

class TestQzanPath : public QObject
{
    Q_OBJECT
private slots:
    void buildersExtendRuns()
    {
        QzanPath path;
        QCOMPARE(path.moveTo(0, 0, true), 0);
        QCOMPARE(path.moveTo(1, 1, true), 0);
        QCOMPARE(path.lineTo(1, 2, true), 0);
        QCOMPARE(path.lineTo(3, 4, true), 0);
        QCOMPARE(path.lineTo(5, 6, false), 0);
        QCOMPARE(path.closePath(), 0);
        QCOMPARE(path.closePath(), 0);
        // A second move is a move, not the line an "M0 0 1 1" run would draw.
        QCOMPARE(pathText(path), QString("M0 0 M1 1 L1 2 3 4 l5 6 Z"));
        const auto &items = path.getD()->items();
        // Seven builder calls leave five runs, M, M, L, l and Z: the second absolute line joins
        // the first, and the second close adds nothing.
        QCOMPARE(items.size(), std::size_t(5));
        QCOMPARE(items[2]->parameters().size(), std::size_t(4));
        QVERIFY(items[3]->isRelative());
        QVERIFY(items[4]->parameters().empty());
    }

    void arcBuilder()
    {
        QzanPath path;
        QCOMPARE(path.moveTo(0, 0, true), 0);
        QCOMPARE(path.arcTo(5, 5, true, false, 10, 10, true), 0);
        QCOMPARE(path.arcTo(2, 3, false, true, -1, 0.5, false), 0);
        QCOMPARE(pathText(path), QString("M0 0 A5 5 0 1 0 10 10 a2 3 0 0 1 -1 0.5 "));
        QzanPath reread;
        QCOMPARE(reread.setAttributeTextByName("d", pathText(path)), 0);
        QVERIFY(reread.equals(path));
    }

    void cloneDoesNotShareRuns()
    {
        QzanPath source;
        source.moveTo(0, 0, true);
        source.lineTo(1, 1, true);
        // clone() hands ownership to the caller, and the base pointer has to be cast back before
        // the path builders can be used.
        std::unique_ptr<QzanSvgBase> made(source.clone());
        auto *copy = dynamic_cast<QzanPath *>(made.get());
        QVERIFY(copy && copy->equals(source));
        copy->lineTo(2, 2, true);
        QCOMPARE(pathText(source), QString("M0 0 L1 1 "));
        QCOMPARE(pathText(*copy), QString("M0 0 L1 1 2 2 "));
        QVERIFY(!copy->equals(source));
    }

    void setDAppendsCopies()
    {
        QzanPathData data;
        data.parse("M0 0 L1 1");
        QzanPath path;
        path.moveTo(5, 5, true);
        path.setD(data);
        path.setD(data);
        QCOMPARE(pathText(path), QString("M5 5 M0 0 L1 1 M0 0 L1 1 "));
        data.clearItems();
        // One run from moveTo and two from each setD call make five. They outlive clearItems
        // because the path holds copies.
        QCOMPARE(path.getD()->items().size(), std::size_t(5));
    }

    void settingDReplacesIt()
    {
        QzanPath path;
        QCOMPARE(path.setAttributeTextByName("d", "M0 0 L5 5"), 0);
        QCOMPARE(path.setAttributeTextByName("d", "M1 1 Z"), 0);
        QCOMPARE(pathText(path), QString("M1 1 Z"));
        // "L 1" is half a pair. The failed set must leave the former path whole and must not keep
        // the "M 0 0" that was read before the error.
        QCOMPARE(path.setAttributeTextByName("d", "M 0 0 L 1"), int(QzanResult::InvalidParameterCount));
        QCOMPARE(pathText(path), QString("M1 1 Z"));
        QCOMPARE(path.setAttributeTextByName("d", ""), 0);
        QCOMPARE(pathText(path), QString("<none>"));
    }

    void reset()
    {
        QzanPath path;
        path.setId("outline");
        path.setAttributeTextByName("pathLength", "0.5");
        path.setAttributeTextByName("marker-mid", "url(#m)");
        path.moveTo(1, 2, true);
        // With false the id survives while the path data, length and marker are cleared. With true
        // the id also goes back to "noname".
        path.reset(false);
        QCOMPARE(path.getId(), QString("outline"));
        QVERIFY(path.getD()->items().empty());
        QCOMPARE(pathText(path), QString(""));
        QCOMPARE(path.getPathlength().value(), 0.0);
        QVERIFY(!path.getPathlength().isValueSet());
        QCOMPARE(path.getMarkerMid(), QString());
        path.reset(true);
        QCOMPARE(path.getId(), QString("noname"));
        QCOMPARE(path.elementKind(), int32_t(QzanSvgElementKind::Path));
    }

    void readPathKeepsItsText()
    {
        const QByteArray xml = "<path d=\"M10 20 L30 40 50 60 Z\" marker-end=\"url(#arrow)\" pathLength=\"0.5\"/>";
        QzanPath path;
        SvgTestReader reader(&path);
        QCOMPARE(reader.read(xml), 0);
        QVERIFY(reader.errors().isEmpty());
        QCOMPARE(pathText(path), QString("M10 20 L30 40 50 60 Z"));
        QByteArray bytes;
        QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
        QCOMPARE(path.writeXmlB(stream), 0);
        QVERIFY(bytes.contains("d=\"M10 20 L30 40 50 60 Z\""));
        QVERIFY(bytes.contains("marker-end=\"url(#arrow)\""));
    }
};

ORVEX_TEST(TestQzanPath)
#include "tst_QzanPath.moc"
