/*
 * Balances weight against drag and clamps the resulting speed.
 */
#include "components/RecoveryDescent.h"

#include <algorithm>
#include <cmath>

namespace RecoveryDescent {

double steadyRate(double massKg, double dragCoefficient, double areaM2, double slowestRate)
{
    double dragProduct = dragCoefficient * airDensity * areaM2;
    // Written as a negation so that a NaN product also falls back to the minimum.
    if (!(dragProduct > smallestDragProduct))
        dragProduct = smallestDragProduct;
    const double weightTerm = massKg > 0 ? massKg * twoG : 0;
    const double rate = std::sqrt(weightTerm / dragProduct);
    // The upper limit is applied last, so it wins over a larger slowestRate. 1 kg with Cd 0.8 on 1
    // m² gives about 4.47 m/s; with no area the root is about 4429 and 300 is returned.
    return std::min(std::max(rate, slowestRate), fastestRate);
}

} // namespace RecoveryDescent
