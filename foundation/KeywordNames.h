#pragma once

#include "foundation/UnitNames.h"

#include <QString>

// Names of the component keywords and the parsers that read them back from files and databases.
// The name functions share the UnitNameFunction form; noseShapeName has one name and ignores longName.
// Each parser accepts the index as a number, the translated long name exactly, or one of its
// lower-case words (compared with the lower-cased text), and falls back to its default otherwise.

namespace FinShape {
enum : int { Trapezoid = 0, Elliptical = 1, Custom = 2 };
}
namespace FinEdge {
enum : int { Square = 0, Rounded = 1, Airfoil = 2, Unspecified = 3 };
}
namespace MassObjectType {
enum : int { General = 0, ShockCord = 1 };
}
namespace SolidHollow {
enum : int { Solid = 0, Hollow = 1 };
}
namespace MeasureType {
enum : int { Angle = 0, Distance = 1 };
}

QString &noseShapeName(QString &text, int index, bool longName); // shapes of NoseShapeProfiles.h
QString &finShapeName(QString &text, int index, bool longName);
QString &finEdgeName(QString &text, int index, bool longName);
QString &massObjectTypeName(QString &text, int index, bool longName);
QString &solidHollowName(QString &text, int index, bool longName);
QString &measureTypeName(QString &text, int index, bool longName);

int parseNoseShape(const QString &text);      // default Conical
int parseFinShape(const QString &text);       // default Trapezoid
int parseFinEdge(const QString &text);        // default Unspecified
int parseMassObjectType(const QString &text); // default General
int parseSolidHollow(const QString &text);    // default Solid
int parseMeasureType(const QString &text);    // default Distance
