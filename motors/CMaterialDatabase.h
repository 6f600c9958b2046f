#pragma once

#include "motors/COXDatabase.h"

// The materials file: one material a record, with its density, the part kinds it suits and an
// optional fixed dimension. Densities are handed out in kg/m3 (bulk), g/cm2 (surface) or g/mm (linear).
class CMaterialDatabase : public COXDatabase
{
    Q_DECLARE_TR_FUNCTIONS(CMaterialDatabase)

public:
    // Fields of a material record.
    enum Field : int {
        NameField = 0,
        DensityUnitsField = 1,
        DensityField = 2,
        RocketryUseField = 6,
        // Flags of the part kinds the material suits.
        BodyTubeField = 7,
        FinSetField = 8,
        LaunchLugField = 9,
        ShockCordField = 10,
        NoseConeField = 11,
        ParachuteField = 12,
        StreamerField = 13,
        TransitionField = 14,
        RingField = 15,
        BulkheadField = 16,
        EngineBlockField = 17,
        SleeveField = 18,
        TubeCouplerField = 19,
        FixedDimensionField = 27,
        FixedDimensionUnitsField = 28,
        FixedDimensionValueField = 29,
    };

    // Kinds of fixed dimension of field 27.
    enum FixedDimension : int { NoFixedDimension = 0, Thickness = 1, Diameter = 2 };

    CMaterialDatabase();
    ~CMaterialDatabase() override;

    // Write field 1 = "kg/m3", "g/cm2" or "g/mm" for density kinds 0, 1, 2; empty for any other.
    virtual void setDensityKindUnits(int kind);
    // The flag field a scan requires; -1 for none.
    virtual void setFilterField(int field);
    // The current record's density kind and its value in the stored unit of that kind.
    virtual bool density(int &kind, double &value);
    // The density of the material named name, ignoring case.
    virtual bool densityOf(const QString &name, int &kind, double &value);
    // Kind of the current record's density unit; 0 without the field, 24 (reported) for an unknown unit.
    virtual int densityKind();
    virtual int filterField() const;
    // For a thickness or diameter material: the value in lengthUnit.
    virtual bool fixedDimension(int &kind, double &value, int lengthUnit);
    virtual int fixedDimensionKind() const;
    // Writes the write fields as a record kept in name order; a name equal ignoring case is replaced.
    virtual bool insertSorted();
    virtual bool passesFilter() const;
    // Restarts the scan at record 1 and returns the first match, or -1.
    virtual int beginScan(int filterField, bool linearOnly);
    virtual int nextMatch();

    // Refuses a record whose name another record holds exactly.
    bool WriteRecord(int n, bool replace) override;

    // Scans list only materials flagged for rocketry use; on after construction.
    void setRocketryOnly(bool rocketryOnly) { m_rocketryOnly = rocketryOnly; }
    bool rocketryOnly() const { return m_rocketryOnly; }

private:
    // Where the write fields' material goes in name order: the record of the same name ignoring case
    // (replace set) or the first whose name sorts after it; -1 when the file cannot be read.
    int sortedPosition(bool &replace);

    int m_filterField = -1;
    bool m_linearOnly = false;
    int m_nextScanRecord = 1;
    bool m_rocketryOnly = true;
};
