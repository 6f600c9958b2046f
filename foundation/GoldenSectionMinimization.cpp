/*
 * Finds a minimum of evaluate() in two stages: bracket() walks downhill to three points around a
 * minimum, and minimize() then shrinks such a triple. Both work for rising and falling point
 * order. They share stopRequested, which each clears on entry, so a stop during bracket() does not
 * carry over to minimize().
 */
#include "foundation/GoldenSectionMinimization.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace {

const double kGold = 1.618034;
const double kGrowLimit = 100.0;
const double kTiny = 1e-25;
const double kShortSection = 0.38196601;
const double kLongSection = 0.61803399;

// abs(v) rounded to single precision where it fits, never below kTiny, with the sign of v.
double parabolaDivisor(double v)
{
    // A v of 0 gives +1e-25, which keeps the division in bracket() finite for a flat parabola. The
    // range test comes first because a larger double does not fit a float.
    double s = std::fabs(v);
    if (s <= FLT_MAX)
        s = static_cast<float>(s);
    s = std::fmax(s, kTiny);
    return v >= 0 ? s : -s;
}

} // namespace

GoldenSectionMinimization::~GoldenSectionMinimization() = default;

double GoldenSectionMinimization::evaluate(double)
{
    return 0;
}

void GoldenSectionMinimization::bracket(double &ax, double &bx, double &cx, double &fa, double &fb, double &fc)
{
    stopRequested = false;
    fa = evaluate(ax);
    fb = evaluate(bx);
    // After the swap the step from ax to bx never goes uphill, so cx continues in the downhill
    // direction: ax = 0 and bx = 1 put cx at 2.618.
    if (fb > fa) {
        std::swap(ax, bx);
        std::swap(fa, fb);
    }
    cx = bx + kGold * (bx - ax);
    fc = evaluate(cx);
    while (fb > fc && !stopRequested) {
        const double r = (bx - ax) * (fb - fc);
        const double q = (bx - cx) * (fb - fa);
        // u is the turning point of the parabola through the three points; ulim caps how far one
        // step may go.
        double u = bx - ((bx - cx) * q - (bx - ax) * r) / (2 * parabolaDivisor(q - r));
        const double ulim = bx + kGrowLimit * (cx - bx);
        double fu;
        // The product is positive just when u lies strictly between bx and cx, in either
        // direction.
        if ((bx - u) * (u - cx) > 0) {
            fu = evaluate(u);
            if (fu < fc) {
                ax = bx;
                bx = u;
                fa = fb;
                fb = fu;
                return;
            }
            // The value rises again at u, so the minimum lies between ax and u and bx stays the
            // middle point.
            if (fu > fb) {
                cx = u;
                fc = fu;
                return;
            }
            u = cx + kGold * (cx - bx);
            fu = evaluate(u);
        } else if ((cx - u) * (u - ulim) > 0) {
            fu = evaluate(u);
            if (fu < fc) {
                bx = cx;
                cx = u;
                u = cx + kGold * (cx - bx);
                fb = fc;
                fc = fu;
                fu = evaluate(u);
            }
        } else if ((u - ulim) * (ulim - cx) >= 0) {
            u = ulim;
            fu = evaluate(u);
        } else {
            // The parabola points back past bx: keep expanding downhill.
            u = cx + kGold * (cx - bx);
            fu = evaluate(u);
        }
        // Drops the oldest point, so the triple keeps its order and moves on downhill.
        ax = bx;
        bx = cx;
        cx = u;
        fa = fb;
        fb = fc;
        fc = fu;
    }
}

double GoldenSectionMinimization::minimize(double ax, double bx, double cx, double tolerance, double &xmin)
{
    stopRequested = false;
    double x0 = ax;
    double x3 = cx;
    double x1;
    double x2;
    // The second inner point goes into the longer part: 0, 1, 2.618 gives x1 = 1 and x2 = 1.618.
    if (std::fabs(cx - bx) > std::fabs(bx - ax)) {
        x1 = bx;
        x2 = bx + kShortSection * (cx - bx);
    } else {
        x2 = bx;
        x1 = bx - kShortSection * (bx - ax);
    }
    double f1 = evaluate(x1);
    double f2 = evaluate(x2);
    double width = std::fabs(x3 - x0);
    while (!stopRequested && width > tolerance * (std::fabs(x1) + std::fabs(x2))) {
        // The surviving inner point and its value are reused, so each step costs one evaluation.
        // Continuing the example with f2 < f1, the range becomes 1 to 2.618 with inner points
        // 1.618 and 2.
        if (f2 < f1) {
            x0 = x1;
            x1 = x2;
            x2 = kLongSection * x2 + kShortSection * x3;
            f1 = f2;
            f2 = evaluate(x2);
        } else {
            x3 = x2;
            x2 = x1;
            x1 = kLongSection * x1 + kShortSection * x0;
            f2 = f1;
            f1 = evaluate(x1);
        }
        const double narrower = std::fabs(x3 - x0);
        if (!(narrower < width))
            break; // at the resolution of doubles
        width = narrower;
    }
    // The last evaluate() call may have been at the other point, so state it left behind need not
    // belong to xmin.
    if (f1 < f2) {
        xmin = x1;
        return f1;
    }
    xmin = x2;
    return f2;
}
