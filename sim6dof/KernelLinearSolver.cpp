/*
 * Solves dense linear systems of up to 25 unknowns and inverts 3×3 matrices. The fill and end
 * functions place the infinities from which the solver finds a system's size. The solver then
 * works on local copies: it reduces them to an upper triangle column by column, substitutes back
 * from the last row and undoes its column exchanges on output. Both the solver and the 3×3 inverse
 * judge singularity by the same relative tolerance, so scaling a whole row does not change the
 * verdict.
 */
#include "sim6dof/KernelLinearSolver.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A pivot smaller than this share of its row's magnitude counts as zero.
constexpr double kPivotTolerance = 1e-14;

} // namespace

void clearLinearSystem(LinearMatrix &matrix, LinearVector &rhs)
{
    for (int row = 0; row < kLinearSystemSize; ++row) {
        rhs[row] = kInfinity;
        for (int column = 0; column < kLinearSystemSize; ++column)
            matrix[row][column] = kInfinity;
    }
}

void endLinearSystem(LinearMatrix &matrix, LinearVector &rhs, int n)
{
    // A full system of 25 has no row or column left to hold an end mark; the solver stops at the
    // array bound instead.
    if (n < 0 || n >= kLinearSystemSize)
        return;
    for (int row = 0; row < n; ++row)
        matrix[row][n] = kInfinity;
    matrix[n][0] = kInfinity;
    rhs[n] = kInfinity;
}

int solveLinearSystem(const LinearMatrix &matrix, const LinearVector &rhs, LinearVector &solution)
{
    int n = 0;
    // The bound is tested first, so row 25 is never read.
    while (n < kLinearSystemSize && !std::isinf(matrix[n][0]))
        ++n;
    if (n == 0)
        return -1;

    double a[kLinearSystemSize][kLinearSystemSize];
    double b[kLinearSystemSize];
    int unknownOfColumn[kLinearSystemSize];
    bool rhsEnded = false;
    for (int row = 0; row < n; ++row) {
        bool rowEnded = false;
        for (int column = 0; column < n; ++column) {
            // The flag stays set for the rest of the row: with n = 3, a row 2, ∞, 7 is taken as 2,
            // 0, 0.
            rowEnded = rowEnded || std::isinf(matrix[row][column]);
            a[row][column] = rowEnded ? 0 : matrix[row][column];
        }
        rhsEnded = rhsEnded || std::isinf(rhs[row]);
        b[row] = rhsEnded ? 0 : rhs[row];
        unknownOfColumn[row] = row;
    }

    for (int k = 0; k < n; ++k) {
        int pivotRow = -1;
        double bestRatio = 0;
        for (int column = k; column < n && pivotRow < 0; ++column) {
            for (int row = k; row < n; ++row) {
                double rowSum = 0;
                // The row's magnitude covers only the columns still to be eliminated. Rows (1,
                // 1000) and (0.5, 0.5) score about 0.001 and 0.5, so the second becomes the pivot
                // despite its smaller entry.
                for (int j = k; j < n; ++j)
                    rowSum += std::fabs(a[row][j]);
                const double ratio = rowSum > 0 ? std::fabs(a[row][column]) / rowSum : 0;
                if (ratio > bestRatio) {
                    bestRatio = ratio;
                    pivotRow = row;
                }
            }
            if (bestRatio <= kPivotTolerance) {
                pivotRow = -1;
                bestRatio = 0;
                continue;
            }
            if (column != k) {
                // Finished rows above k are exchanged too, because back substitution reads their
                // later columns.
                for (int row = 0; row < n; ++row)
                    std::swap(a[row][k], a[row][column]);
                std::swap(unknownOfColumn[k], unknownOfColumn[column]);
            }
        }
        if (pivotRow < 0)
            return -1;
        if (pivotRow != k) {
            for (int j = 0; j < n; ++j)
                std::swap(a[k][j], a[pivotRow][j]);
            std::swap(b[k], b[pivotRow]);
        }
        for (int row = k + 1; row < n; ++row) {
            const double factor = a[row][k] / a[k][k];
            if (factor == 0)
                continue;
            for (int j = k; j < n; ++j)
                a[row][j] -= factor * a[k][j];
            b[row] -= factor * b[k];
        }
    }

    double x[kLinearSystemSize];
    for (int row = n - 1; row >= 0; --row) {
        double sum = b[row];
        for (int j = row + 1; j < n; ++j)
            sum -= a[row][j] * x[j];
        x[row] = sum / a[row][row];
    }
    // The solution is first written here, after every failure return and after the inputs were
    // copied, so it may share storage with rhs.
    for (int column = 0; column < n; ++column)
        solution[unknownOfColumn[column]] = x[column];
    for (int i = n; i < kLinearSystemSize; ++i)
        solution[i] = kInfinity;
    return n;
}

bool invertMatrix3(const Matrix3 &matrix, Matrix3 &inverse)
{
    const Matrix3 &m = matrix;
    const double cofactors[3][3] = {
        {m[1][1] * m[2][2] - m[1][2] * m[2][1], m[1][2] * m[2][0] - m[1][0] * m[2][2], m[1][0] * m[2][1] - m[1][1] * m[2][0]},
        {m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][1] * m[2][0] - m[0][0] * m[2][1]},
        {m[0][1] * m[1][2] - m[0][2] * m[1][1], m[0][2] * m[1][0] - m[0][0] * m[1][2], m[0][0] * m[1][1] - m[0][1] * m[1][0]}};
    const double determinant = m[0][0] * cofactors[0][0] + m[0][1] * cofactors[0][1] + m[0][2] * cofactors[0][2];
    double rowLengths = 1;
    for (const auto &row : m)
        rowLengths *= std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
    // Written as a negated comparison so that a NaN determinant is rejected; a zero row gives 0 >
    // 0 and is rejected too.
    if (!(std::fabs(determinant) > kPivotTolerance * rowLengths) || !std::isfinite(determinant))
        return false;
    // The indices are swapped because the inverse takes the transposed cofactors. For diag(2, 4,
    // 5), the first entry is 20 / 40 = 0.5.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inverse[i][j] = cofactors[j][i] / determinant;
    return true;
}
