#pragma once

#include <QString>

#include <vector>

class CRocketPart;

// One tube size of a design: the parts of that size, the size itself and the replacement tube the
// user chose for it with the scale factor it would give. Lengths in mm.
class CScaleByBodyData
{
public:
    // A group holding the part, with the part's size: catalogue id and diameters of a body tube,
    // diameters of a tube fin set or ring tail, 0 for anything else.
    explicit CScaleByBodyData(CRocketPart *part);
    virtual ~CScaleByBodyData();

    // The manufacturer is set and is no custom part.
    bool hasCatalogueId() const;
    // Same catalogue id when both have one, else the same ID and OD within 0.01 mm.
    bool sameSize(const CScaleByBodyData &other) const;
    // Takes the replacement tube; the scale is its OD over this size's OD, 0 without an OD.
    void setReplacement(const QString &mfg, const QString &partNo, double idMm, double odMm);

    std::vector<CRocketPart *> parts;
    QString mfg;
    QString partNo;
    double id = 0;
    double od = 0;
    QString newMfg;
    QString newPartNo;
    double newId = 0;
    double newOd = 0;
    double scale = 0;
};
