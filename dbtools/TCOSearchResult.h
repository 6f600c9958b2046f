/*
 * Declares the record for one found motor, in which the Element enum is the common index of the
 * element table, the text array and ownMember. Text accessors go straight to the array, while
 * diameter and thrust accessors take a unit and convert.
 */
#pragma once

#include "dbtools/TCORecord.h"

#include <QString>

class QzanElementSpecTable;

// One motor found by a search of the online motor database ("result"): its id, names and summary
// values. The diameter is stored in millimetres, the thrusts in newtons.
class TCOSearchResult : public TCORecordOf<TCOSearchResult>
{
public:
    // The values index the table rows and m_texts, so a new element needs its table row at the
    // same position. ElementCount must stay last, as it gives the array size and the upper bound
    // of valid indexes.
    enum Element : int {
        MotorId,
        Manufacturer,
        Designation,
        BrandName,
        CommonName,
        ImpulseClass,
        Diameter,
        Type,
        CertOrg,
        AvgThrust,
        MaxThrust,
        TotalImpulse,
        BurnTime,
        DataFiles,
        InfoUrl,
        ElementCount
    };

    static const char *const kXmlName; // "result"
    static const QzanElementSpecTable &specTable();

    TCOSearchResult();
    virtual ~TCOSearchResult();

    // Returns the texts to empty and the numbers to 0, the state of a new result.
    virtual void reset();
    // Fills the given target, or a new result that the caller then owns.
    virtual TCOSearchResult *clone(TCOSearchResult *target = nullptr) const;
    virtual bool equals(const TCOSearchResult &other) const;

    int32_t motorId() const { return m_motorId; }
    void setMotorId(int32_t id) { m_motorId = id; }
    QString manufacturer() const { return m_texts[Manufacturer]; }
    void setManufacturer(const QString &text) { m_texts[Manufacturer] = text; }
    QString designation() const { return m_texts[Designation]; }
    void setDesignation(const QString &text) { m_texts[Designation] = text; }
    QString brandName() const { return m_texts[BrandName]; }
    void setBrandName(const QString &text) { m_texts[BrandName] = text; }
    QString commonName() const { return m_texts[CommonName]; }
    void setCommonName(const QString &text) { m_texts[CommonName] = text; }
    QString impulseClass() const { return m_texts[ImpulseClass]; }
    void setImpulseClass(const QString &text) { m_texts[ImpulseClass] = text; }
    // The unit is that of the returned value, not of the stored one.
    double diameter(int lengthUnit) const;
    void setDiameter(double value, int lengthUnit);
    QString type() const { return m_texts[Type]; }
    void setType(const QString &text) { m_texts[Type] = text; }
    QString certOrg() const { return m_texts[CertOrg]; }
    void setCertOrg(const QString &text) { m_texts[CertOrg] = text; }
    double avgThrust(int forceUnit) const;
    void setAvgThrust(double value, int forceUnit);
    double maxThrust(int forceUnit) const;
    void setMaxThrust(double value, int forceUnit);
    // No unit argument here or for the burn time: these are held and returned in newton-seconds
    // and seconds.
    double totalImpulse() const { return m_totalImpulseNs; }
    void setTotalImpulse(double newtonSeconds) { m_totalImpulseNs = newtonSeconds; }
    double burnTime() const { return m_burnTimeS; }
    void setBurnTime(double seconds) { m_burnTimeS = seconds; }
    int32_t dataFiles() const { return m_dataFiles; }
    void setDataFiles(int32_t count) { m_dataFiles = count; }
    QString infoUrl() const { return m_texts[InfoUrl]; }
    void setInfoUrl(const QString &text) { m_texts[InfoUrl] = text; }

    // The manufacturer, "_" and the designation, unchanged.
    void fileBaseName(QString &name) const;

private:
    // ownMember is private, and this lets the element table code reach it.
    friend ElementTable;
    // The address of an element's value, or an empty member for an index out of range. It points
    // into this object, so it is valid only as long as the result lives.
    QzanElementMember ownMember(int index) const;

    // Sized for all elements so that an Element value is the index without any mapping, at the
    // price of seven idle strings.
    QString m_texts[ElementCount]; // the entries of the numbers are unused
    int32_t m_motorId = 0;
    double m_diameterMm = 0;
    double m_avgThrustN = 0;
    double m_maxThrustN = 0;
    double m_totalImpulseNs = 0;
    double m_burnTimeS = 0;
    int32_t m_dataFiles = 0;
};
