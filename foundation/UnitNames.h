#pragma once

#include <QByteArray>
#include <QString>

// User-visible unit names and the parsers that turn unit texts from files and forms into unit indices.
// Every name function writes the long or the short name of the index into text (empty for an index
// outside the list) and returns text.

// The form every unit- and keyword-name function shares, so that a binder can hold any of them.
using UnitNameFunction = QString &(*)(QString &text, int index, bool longName);

QString &lengthUnitName(QString &text, int index, bool longName);
QString &accelerationUnitName(QString &text, int index, bool longName);
QString &massUnitName(QString &text, int index, bool longName);
QString &velocityUnitName(QString &text, int index, bool longName);
QString &angleUnitName(QString &text, int index, bool longName);
QString &temperatureUnitName(QString &text, int index, bool longName);
QString &forceUnitName(QString &text, int index, bool longName);
QString &pressureUnitName(QString &text, int index, bool longName);
QString &densityUnitName(QString &text, int index, bool longName);
QString &linearDensityUnitName(QString &text, int index, bool longName);
QString &surfaceDensityUnitName(QString &text, int index, bool longName);
QString &svgLengthUnitName(QString &text, int index, bool longName); // SVG DOM length unit types 0..10
// The mass name, "-", the length name and "^2".
QString &momentOfInertiaUnitName(QString &text, int massIndex, int lengthIndex, bool longName);

// The index among the first count units whose short or long name equals text exactly, or -1 (also
// without a name function).
int unitIndexFromName(UnitNameFunction unitName, int count, const QString &text);

// Length unit 0..6 of a UTF-8 text (number, name, abbreviation or system word), or -1.
int parseLengthUnit(const QByteArray &text);
// Mass unit 0..3 of a UTF-8 text, or -1.
int parseMassUnit(const QByteArray &text);

// Kinds of density that parseDensityUnit tells apart.
namespace DensityKind {
enum : int { Bulk = 0, Surface = 1, Linear = 2, None = 24 };
}

// Finds the density kind and unit of an exact unit name; false (kind None, unit -1) when unknown.
bool parseDensityUnit(const QString &text, int &densityKind, int &unit);
