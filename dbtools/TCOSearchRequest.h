#pragma once

#include "dbtools/TCORecord.h"

#include <QString>

class QzanElementSpecTable;

// The criteria of one search of the online motor database ("search-request"). Texts are sent as the
// caller set them; the diameter is stored in millimetres. A new or reset request asks for at most
// "50" results.
class TCOSearchRequest : public TCORecordOf<TCOSearchRequest>
{
public:
    enum Element : int {
        Manufacturer,
        Designation,
        BrandName,
        CommonName,
        ImpulseClass,
        Diameter,
        Type,
        CertOrg,
        HasDataFiles,
        InfoUpdatedSince,
        DataUpdatedSince,
        MaxResults,
        Availability,
        ElementCount
    };

    static const char *const kXmlName; // "search-request"
    static const QzanElementSpecTable &specTable();

    TCOSearchRequest();
    virtual ~TCOSearchRequest();

    // The request body: the start tag, each criterion that has a value (a text that is not empty, a
    // diameter that is not 0) in table order, the end tag.
    virtual int32_t writeCompact(QzanXmlFile &file) const;
    virtual int32_t writeCompactB(QzanXmlStream &stream) const;

    virtual void reset();
    virtual TCOSearchRequest *clone(TCOSearchRequest *target = nullptr) const;
    virtual bool equals(const TCOSearchRequest &other) const;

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
    double diameter(int lengthUnit) const;
    void setDiameter(double value, int lengthUnit);
    QString type() const { return m_texts[Type]; }
    void setType(const QString &text) { m_texts[Type] = text; }
    QString certOrg() const { return m_texts[CertOrg]; }
    void setCertOrg(const QString &text) { m_texts[CertOrg] = text; }
    QString hasDataFiles() const { return m_texts[HasDataFiles]; }
    void setHasDataFiles(const QString &text) { m_texts[HasDataFiles] = text; }
    QString infoUpdatedSince() const { return m_texts[InfoUpdatedSince]; }
    void setInfoUpdatedSince(const QString &text) { m_texts[InfoUpdatedSince] = text; }
    QString dataUpdatedSince() const { return m_texts[DataUpdatedSince]; }
    void setDataUpdatedSince(const QString &text) { m_texts[DataUpdatedSince] = text; }
    QString maxResults() const { return m_texts[MaxResults]; }
    void setMaxResults(const QString &text) { m_texts[MaxResults] = text; }
    QString availability() const { return m_texts[Availability]; }
    void setAvailability(const QString &text) { m_texts[Availability] = text; }

    // The bound members of the criteria form.
    QString *textAddress(Element element) { return &m_texts[element]; }
    double *diameterAddress() { return &m_diameterMm; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;
    template <typename Writer>
    int32_t writeCompactTo(Writer &writer) const;

    QString m_texts[ElementCount]; // the diameter's entry is unused
    double m_diameterMm = 0;
};
