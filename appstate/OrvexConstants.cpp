/*
 * Wraps an index of either sign around one of two fixed colour tables, so callers can count curves
 * without a range check.
 */
#include "appstate/OrvexConstants.h"

namespace PlotCurveColors {
namespace {

const QColor kBase[BaseCount] = {
    QColor(255, 0, 196), QColor(255, 0, 96), QColor(255, 128, 64), QColor(Qt::yellow),
    QColor(Qt::green),   QColor(Qt::cyan),   QColor(96, 96, 255),  QColor(160, 0, 255),
};

const Qt::GlobalColor kStandard[StandardCount] = {
    Qt::red,     Qt::green,       Qt::blue,     Qt::cyan,     Qt::magenta,     Qt::yellow,
    Qt::darkRed, Qt::darkGreen,   Qt::darkBlue, Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow,
};

} // namespace

QColor base(int index)
{
    // The second modulo brings negative indexes into range: -1 % 8 is -1, adding 8 gives 7, the
    // last colour.
    return kBase[((index % BaseCount) + BaseCount) % BaseCount];
}

QColor light(int index)
{
    return base(index).lighter(150);
}

QColor standard(int index)
{
    return QColor(kStandard[((index % StandardCount) + StandardCount) % StandardCount]);
}

} // namespace PlotCurveColors
