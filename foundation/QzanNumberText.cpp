#include "foundation/QzanNumberText.h"

#include <QLocale>

#include <clocale>
#include <cmath>

namespace {

bool isAsciiSpace(ushort c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(ushort c)
{
    return c >= '0' && c <= '9';
}

// The digits from i on; their count.
int skipDigits(const QChar *text, int size, int &i)
{
    const int start = i;
    while (i < size && isDigit(text[i].unicode()))
        ++i;
    return i - start;
}

// Whether the text is [blanks][sign](digits[.digits]|.digits)[(e|E)[sign]digits][blanks], the blanks
// and digits those of ASCII.
bool matchesGrammar(const QString &text)
{
    const QChar *c = text.constData();
    const int size = text.size();
    int i = 0;
    while (i < size && isAsciiSpace(c[i].unicode()))
        ++i;
    if (i < size && (c[i] == QLatin1Char('+') || c[i] == QLatin1Char('-')))
        ++i;
    int digits = skipDigits(c, size, i);
    if (i < size && c[i] == QLatin1Char('.')) {
        ++i;
        digits += skipDigits(c, size, i);
    }
    if (digits == 0)
        return false;
    if (i < size && (c[i] == QLatin1Char('e') || c[i] == QLatin1Char('E'))) {
        ++i;
        if (i < size && (c[i] == QLatin1Char('+') || c[i] == QLatin1Char('-')))
            ++i;
        if (skipDigits(c, size, i) == 0)
            return false;
    }
    while (i < size && isAsciiSpace(c[i].unicode()))
        ++i;
    return i == size;
}

} // namespace

bool parseNumberText(const QString &text, double &value)
{
    if (!matchesGrammar(text))
        return false;
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

QString formatNumberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

namespace {

// Exponents of the general form outside which the text takes an exponent, as 'g' does.
constexpr int kLowestPlainExponent = -5;
constexpr int kHighestPlainExponent = 16;
// Exponents beyond this are refused when scaling: the number is then 0 or not finite anyway, and the
// scaled exponent stays far inside its type.
constexpr qint64 kLargestExponent = 100000;

// The number d.ddd x 10^exponent of the digits "dddd" in the general form.
QString generalText(const QString &digits, int exponent)
{
    const int count = digits.size();
    if (exponent < kLowestPlainExponent || exponent > kHighestPlainExponent) {
        const QString mantissa = count > 1 ? digits.left(1) + QLatin1Char('.') + digits.mid(1) : digits;
        return QStringLiteral("%1e%2%3")
            .arg(mantissa, exponent < 0 ? QStringLiteral("-") : QStringLiteral("+"))
            .arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    }
    if (exponent >= count - 1)
        return digits + QString(exponent - (count - 1), QLatin1Char('0'));
    if (exponent >= 0)
        return digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    return QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
}

} // namespace

QString formatScaledNumberText(double value, int powerOfTen)
{
    if (!std::isfinite(value) || value == 0)
        return formatNumberText(value);
    // "-d.ddde+xx": the shortest digits of the value and the power of ten of the first.
    const QString scientific = QString::number(std::abs(value), 'e', QLocale::FloatingPointShortest);
    const int e = scientific.indexOf(QLatin1Char('e'));
    const QString digits = scientific.left(e).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt() + powerOfTen;
    return (value < 0 ? QStringLiteral("-") : QString()) + generalText(digits, exponent);
}

bool parseScaledNumberText(const QString &text, int powerOfTen, double &value)
{
    double unscaled = 0;
    if (!parseNumberText(text, unscaled))
        return false;
    const QString trimmed = text.trimmed();
    const int e = trimmed.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    bool ok = e < 0;
    const qint64 exponent = ok ? 0 : trimmed.mid(e + 1).toLongLong(&ok);
    if (!ok || std::abs(exponent) > kLargestExponent)
        return false;
    const QString shifted = QStringLiteral("%1e%2").arg(e < 0 ? trimmed : trimmed.left(e)).arg(exponent + powerOfTen);
    const double number = QLocale::c().toDouble(shifted, &ok);
    if (!ok || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

void useCNumbersInTheCLibrary()
{
    std::setlocale(LC_NUMERIC, "C");
}
