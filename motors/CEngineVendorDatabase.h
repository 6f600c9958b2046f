#pragma once

#include "motors/COXDatabase.h"

#include <QHash>

// The motor manufacturers ("EngineVendors.dat"): field 0 a manufacturer's code, field 1 the names
// it appears under in motor files, separated by commas (several only in a tab-separated file).
class CEngineVendorDatabase : public COXDatabase
{
public:
    CEngineVendorDatabase();
    ~CEngineVendorDatabase() override;

    // A manufacturer name as names are compared: without blanks, in lower case.
    static QString normalizedName(const QString &name);

    // Maps every code and name, without blanks and in lower case, to its record.
    virtual bool buildVendorMap();
    // Whether two manufacturer names mean the same maker. Names are compared without blanks and
    // ignoring case; equal names and the second name "all" always match. Otherwise, unless exact,
    // the names match when the vendor file lists both for one manufacturer (never without a file name).
    virtual bool vendorsMatch(const QString &first, const QString &second, bool exact);

    // Record n (1 to the record count minus 1): the manufacturer's name (the first of its names, or
    // its code when it lists none) and its codes. False, both empty, for the header or beyond.
    virtual bool vendorRecord(int n, QString &name, QStringList &codes);

    // Also forgets the map, so that another vendor file is read afresh.
    void reset() override;

private:
    QHash<QString, int> m_vendorMap;
};
