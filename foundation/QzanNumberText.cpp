#include "foundation/QzanNumberText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

bool parseNumberText(const QString &text, double &value)
{
    static const QRegularExpression grammar(
        QStringLiteral("^\\s*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*$"));
    if (!grammar.match(text).hasMatch())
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
