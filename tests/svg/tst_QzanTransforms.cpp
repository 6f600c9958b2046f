/*
 * Checks QzanTransforms, the list behind an SVG transform text, from parsing and formatting to
 * matrices, comparison and copying. The table-driven tests parse a text and compare the return
 * code, the text written back, or where a point lands. The randomised test builds text and matrix
 * side by side with the small Affine type, which shares no code with the list, so the two results
 * can be held against each other. Tests create their own lists, so they share no state and can run
 * in any order.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanTransforms.h"

#include <QPointF>
#include <QTest>

#include <array>
#include <cmath>
#include <random>

namespace {

// A plane map in the column-vector form of the SVG text: [a c e; b d f; 0 0 1].
struct Affine
{
    // The defaults form the identity, so a default Affine can start a running product.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // The product applies r first and then this map, as with column vectors. For translate(100,0)
    // times a scale by 2, the point (1,0) becomes (2,0) and then (102,0).
    Affine operator*(const Affine &r) const
    {
        return {a * r.a + c * r.b, b * r.a + d * r.b, a * r.c + c * r.d, b * r.c + d * r.d,
                a * r.e + c * r.f + e, b * r.e + d * r.f + f};
    }
    QPointF map(const QPointF &p) const { return {a * p.x() + c * p.y() + e, b * p.x() + d * p.y() + f}; }
};

const double kHalfTurnRad = 3.14159265358979323846;

Affine translate(double tx, double ty)
{
    return {1, 0, 0, 1, tx, ty};
}

// A positive angle turns the x axis towards the y axis: 90 degrees takes (1,0) to (0,1), which
// looks clockwise where y points down.
Affine rotate(double degrees)
{
    const double r = degrees * kHalfTurnRad / 180;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

// 17 significant digits are enough for a double to survive the trip through decimal text, so the
// parser gets the same value that the expected matrix uses.
QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// The tolerance grows with the larger coordinate of b and never drops below 1e-9. For b = (5000,
// 2) both axes may differ by 5e-6, because rounding errors in a long product scale with the
// largest values involved.
bool nearScaled(const QPointF &a, const QPointF &b)
{
    const double scale = std::max({1.0, std::abs(b.x()), std::abs(b.y())});
    return std::abs(a.x() - b.x()) <= 1e-9 * scale && std::abs(a.y() - b.y()) <= 1e-9 * scale;
}

// One random item: its text and its matrix.
std::pair<QString, Affine> randomItem(std::mt19937 &random)
{
    std::uniform_real_distribution<double> value(-50, 50);
    // Skew angles stay well away from 90 degrees, where the tangent has no bound; at 80 degrees it
    // is still about 5.7.
    std::uniform_real_distribution<double> angle(-80, 80);
    // Drawn before the switch, so these three values are consumed for each item even when the
    // chosen case needs fewer.
    const double u = value(random), v = value(random), w = value(random);
    switch (std::uniform_int_distribution<int>(0, 8)(random)) {
    case 0: {
        std::array<double, 6> m;
        // Dividing by 10 keeps the factors within -5 to 5, which limits how far a product of
        // several items can grow.
        for (double &x : m)
            x = value(random) / 10;
        return {QString("matrix(%1,%2,%3,%4,%5,%6)")
                    .arg(number(m[0]), number(m[1]), number(m[2]), number(m[3]), number(m[4]), number(m[5])),
                {m[0], m[1], m[2], m[3], m[4], m[5]}};
    }
    case 1:
        return {QString("translate(%1 %2)").arg(number(u), number(v)), translate(u, v)};
    case 2:
        // With one number the vertical shift is taken as 0.
        return {QString("translate(%1)").arg(number(u)), translate(u, 0)};
    case 3:
        return {QString("scale(%1,%2)").arg(number(u / 10), number(v / 10)), {u / 10, 0, 0, v / 10, 0, 0}};
    // With one number the factor applies to both axes.
    case 4:
        return {QString("scale(%1)").arg(number(u / 10)), {u / 10, 0, 0, u / 10, 0, 0}};
    case 5:
        return {QString("rotate(%1)").arg(number(w)), rotate(w)};
    // The rightmost map acts first: move the centre (u, v) to the origin, turn there, then move it
    // back.
    case 6:
        return {QString("rotate(%1,%2,%3)").arg(number(w), number(u), number(v)),
                translate(u, v) * rotate(w) * translate(-u, -v)};
    // skewX adds tan(a) times y to x, so the tangent sits in c; for skewY below it sits in b.
    case 7: {
        const double a = angle(random);
        return {QString("skewX(%1)").arg(number(a)), {1, 0, std::tan(a * kHalfTurnRad / 180), 1, 0, 0}};
    }
    default: {
        const double a = angle(random);
        return {QString("skewY(%1)").arg(number(a)), {1, std::tan(a * kHalfTurnRad / 180), 0, 1, 0, 0}};
    }
    }
}

} // namespace

class TestQzanTransforms : public QObject
{
    Q_OBJECT
private slots:
    // The column "written" holds what format() yields from the items that parse() kept, which may
    // be some even when "result" is an error.
    void parseAndFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("set");
        // Copied into int because a row value must have exactly the type its column was declared
        // with.
        const int unknown = QzanResult::UnknownTransform;
        const int tooFew = QzanResult::NotEnoughParameters;
        QTest::newRow("empty") << "" << 0 << "" << false;
        QTest::newRow("two items") << "translate(10,20) rotate(45)" << 0 << "translate(10,20) rotate(45)" << true;
        QTest::newRow("one translation") << "translate(5)" << 0 << "translate(5)" << true;
        // A zero ty is dropped on writing, whereas a rotation centre of (0,0) further down is
        // written out, since its presence is part of the item.
        QTest::newRow("zero ty") << "translate(5,0)" << 0 << "translate(5)" << true;
        QTest::newRow("uniform scale") << "scale(2)" << 0 << "scale(2,2)" << true;
        QTest::newRow("rotation") << "rotate(30)" << 0 << "rotate(30)" << true;
        QTest::newRow("rotation about a point") << "rotate(30,5,5)" << 0 << "rotate(30,5,5)" << true;
        QTest::newRow("centre at the origin kept") << "rotate(30,0,0)" << 0 << "rotate(30,0,0)" << true;
        QTest::newRow("matrix") << "matrix(1,2,3,4,5,6)" << 0 << "matrix(1,2,3,4,5,6)" << true;
        QTest::newRow("skews") << "skewX(10) skewY(-5.5)" << 0 << "skewX(10) skewY(-5.5)" << true;
        QTest::newRow("no separator between items") << "scale(2)translate(1,1)" << 0 << "scale(2,2) translate(1,1)"
                                                    << true;
        QTest::newRow("line breaks and tabs") << "translate(1\n2)\trotate(3)" << 0 << "translate(1,2) rotate(3)"
                                              << true;
        QTest::newRow("exponents") << "translate(1e-05,2E3)" << 0 << "translate(1e-05,2000)" << true;
        QTest::newRow("unknown name") << "skew(5)" << unknown << "" << false;
        QTest::newRow("unknown after a good one") << "translate(1) foo(2)" << unknown << "translate(1)" << true;
        // The first two numbers fill a translation, which is kept. The third then stands where a
        // name is expected and gives the unknown-name error.
        QTest::newRow("number where a name belongs") << "translate(1,2,3)" << unknown << "translate(1,2)" << true;
        // Another name arrives while the matrix still lacks numbers, so parsing stops there and
        // the translation after it is not read.
        QTest::newRow("too few numbers") << "matrix(1,2) translate(3)" << tooFew << "" << false;
        // Two numbers lie between the one and three that a rotation accepts. No error is returned,
        // but no item is made either.
        QTest::newRow("count between minimum and maximum at the end") << "rotate(10,20)" << 0 << "" << false;
        QTest::newRow("count append refuses") << "rotate(10,20) scale(2)" << 0 << "scale(2,2)" << true;
        // The same shortage as in "too few numbers", but with nothing after it the result is 0 and
        // the item is just left out.
        QTest::newRow("matrix short at the end") << "matrix(1,0,0)" << 0 << "" << false;
    }
    void parseAndFormat()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(QString, written);
        QFETCH(bool, set);
        QzanTransforms list;
        // An item already in the list shows that parse() replaces the old content, even for an
        // empty text.
        list.appendTranslate(7, 7);
        QCOMPARE(list.parse(text), result);
        // Filled beforehand to show that format() overwrites its argument instead of adding to it.
        QString formatted = "stale";
        QCOMPARE(list.format(formatted), 0);
        QCOMPARE(formatted, written);
        QCOMPARE(list.isValueSet(), set);
    }

    void itemKindsAndCentre()
    {
        QzanTransforms list;
        QCOMPARE(list.parse("rotate(30) rotate(30,1,2) scale(3)"), 0);
        QCOMPARE(list.items().size(), std::size_t(3));
        const auto *plain = dynamic_cast<const QzanTransformRotate *>(list.items()[0].get());
        const auto *centred = dynamic_cast<const QzanTransformRotate *>(list.items()[1].get());
        QVERIFY(plain && centred);
        QVERIFY(!plain->hasCentre() && centred->hasCentre());
        QCOMPARE(list.items()[2]->kind(), int32_t(QzanTransformListItem::Scale));
        // The single factor of scale(3) is also stored as the second value.
        QCOMPARE(list.items()[2]->value(1), 3.0);
        QCOMPARE(QzanTransformListItem::kindOfName("UNKNOWN"), int32_t(QzanTransformListItem::Unknown));
    }

    // append() returns 0 for refused items too, so the refusal shows in the list staying empty and
    // not in the return value.
    void appendChecksTheCount()
    {
        QzanTransforms list;
        const double values[] = {1, 2, 3, 4, 5, 6};
        QCOMPARE(list.append(QzanTransformListItem::Rotate, values, 2), 0);
        QCOMPARE(list.append(QzanTransformListItem::Matrix, values, 5), 0);
        QCOMPARE(list.append(0, values, 1), 0);
        QCOMPARE(list.append(7, values, 1), 0);
        QVERIFY(list.items().empty() && !list.isValueSet());
        list.append(QzanTransformListItem::Rotate, values, 3);
        list.appendTranslate(-2.5, 0);
        QString text;
        list.format(text);
        QCOMPARE(text, QString("rotate(1,2,3) translate(-2.5)"));
        QVERIFY(list.isValueSet());
        list.clear();
        QVERIFY(list.items().empty() && !list.isValueSet());
    }

    void mapsPoints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("mapped");
        // The last item acts on the point first: (1,0) becomes (2,0), then (102,0). The opposite
        // order would give (202,0).
        QTest::newRow("last item first") << "translate(100,0) matrix(2,0,0,2,0,0)" << QPointF(1, 0) << QPointF(102, 0);
        QTest::newRow("scale then translate") << "scale(2) translate(10,0)" << QPointF(1, 1) << QPointF(22, 2);
        QTest::newRow("rotation centre stays") << "rotate(90,10,0)" << QPointF(10, 0) << QPointF(10, 0);
        // The point lies (1,0) from the centre; the quarter turn makes that (0,1), and adding the
        // centre gives (10,1).
        QTest::newRow("quarter turn about a point") << "rotate(90,10,0)" << QPointF(11, 0) << QPointF(10, 1);
        QTest::newRow("quarter turn, y down") << "rotate(90)" << QPointF(1, 0) << QPointF(0, 1);
        QTest::newRow("skewX 45") << "skewX(45)" << QPointF(0, 1) << QPointF(1, 1);
        QTest::newRow("skewY 45") << "skewY(45)" << QPointF(1, 0) << QPointF(1, 1);
        // x = 1 + 3 + 5 = 9 and y = 2 + 4 + 6 = 12, which would differ if the numbers were read by
        // rows.
        QTest::newRow("matrix columns") << "matrix(1,2,3,4,5,6)" << QPointF(1, 1) << QPointF(9, 12);
    }
    void mapsPoints()
    {
        QFETCH(QString, text);
        QFETCH(QPointF, point);
        QFETCH(QPointF, mapped);
        QzanTransforms list;
        QCOMPARE(list.parse(text), 0);
        const std::optional<QTransform> matrix = list.toMatrix();
        QVERIFY(matrix);
        const QPointF got = matrix->map(point);
        // An absolute tolerance is needed because the cosine of 90 degrees is not exactly 0 in
        // floating point, and a relative comparison with 0 would fail.
        QVERIFY_ABSOLUTE(got.x(), mapped.x(), 1e-9);
        QVERIFY_ABSOLUTE(got.y(), mapped.y(), 1e-9);
    }

    void randomListsMatchTheProductOfTheirItems()
    {
        // A fixed seed makes a failing trial repeatable with the same standard library.
        std::mt19937 random(20240611);
        std::uniform_real_distribution<double> coordinate(-100, 100);
        for (int trial = 0; trial < 300; ++trial) {
            const int count = std::uniform_int_distribution<int>(1, 6)(random);
            QStringList texts;
            Affine product;
            for (int i = 0; i < count; ++i) {
                const auto [text, item] = randomItem(random);
                texts.append(text);
                // Multiplying on the right keeps the text order, with the last item acting first.
                product = product * item;
            }
            QzanTransforms list;
            QCOMPARE(list.parse(texts.join(' ')), 0);
            // Catches a dropped item directly, before the point comparison.
            QCOMPARE(int(list.items().size()), count);
            const QTransform matrix = list.toMatrix().value();
            for (int p = 0; p < 4; ++p) {
                const QPointF point(coordinate(random), coordinate(random));
                QVERIFY2(nearScaled(matrix.map(point), product.map(point)), qPrintable(texts.join(' ')));
            }
        }
    }

    void noMatrixWithoutValue()
    {
        QzanTransforms list;
        QVERIFY(!list.toMatrix());
        list.parse("skew(2)");
        QVERIFY(!list.toMatrix());
        // With the default flag set, an empty list counts as the identity instead of having no
        // matrix.
        list.setDefaultFlag(true);
        QVERIFY(list.toMatrix()->isIdentity());
    }

    // Numbers may differ slightly: 0.00005 apart still counts as equal, 0.0002 does not. The
    // number of items and their order must match.
    void equality()
    {
        QzanTransforms a;
        QzanTransforms b;
        a.parse("translate(1,2) rotate(30)");
        b.parse("translate(1.00005,2) rotate(30)");
        QVERIFY(a == b);
        b.parse("translate(1.0002,2) rotate(30)");
        QVERIFY(a != b);
        b.parse("translate(1,2)");
        QVERIFY(a != b);
        b.parse("rotate(30) translate(1,2)");
        QVERIFY(!a.equals(b));
    }

    void copies()
    {
        QzanTransforms source;
        source.parse("translate(10,20) rotate(45,1,2) skewX(5)");
        QzanTransforms target;
        target.parse("scale(3)");
        // Cloning into an existing list appends to it, so the scale already there stays in front.
        QCOMPARE(source.cloneInto(&target), &target);
        QString text;
        target.format(text);
        QCOMPARE(text, QString("scale(3,3) translate(10,20) rotate(45,1,2) skewX(5)"));

        // Without a target a new object is returned and the caller owns it, hence the unique_ptr.
        std::unique_ptr<QzanBaseAttribute> made(source.cloneInto());
        auto *copy = dynamic_cast<QzanTransforms *>(made.get());
        QVERIFY(copy && copy->isValueSet());
        QString copyText, sourceText;
        copy->format(copyText);
        source.format(sourceText);
        QCOMPARE(copyText, sourceText);

        // A target of another attribute type is refused with a null result.
        QzanBaseAttribute notAList;
        QCOMPARE(source.cloneInto(&notAList), nullptr);

        QzanTransforms assigned;
        assigned = source;
        // Clearing the source after the assignment proves that the copy has items of its own.
        source.clear();
        QCOMPARE(assigned.items().size(), std::size_t(3));
        QVERIFY(assigned.isValueSet());
    }
};

ORVEX_TEST(TestQzanTransforms)
#include "tst_QzanTransforms.moc"
