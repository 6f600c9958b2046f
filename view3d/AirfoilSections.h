#pragma once

#include <vector>

// The symmetric fin sections of the airfoil fins: rows (x, z) of a section 0.05 of the chord thick,
// x the chord fraction from the leading edge, along the upper surface to the trailing edge and back
// along the lower surface; the last row equals the first.
namespace AirfoilSections {

struct Row
{
    double x;
    double z;
};

// The trapezoidal fins' section: 35 rows.
const std::vector<Row> &standard();
// The free-form fins' section: 37 rows.
const std::vector<Row> &freeForm();
// The elliptical fins' sections, 97 rows: the edge variant and the root variant, thinner and thicker
// at the trailing edge.
const std::vector<Row> &fineEdge();
const std::vector<Row> &fineRoot();

} // namespace AirfoilSections
