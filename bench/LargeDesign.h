#pragma once

#include <QString>

class COrvexDoc;

// Designs of many parts made from the shipped example "dual_deploy_high_power.rkt": its parts and
// simulation, then sections of twelve parts appended to its sustainer, each a sub-assembly holding a
// copy of the example's finned tube (a mass object, a parachute, its fins, its motor tube and two
// centering rings: one part in six is a ring) with an external pod holding a tube on it, and a nested
// sub-assembly holding a tube; plain tubes make up the rest of the count.
namespace largedesign {

// How the design shows in the component tree.
enum class Tree { Collapsed, Expanded };

// Builds the design of partCount parts into the document; false, with the reason, when it cannot.
// Expanded: every node of the component tree shows its parts, as for a user who looks at all of them.
bool build(COrvexDoc &document, int partCount, QString &errorText, Tree tree = Tree::Collapsed);
// Builds it and saves it to the path.
bool save(const QString &path, int partCount, QString &errorText, Tree tree = Tree::Collapsed);
// The file of the design, written once into a temporary folder for the whole run; empty, with the
// reason, when it cannot be made.
QString file(int partCount, QString &errorText, Tree tree = Tree::Collapsed);
// The parts of the document's three stage lists.
int partCount(const COrvexDoc &document);

} // namespace largedesign
