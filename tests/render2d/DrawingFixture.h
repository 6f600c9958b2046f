#pragma once

#include "model/CBodyTube.h"
#include "model/CRocket.h"

#include <QList>
#include <QString>
#include <QVector>

class CFinSet;
class CNoseCone;
class QzanPath;
class QzanSvgBase;

// Parts, designs and document inspection for the drawing tests. Lengths in mm.
namespace drawingtest {

CBodyTube *tube(double odMm, double idMm, double lenMm, const QString &name = QString());
// A nose cone of NoseShape shape, without shoulder or base extension.
CNoseCone *nose(int shape, double lenMm, double baseDiaMm, const QString &name = QString());
// Square-edged trapezoidal fins placed xbMm behind the front of their parent.
CFinSet *trapezoidFins(int count, double rootMm, double tipMm, double spanMm, double sweepMm, double thicknessMm,
                       double xbMm);
// A loadout whose motor record has the code, diameter and length; overhang in mm.
CEngineSet loadout(const QString &code, double diameterMm, double lengthMm, double overhangMm);
// The rocket owns its parts, numbers them, knows their stations and has recalculated them and itself.
void settle(CRocket &rocket);

// One command of path data: its letter and numbers (drawing units).
struct PathCommand
{
    QChar letter;
    QVector<double> numbers;
};
// Every repetition of every run as one command.
QList<PathCommand> commands(const QzanPath &path);
QString describe(const QList<PathCommand> &list);
// Compares two command lists, numbers within tolerance; the first difference in message.
bool sameCommands(const QList<PathCommand> &actual, const QList<PathCommand> &expected, double tolerance,
                  QString &message);

// The first element of the subtree with the id, depth first; null when none has it.
QzanSvgBase *findById(QzanSvgBase *root, const QString &id);
// The group of the part: the element whose id is the part's name, blanks as "_", then "_" and its
// serial number.
QzanSvgBase *partGroup(QzanSvgBase *root, const CRocketPart &part);
// The ids of the subtree's elements that have one (the default id left out), depth first.
QStringList idsOf(const QzanSvgBase *root);
// The children of an element in order.
QList<QzanSvgBase *> childElements(QzanSvgBase *element);

} // namespace drawingtest
