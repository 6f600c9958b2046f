#pragma once

#include <QString>

class COrvexDoc;

// Designs of many parts made from the shipped example "dual_deploy_high_power.rkt": its parts and
// simulation, then sections of twelve parts appended to its sustainer, each a sub-assembly holding a
// copy of the example's finned tube (a mass object, a parachute, its fins, its motor tube and two
// centering rings: one part in six is a ring) with an external pod holding a tube on it, and a nested
// sub-assembly holding a tube; plain tubes make up the rest of the count.
namespace largedesign {

// Builds the design of partCount parts into the document; false, with the reason, when it cannot.
bool build(COrvexDoc &document, int partCount, QString &errorText);
// Builds it and saves it to the path.
bool save(const QString &path, int partCount, QString &errorText);
// The parts of the document's three stage lists.
int partCount(const COrvexDoc &document);

} // namespace largedesign
