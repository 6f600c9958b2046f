/*
 * Builds four closed fin outlines from tables that hold only the upper surface. Each public
 * function passes its upper rows through mirrored, which appends the lower surface, and keeps the
 * result in a function-local static. The two fine outlines first get a shared body and their own
 * tail from joined. An edit to a table row therefore changes both surfaces alike.
 */
#include "view3d/AirfoilSections.h"

#include <iterator>

namespace AirfoilSections {
namespace {

// The upper rows, leading edge to trailing edge.
const Row kStandardUpper[] = {
    {0, 0},         {0.003, 0.003},   {0.006, 0.0045}, {0.009, 0.0055}, {0.0125, 0.0065}, {0.025, 0.0085},
    {0.05, 0.0115}, {0.075, 0.014},   {0.1, 0.016},    {0.2, 0.0215},   {0.3, 0.0245},    {0.35, 0.025},
    {0.4, 0.0245},  {0.5, 0.0235},    {0.6, 0.0205},   {0.7, 0.0165},   {0.8, 0.0115},    {1, 0},
};

// The rows of kStandardUpper plus one at x = 0.9, whose 0.0065 lies above the 0.00575 that a
// straight line from 0.8 to 1 would give there.
const Row kFreeFormUpper[] = {
    {0, 0},         {0.003, 0.003},   {0.006, 0.0045}, {0.009, 0.0055}, {0.0125, 0.0065}, {0.025, 0.0085},
    {0.05, 0.0115}, {0.075, 0.014},   {0.1, 0.016},    {0.2, 0.0215},   {0.3, 0.0245},    {0.35, 0.025},
    {0.4, 0.0245},  {0.5, 0.0235},    {0.6, 0.0205},   {0.7, 0.0165},   {0.8, 0.0115},    {0.9, 0.0065},
    {1, 0},
};

// The fine rows up to x = 0.985; the two variants differ only in the next two rows.
const Row kFineUpper[] = {
    {0, 0},           {0.003, 0.003},   {0.006, 0.0045},  {0.009, 0.0055},  {0.012, 0.0065},  {0.025, 0.0085},
    {0.05, 0.0115},   {0.075, 0.014},   {0.1, 0.016},     {0.125, 0.0175},  {0.15, 0.019},    {0.175, 0.02025},
    {0.2, 0.0215},    {0.225, 0.0225},  {0.25, 0.0235},   {0.275, 0.024},   {0.3, 0.0245},    {0.325, 0.02475},
    {0.35, 0.025},    {0.375, 0.02485}, {0.4, 0.0247},    {0.425, 0.02435}, {0.45, 0.024},    {0.475, 0.0235},
    {0.5, 0.023},     {0.525, 0.0225},  {0.55, 0.022},    {0.575, 0.02125}, {0.6, 0.0205},    {0.625, 0.01975},
    {0.65, 0.019},    {0.675, 0.018},   {0.7, 0.017},     {0.725, 0.01575}, {0.75, 0.0145},   {0.775, 0.01325},
    {0.8, 0.012},     {0.825, 0.0105},  {0.85, 0.009},    {0.875, 0.0075},  {0.9, 0.006},     {0.925, 0.0045},
    {0.95, 0.003},    {0.975, 0.0015},  {0.98, 0.0012},   {0.985, 0.0009},
};
const Row kFineEdgeTail[] = {{0.99, 0.0003}, {0.995, 0.0001}, {1, 0}};
const Row kFineRootTail[] = {{0.99, 0.0006}, {0.995, 0.0003}, {1, 0}};

// The upper rows, then the upper rows before the last in reverse order with z negated.
std::vector<Row> mirrored(std::vector<Row> upper)
{
    // Starts one before the last row so that the trailing edge is not doubled, and runs down to
    // index 0 so that the outline closes: 18 upper rows give 18 + 17 = 35. With the size as an
    // int, an empty or one-row input skips the loop instead of wrapping round.
    for (int i = static_cast<int>(upper.size()) - 2; i >= 0; --i)
        upper.push_back({upper[i].x, -upper[i].z});
    return upper;
}

std::vector<Row> joined(const Row *head, int headCount, const Row *tail, int tailCount)
{
    // For the fine sections 46 shared rows and 3 tail rows make 49, which mirrored turns into 97.
    std::vector<Row> rows(head, head + headCount);
    rows.insert(rows.end(), tail, tail + tailCount);
    return rows;
}

} // namespace

const std::vector<Row> &standard()
{
    // Built on the first call; later calls return a reference to the same vector.
    static const std::vector<Row> rows = mirrored({std::begin(kStandardUpper), std::end(kStandardUpper)});
    return rows;
}

const std::vector<Row> &freeForm()
{
    static const std::vector<Row> rows = mirrored({std::begin(kFreeFormUpper), std::end(kFreeFormUpper)});
    return rows;
}

const std::vector<Row> &fineEdge()
{
    static const std::vector<Row> rows = mirrored(
        joined(kFineUpper, int(std::size(kFineUpper)), kFineEdgeTail, int(std::size(kFineEdgeTail))));
    return rows;
}

const std::vector<Row> &fineRoot()
{
    static const std::vector<Row> rows = mirrored(
        joined(kFineUpper, int(std::size(kFineUpper)), kFineRootTail, int(std::size(kFineRootTail))));
    return rows;
}

} // namespace AirfoilSections
