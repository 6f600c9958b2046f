/*
 * Turns a motor's seven perturbation values into one "|"-joined text and back. Both directions use
 * the same fixed order, three integers and then four reals, so a change to one side must be made
 * on the other too.
 */
#include "motors/CEnginePerturbation.h"

#include <QStringList>

#include <cmath>

namespace {

bool readInt(const QString &text, int &value)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (ok)
        value = number;
    return ok;
}

bool readDouble(const QString &text, double &value)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok && std::isfinite(number))
        value = number;
    return ok && std::isfinite(number);
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

void CEnginePerturbation::clear()
{
    *this = CEnginePerturbation();
}

bool CEnginePerturbation::fromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    int *const ints[] = {&mountSerialNo, &ignitionFailure, &cato};
    double *const doubles[] = {&totalImpulseError, &propellantMassError, &thrustAlignmentError1,
                               &thrustAlignmentError2};
    // With only two parts, the other five members keep their values and the result is still true.
    const int count = qMin(parts.size(), 7);
    for (int i = 0; i < count; ++i) {
        // Parts 3 to 6 go to doubles[0] to doubles[3].
        const bool ok = i < 3 ? readInt(parts.at(i), *ints[i]) : readDouble(parts.at(i), *doubles[i - 3]);
        if (!ok)
            return false;
    }
    return true;
}

QString CEnginePerturbation::toText() const
{
    return QStringList{QString::number(mountSerialNo), QString::number(ignitionFailure), QString::number(cato),
                       number(totalImpulseError), number(propellantMassError), number(thrustAlignmentError1),
                       number(thrustAlignmentError2)}
        .join(QLatin1Char('|'));
}
