/*
 * Checks motor numbers against one table of limits and words the refusal as a translated sentence.
 * Each check looks up the row of its quantity, and an empty string means the value is accepted.
 * Engine elements and curve point indexes are first mapped to a quantity, so that file readers and
 * editors share the same limits and wording. The table is constant and nothing is remembered
 * between calls.
 */
#include "motors/MotorBounds.h"

#include "foundation/MessageText.h"
#include "motors/CEngine.h"

#include <QCoreApplication>

#include <cmath>

namespace MotorBounds {

namespace {

// One row of the table: a quantity, where an engine keeps it, and the wording, stored unit and
// largest value for it.
struct Bound
{
    Quantity quantity;
    // The motor element of the number, -1 for a curve point's.
    int element;
    // Names the value (%1) in its unit (%2).
    const char *subject;
    const char *unit;
    double maximum;
};

// Each quantity needs its own row, since boundOf falls back to the first one. The order of the
// rows also decides which problem engineProblem reports first when an engine has several.
const Bound kBounds[] = {
    {Quantity::PointTime, -1, QT_TRANSLATE_NOOP("MotorBounds", "The time %1 %2 of a thrust curve point"), "s", 1000},
    {Quantity::PointThrust, -1, QT_TRANSLATE_NOOP("MotorBounds", "The thrust %1 %2 of a thrust curve point"), "N", 1e6},
    {Quantity::PointMass, -1, QT_TRANSLATE_NOOP("MotorBounds", "The propellant mass %1 %2 of a curve point"), "g", 1e6},
    {Quantity::PointCg, -1, QT_TRANSLATE_NOOP("MotorBounds", "The CG %1 %2 of a curve point"), "mm", 1e4},
    {Quantity::Diameter, CEngine::Dia, QT_TRANSLATE_NOOP("MotorBounds", "The diameter %1 %2 of the engine"), "mm", 1e4},
    {Quantity::Length, CEngine::Len, QT_TRANSLATE_NOOP("MotorBounds", "The length %1 %2 of the engine"), "mm", 1e4},
    {Quantity::InitialMass, CEngine::InitWt, QT_TRANSLATE_NOOP("MotorBounds", "The initial mass %1 %2 of the engine"),
     "g", 1e6},
    {Quantity::PropellantMass, CEngine::PropWt,
     QT_TRANSLATE_NOOP("MotorBounds", "The propellant mass %1 %2 of the engine"), "g", 1e6},
    {Quantity::ThroatDiameter, CEngine::ThroatDia,
     QT_TRANSLATE_NOOP("MotorBounds", "The nozzle throat diameter %1 %2 of the engine"), "mm", 1e4},
    {Quantity::ExitDiameter, CEngine::ExitDia,
     QT_TRANSLATE_NOOP("MotorBounds", "The nozzle exit diameter %1 %2 of the engine"), "mm", 1e4},
    {Quantity::Delay, CEngine::Delays, QT_TRANSLATE_NOOP("MotorBounds", "The ejection delay %1 %2 of the engine"), "s",
     1000},
};

// Digits of a value a message shows: whole numbers of the bounds' size without an exponent.
constexpr int kShownDigits = 15;

// The curve point's elements in their order: t, f, m, cg.
const Quantity kPointQuantities[] = {Quantity::PointTime, Quantity::PointThrust, Quantity::PointMass,
                                     Quantity::PointCg};

const Bound &boundOf(Quantity quantity)
{
    for (const Bound &bound : kBounds) {
        if (bound.quantity == quantity)
            return bound;
    }
    return kBounds[0];
}

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the translation is not found.
QString boundsText(const char *text)
{
    return QCoreApplication::translate("MotorBounds", text);
}

} // namespace

double maximum(Quantity quantity)
{
    return boundOf(quantity).maximum;
}

QString problem(Quantity quantity, double value, const QString &written, const QString &writtenUnit)
{
    const Bound &bound = boundOf(quantity);
    // NaN is tested first because it fails both comparisons below and would pass as valid. Zero
    // and the maximum itself are accepted.
    const char *verdict = nullptr;
    if (std::isnan(value))
        verdict = QT_TRANSLATE_NOOP("MotorBounds", "%1 is not a number.");
    else if (value < 0)
        verdict = QT_TRANSLATE_NOOP("MotorBounds", "%1 is negative.");
    else if (value > bound.maximum)
        verdict = QT_TRANSLATE_NOOP("MotorBounds", "%1 is more than %2 %3.");
    else
        return QString();
    const QString unit = QLatin1String(bound.unit);
    // A value given as text is shown quoted as it was written, otherwise the number itself is
    // shown. The unit falls back to the stored one.
    const QString subject = boundsText(bound.subject)
                                .arg(written.isEmpty() ? QString::number(value, 'g', kShownDigits) : quotedText(written.trimmed()),
                                     writtenUnit.isEmpty() ? unit : writtenUnit);
    QString text = boundsText(verdict).arg(subject);
    // Only this verdict has places for the limit and its unit, which is the stored one whatever
    // writtenUnit says. A point time of 2000 gives "The time 2000 s of a thrust curve point is
    // more than 1000 s."
    return value > bound.maximum ? text.arg(QString::number(bound.maximum, 'f', 0), unit) : text;
}

QString textProblem(Quantity quantity, const QString &text)
{
    bool number = false;
    // Reads in the C locale, so "1.5" is a number while "1,5" is none and is not reported here.
    const double value = text.toDouble(&number);
    // A number beyond the range of a double converts to an infinity, though not as a number.
    return number || std::isinf(value) ? problem(quantity, value, text) : QString();
}

bool engineElementQuantity(int element, Quantity &quantity)
{
    for (const Bound &bound : kBounds) {
        // The curve point rows all carry -1, so a negative element must not be allowed to match
        // them.
        if (bound.element == element && element >= 0) {
            quantity = bound.quantity;
            return true;
        }
    }
    return false;
}

Quantity pointElementQuantity(int element)
{
    // An index out of range is clamped to the nearest end: 7 gives the CG, -2 the time.
    return kPointQuantities[qBound(0, element, int(std::size(kPointQuantities)) - 1)];
}

QString engineProblem(const CEngine &engine, int *element)
{
    // The engine is only read through this reference; the cast is there for the elementAddress
    // call.
    auto &motor = const_cast<CEngine &>(engine);
    for (const Bound &bound : kBounds) {
        if (bound.element < 0)
            continue;
        QString refused;
        // Delays are a list, so each is checked until one is refused; an empty list passes.
        if (bound.element == CEngine::Delays) {
            for (int i = 0; i < engine.delays().size() && refused.isEmpty(); ++i)
                refused = problem(bound.quantity, engine.delays().at(i));
        } else {
            // The address is read as a double, so apart from the delays a row may name only
            // elements stored as one.
            refused = problem(bound.quantity, *static_cast<const double *>(motor.elementAddress(bound.element)));
        }
        if (!refused.isEmpty()) {
            // Set only when a problem is found; otherwise the caller's variable keeps its value.
            if (element)
                *element = bound.element;
            return refused;
        }
    }
    return QString();
}

} // namespace MotorBounds
