#pragma once

#include <QString>

#include <cstddef>

// One record database of the settings section "Databases": its setting key, the default name of its
// file in the data folder, its kind and, for the catalogues the merge of delivered files takes, the
// name its report gives it.
struct DatabaseCatalogue
{
    enum Kind : int { Material, Part, Graph, Other };

    const char *settingKey;
    const char *fileName;
    Kind kind;
    const char *title; // untranslated, context "QObject"; null for a database that is not merged
};

namespace DatabaseCatalogues {

// Every database of the section: the materials, the parts catalogues and the graphs in the order
// they are merged, then the others; count gets their number.
const DatabaseCatalogue *all(std::size_t &count);
// The database of the setting key; null for none.
const DatabaseCatalogue *find(const QString &settingKey);
// The number of leading fields records of the kind are matched by, as
// COXDatabase::findMatchingRecord counts them: a material's name; a part's or graph's first fields
// but the description.
int matchKeyCount(DatabaseCatalogue::Kind kind);

} // namespace DatabaseCatalogues
