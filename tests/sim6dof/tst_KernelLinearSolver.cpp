/*
 * Checks the dense linear solver and the 3×3 inverse against answers known beforehand. Most solver
 * cases choose the unknowns first, form the right side from them and expect the solver to give
 * them back along with the system's size. The inverse is compared with hand-worked adjugates and
 * determinants. Singular input must be reported by -1 or false, with the caller's output left as
 * it was.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelLinearSolver.h"

#include <QTest>
#include <QVector>

#include <cmath>

namespace {

// A system A·x = b built from a known x, written into the 25×25 form.
int solveFor(int n, const double *a, const double *x, LinearVector &solution)
{
    LinearMatrix matrix;
    LinearVector rhs;
    // The solver is never told n, so the system's size has to follow from what is left in its
    // cleared state beyond the first n rows and columns.
    clearLinearSystem(matrix, rhs);
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        for (int j = 0; j < n; ++j) {
            matrix[i][j] = a[i * n + j];
            sum += a[i * n + j] * x[j];
        }
        rhs[i] = sum;
    }
    return solveLinearSystem(matrix, rhs, solution);
}

} // namespace

class TestKernelLinearSolver : public QObject
{
    Q_OBJECT
private slots:
    void solvesAWellPosedSystem()
    {
        // With the unknowns below, the right side comes to -1, 12, 2.
        const double a[] = {0, 2, 1, 1, -1, 3, 4, 1, 0}; // a zero leading entry needs a row exchange
        const double x[] = {1, -2, 3};
        LinearVector solution;
        QCOMPARE(solveFor(3, a, x, solution), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY_ABSOLUTE(solution[i], x[i], 1e-12);
        // The entry just past the last unknown must read as infinite, here index 3 of a
        // three-unknown result.
        QVERIFY(std::isinf(solution[3]));
    }

    void badlyScaledRowsArePivotedByTheirScale()
    {
        // Partial pivoting without scaling picks the huge first row and loses the small unknown.
        const double a[] = {1e-3, 1e12, 1, 1};
        // The right sides are 1.002 and just over 2. Measured against the largest entry of its
        // row, the first row leads with 1e-15 and the second with 1.
        const double x[] = {2, 1e-12};
        LinearVector solution;
        QCOMPARE(solveFor(2, a, x, solution), 2);
        QVERIFY_RELATIVE(solution[0], 2, 1e-9);
        // Relative, because an absolute tolerance of 1e-12 would also accept zero for this
        // unknown.
        QVERIFY_RELATIVE(solution[1], 1e-12, 1e-6);
    }

    void largestSystem()
    {
        double a[kLinearSystemSize * kLinearSystemSize];
        double x[kLinearSystemSize];
        // Each diagonal entry is at least 29 while the other 24 in its row add up to at most 24 in
        // magnitude, so the matrix cannot be singular.
        for (int i = 0; i < kLinearSystemSize; ++i) {
            x[i] = std::sin(i + 1.0);
            for (int j = 0; j < kLinearSystemSize; ++j)
                a[i * kLinearSystemSize + j] = (i == j ? 30.0 : 0.0) + std::cos(3.0 * i + j);
        }
        // No clearing is needed here, since the loops below write every row and column.
        LinearMatrix matrix;
        LinearVector rhs;
        for (int i = 0; i < kLinearSystemSize; ++i) {
            double sum = 0;
            for (int j = 0; j < kLinearSystemSize; ++j) {
                matrix[i][j] = a[i * kLinearSystemSize + j];
                sum += matrix[i][j] * x[j];
            }
            rhs[i] = sum;
        }
        LinearVector solution;
        QCOMPARE(solveLinearSystem(matrix, rhs, solution), kLinearSystemSize);
        for (int i = 0; i < kLinearSystemSize; ++i)
            QVERIFY_ABSOLUTE(solution[i], x[i], 1e-12);
    }

    void singularSystemsAreRefused()
    {
        // Taking the first row twice from the second and three times from the third leaves 0, 0,
        // -1 and 0, 0, 1: no pivot remains for the second column. The right side is consistent,
        // yet the system must still be refused.
        const double dependent[] = {1, 2, 3, 2, 4, 5, 3, 6, 10}; // second column twice the first
        const double x[] = {1, 1, 1};
        LinearVector solution;
        // A marker value that shows whether a refused solve wrote to the output.
        solution[0] = 42;
        QCOMPARE(solveFor(3, dependent, x, solution), -1);
        QCOMPARE(solution[0], 42.0);
        const double zero[] = {0, 0, 0, 0};
        QCOMPARE(solveFor(2, zero, x, solution), -1);
    }

    void anEmptyMatrixIsRefused()
    {
        LinearMatrix matrix;
        LinearVector rhs;
        LinearVector solution;
        clearLinearSystem(matrix, rhs);
        QCOMPARE(solveLinearSystem(matrix, rhs, solution), -1);
    }
    // Inverses written by hand as adjugate over determinant.
    void invertsAThreeByThreeMatrix_data()
    {
        QTest::addColumn<QVector<double>>("matrix");
        QTest::addColumn<QVector<double>>("adjugate");
        QTest::addColumn<double>("determinant");
        QTest::addColumn<double>("scale");
        const QVector<double> tensor{4, 1, 0, 1, 3, 1, 0, 1, 2};
        const QVector<double> tensorAdjugate{5, -2, 1, -2, 8, -4, 1, -4, 11};
        QTest::newRow("inertia tensor") << tensor << tensorAdjugate << 18.0 << 1.0;
        // The determinant shrinks with the cube of the scale, to 1.8e-11 here, so a fixed
        // threshold on it could mistake this tensor for a singular one.
        QTest::newRow("inertia tensor of a small rocket, kg·m²") << tensor << tensorAdjugate << 18.0 << 1e-4;
        QTest::newRow("inertia tensor, large") << tensor << tensorAdjugate << 18.0 << 1e3;
        // A transposed result would pass with the symmetric tensors but fails here, where 3 and -1
        // face each other across the diagonal.
        QTest::newRow("unsymmetric") << QVector<double>{2, 0, 1, 1, 1, 0, 0, 3, 1}
                                     << QVector<double>{1, 3, -1, -1, 2, 1, 3, -6, 2} << 5.0 << 1.0;
    }

    void invertsAThreeByThreeMatrix()
    {
        QFETCH(QVector<double>, matrix);
        QFETCH(QVector<double>, adjugate);
        QFETCH(double, determinant);
        QFETCH(double, scale);
        Matrix3 m;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = matrix[3 * i + j] * scale;
        Matrix3 inverse;
        QVERIFY(invertMatrix3(m, inverse));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // The adjugate grows with the square of the scale and the determinant with its
                // cube, which leaves one division by the scale.
                const double expected = adjugate[3 * i + j] / (determinant * scale);
                QVERIFY2(numericcheck::withinRelative(inverse[i][j], expected, 1e-14),
                         numericcheck::describe(inverse[i][j], expected));
            }
    }

    void singularTensorsAreRefused()
    {
        const Matrix3 dependent = {{1, 2, 3}, {2, 4, 6}, {0, 1, 1}}; // second row twice the first
        const Matrix3 zero = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        Matrix3 inverse = {{42, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        QVERIFY(!invertMatrix3(dependent, inverse));
        QVERIFY(!invertMatrix3(zero, inverse));
        // Checked after both refusals, so neither may have touched the output.
        QCOMPARE(inverse[0][0], 42.0);
    }
};

ORVEX_TEST(TestKernelLinearSolver)
#include "tst_KernelLinearSolver.moc"
