#pragma once

#include <QString>

class CEngine;

// The bounds every number of a motor keeps to, whatever reads or edits it: the motor file readers
// refuse a motor that breaks one, naming it, and the motor editor refuses the value. Each number is
// finite and not negative, and at most its bound in the motor's stored units:
//   the time of a thrust curve point      1,000 s       its thrust             1,000,000 N
//   a propellant mass at a curve point    1,000,000 g   a CG at a curve point  10,000 mm
//   diameter, length, nozzle diameters    10,000 mm     initial and propellant mass  1,000,000 g
//   an ejection delay                     1,000 s
// So a burn lasts at most 1,000 s, and the impulse, masses and flight values that follow from a
// motor stay finite.
namespace MotorBounds {

enum class Quantity {
    PointTime,
    PointThrust,
    PointMass,
    PointCg,
    Diameter,
    Length,
    InitialMass,
    PropellantMass,
    ThroatDiameter,
    ExitDiameter,
    Delay,
};

// The largest value of the quantity in its stored unit (s, N, g or mm).
double maximum(Quantity quantity);

// Why the value (in the stored unit) is refused, as a sentence naming it: "The time inf s of a thrust
// curve point is more than 1000 s."; empty when it is within its bounds. written is the value as a
// file or a field holds it, in writtenUnit (default: the value in the stored unit).
QString problem(Quantity quantity, double value, const QString &written = QString(),
                const QString &writtenUnit = QString());

// As problem, for a number as a file's text holds it ("inf", "1e999" and "nan" are numbers here); a
// text that is no number has no problem.
QString textProblem(Quantity quantity, const QString &text);

// The quantity of a motor element (CEngine::Element) that has bounds, for the motor's own numbers:
// false for the other elements.
bool engineElementQuantity(int element, Quantity &quantity);
// The quantity of a curve point's element by its index (time, thrust, mass, CG).
Quantity pointElementQuantity(int element);

// The first of the motor's own numbers (dimensions, masses, delays) out of its bounds, with its
// element (CEngine::Element) in element when given; empty when none is.
QString engineProblem(const CEngine &engine, int *element = nullptr);

} // namespace MotorBounds
