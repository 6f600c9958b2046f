#pragma once

// The flight engine's linear solver. A system is a matrix of 25 rows of 25 doubles and a
// right-hand side of 25 doubles: the first +infinity in a row ends the row (the entries after it
// count as 0), a row whose leading entry is +infinity ends the matrix, and the right-hand side
// ends likewise. Plain arrays: solving allocates nothing.

constexpr int kLinearSystemSize = 25;

using LinearMatrix = double[kLinearSystemSize][kLinearSystemSize];
using LinearVector = double[kLinearSystemSize];

// Gaussian elimination with scaled partial pivoting; a column without a usable pivot is exchanged
// with a later one and the unknowns put back in order. Writes the n unknowns into solution
// (followed by +infinity when n < 25) and returns n; returns −1, solution untouched, for a
// singular system.
int solveLinearSystem(const LinearMatrix &matrix, const LinearVector &rhs, LinearVector &solution);

// Fills a matrix and right-hand side with +infinity, so that writing the leading n×n block and n
// right-hand entries makes an n-unknown system.
void clearLinearSystem(LinearMatrix &matrix, LinearVector &rhs);

// Ends an n-unknown system whose leading n×n block and n right-hand entries are written, without
// filling the rest: what the solver reads past the block is the +infinity that ends it.
void endLinearSystem(LinearMatrix &matrix, LinearVector &rhs, int n);

// A 3×3 matrix, rows first (the inertia tensor of a body).
using Matrix3 = double[3][3];

// The inverse of a 3×3 matrix from its cofactors over the determinant. False, inverse untouched,
// for a matrix singular within rounding: a determinant no larger than 1e-14 of the product of the
// rows' lengths (its largest possible size).
bool invertMatrix3(const Matrix3 &matrix, Matrix3 &inverse);
