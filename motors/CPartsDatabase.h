#pragma once

#include "motors/COXDatabase.h"
#include "motors/PartRecordLayouts.h"

// A catalogue of ready-made components of one kind: one part a record, keyed by manufacturer and
// part number and kept sorted by them. Fields from 3 on belong to the component kind.
class CPartsDatabase : public COXDatabase
{
    Q_DECLARE_TR_FUNCTIONS(CPartsDatabase)

public:
    enum Field : int {
        ManufacturerField = PartRecord::Manufacturer,
        PartNumberField = PartRecord::PartNumber,
        DescriptionField = PartRecord::Description,
    };

    CPartsDatabase();
    explicit CPartsDatabase(const QString &fileName);
    ~CPartsDatabase() override;

    // Part number, a blank and description of the current record.
    virtual QString partDescription() const;
    // Writes the write fields into the sorted place of their manufacturer and part number; an
    // existing part is replaced once the user confirms. The place is found and written in one version
    // of the file (COXDatabase::writeLocatedRecord).
    virtual bool savePart();
    virtual bool confirmReplace();
    // Restarts the scan at record 1 over the records of manufacturer (all when empty).
    virtual int beginScan(const QString &manufacturer = QString());
    virtual int nextMatch();
    // Makes the manufacturer's record with that part number (ignoring case) current.
    virtual bool findPart(const QString &manufacturer, const QString &partNumber);

    // Refuses a record whose manufacturer, part number and description another record holds.
    bool WriteRecord(int n, bool replace) override;

    // The record of the write fields' manufacturer and part number (exact), or -1.
    int findExistingPart();
    // Where the write fields' part belongs; exists tells whether that record is the part itself.
    // -1 when the file cannot be read.
    int findInsertPosition(bool &exists);

private:
    QString m_manufacturerFilter;
    int m_nextScanRecord = 1;
};
