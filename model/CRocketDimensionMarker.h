#pragma once

#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanElementText.h"
#include "foundation/QzanKeywordAttributes.h"
#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "foundation/UnitConversion.h"
#include "model/StoredUnits.h"

#include <QList>
#include <QString>

#include <cstdint>

class QzanElementSpecTable;

// One dimension annotation of a rocket drawing: a dimension line between two reference points,
// each of which may be tied to a part by its serial number, with its texts, text position and
// angle. Stored as the attributes of one "DimensionMarker" element; lengths in mm, the angle in rad.
class CRocketDimensionMarker : public QzanElementTableOf<CRocketDimensionMarker>
{
public:
    static const char *const kXmlName; // "DimensionMarker"
    static const QzanElementSpecTable &specTable();

    CRocketDimensionMarker();
    ~CRocketDimensionMarker() override;
    CRocketDimensionMarker(const CRocketDimensionMarker &) = default;
    CRocketDimensionMarker &operator=(const CRocketDimensionMarker &) = default;

    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    void *elementAddress(int index) override;

    // Type without a value, the numbers 0 and the texts empty.
    virtual void resetToDefaults();
    // Copies every element into the target, or into a new marker; returns the target.
    virtual CRocketDimensionMarker *clone(CRocketDimensionMarker *target = nullptr) const;
    // Type by the keyword comparison, integers and texts exactly, doubles within 0.000001.
    virtual bool isEqual(const CRocketDimensionMarker &other) const;

    // The kind of line: 0 "horz", 1 "vert", 2 "align", 3 "stoff", 4 "stdis".
    int32_t type() const { return m_type.enumValue(); }
    // From a keyword; a text that is no keyword changes nothing and gives 1032.
    int32_t setType(const char *keyword) { return m_type.parse(QString::fromLocal8Bit(keyword)); }
    // Values other than 0 to 4 change nothing and give 1032.
    int32_t setType(int32_t value) { return m_type.setEnumValue(value); }
    void setType(const QzanDimensionType &type) { m_type = type; }
    const QzanDimensionType &dimensionType() const { return m_type; }

    int32_t serialNoRef1() const { return m_serialNoRef1; }
    void setSerialNoRef1(int32_t serialNo) { m_serialNoRef1 = serialNo; }
    int32_t ref1Index() const { return m_ref1Index; }
    void setRef1Index(int32_t index) { m_ref1Index = index; }
    int32_t serialNoRef2() const { return m_serialNoRef2; }
    void setSerialNoRef2(int32_t serialNo) { m_serialNoRef2 = serialNo; }
    int32_t ref2Index() const { return m_ref2Index; }
    void setRef2Index(int32_t index) { m_ref2Index = index; }

    QString marker1() const { return m_marker1; }
    void setMarker1(const char *text) { m_marker1 = QString::fromLocal8Bit(text); }
    void setMarker1(const QString &text) { m_marker1 = text; }
    QString marker2() const { return m_marker2; }
    void setMarker2(const char *text) { m_marker2 = QString::fromLocal8Bit(text); }
    void setMarker2(const QString &text) { m_marker2 = text; }

    double x1(int unit = LengthUnit::Millimeter) const { return fromMm(m_x1, unit); }
    void setX1(double value, int unit = LengthUnit::Millimeter) { m_x1 = toMm(value, unit); }
    double y1(int unit = LengthUnit::Millimeter) const { return fromMm(m_y1, unit); }
    void setY1(double value, int unit = LengthUnit::Millimeter) { m_y1 = toMm(value, unit); }
    double x2(int unit = LengthUnit::Millimeter) const { return fromMm(m_x2, unit); }
    void setX2(double value, int unit = LengthUnit::Millimeter) { m_x2 = toMm(value, unit); }
    double y2(int unit = LengthUnit::Millimeter) const { return fromMm(m_y2, unit); }
    void setY2(double value, int unit = LengthUnit::Millimeter) { m_y2 = toMm(value, unit); }
    double xtext(int unit = LengthUnit::Millimeter) const { return fromMm(m_xtext, unit); }
    void setXtext(double value, int unit = LengthUnit::Millimeter) { m_xtext = toMm(value, unit); }
    double ytext(int unit = LengthUnit::Millimeter) const { return fromMm(m_ytext, unit); }
    void setYtext(double value, int unit = LengthUnit::Millimeter) { m_ytext = toMm(value, unit); }
    double angle(int unit = AngleUnit::Radian) const { return fromRad(m_angle, unit); }
    void setAngle(double value, int unit = AngleUnit::Radian) { m_angle = toRad(value, unit); }

    QString text() const { return m_text; }
    void setText(const char *text) { m_text = QString::fromLocal8Bit(text); }
    void setText(const QString &text) { m_text = text; }

private:
    friend ElementTable;
    // The member behind an element of a shared text form; monostate for Type.
    QzanElementMember ownMember(int index) const;

    QzanDimensionType m_type;
    int32_t m_serialNoRef1 = 0;
    int32_t m_ref1Index = 0;
    int32_t m_serialNoRef2 = 0;
    int32_t m_ref2Index = 0;
    QString m_marker1;
    QString m_marker2;
    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
    double m_xtext = 0;
    double m_ytext = 0;
    double m_angle = 0;
    QString m_text;
};

// The markers of one drawing view, owned by the rocket.
using CRocketDimensionMarkerList = QList<CRocketDimensionMarker *>;

// Reads the attributes of one "DimensionMarker" element into an existing marker; child elements
// are skipped.
class CRocketDimensionMarker_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CRocketDimensionMarker_ParseState(const QString &elementName, CRocketDimensionMarker *marker,
                                      QzanXml_ParseManager_Base *manager);
};
