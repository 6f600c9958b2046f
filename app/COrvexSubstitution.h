#pragma once

#include "foundation/QzanElementTableOf.h"

#include <QString>

#include <cstdint>

class CRocket;
class CRocketPart;
class CSimulation;
class QScriptContext;

// One stored value of the design as display text: the element named item of the rocket, the current
// part or the current simulation (source), converted to the user's display unit and formatted with
// a number format and precision; the output holds the value text, the units text, or both. A failed
// lookup gives "<source>.<item> Not found". The script API builds one for each value call.
class COrvexSubstitution : public QzanElementTableOf<COrvexSubstitution>
{
public:
    static const char *const kXmlName; // "COrvexSubstitution"
    static const QzanElementSpecTable &specTable();

    // The process-wide format defaults every new substitution takes; they hold until the program
    // exits (at start "f", 3 and every flag true).
    struct FormatDefaults
    {
        QString format;
        int32_t precision;
        bool convertUnits;
        bool returnValue;
        bool returnUnits;
    };
    static FormatDefaults &formatDefaults();

    // No objects, empty texts, the format defaults.
    COrvexSubstitution();
    ~COrvexSubstitution() override;

    // Source and item empty, format "g", precision 2, every flag true.
    virtual void resetToDefaults();
    // Copies the seven elements (not the objects or the output texts) into target, or into a new
    // substitution that the caller owns.
    virtual COrvexSubstitution *clone(COrvexSubstitution *target = nullptr) const;
    virtual bool isEqual(const COrvexSubstitution &other) const;

    QString source() const { return m_source; }
    void setSource(const QString &source) { m_source = source; }
    QString item() const { return m_item; }
    void setItem(const QString &item) { m_item = item; }
    QString format() const { return m_format; }
    void setFormat(const QString &format) { m_format = format; }
    int32_t precision() const { return m_precision; }
    void setPrecision(int32_t precision) { m_precision = precision; }
    bool convertUnits() const { return m_convertUnits; }
    void setConvertUnits(bool on) { m_convertUnits = on; }
    bool returnValue() const { return m_returnValue; }
    void setReturnValue(bool on) { m_returnValue = on; }
    bool returnUnits() const { return m_returnUnits; }
    void setReturnUnits(bool on) { m_returnUnits = on; }

    // The objects of the sources "rocket", "part" and "simulation"; not owned.
    void setObjects(CRocket *rocket, CRocketPart *part, CSimulation *simulation);

    // The value and units texts of the last resolution.
    QString valueText() const { return m_valueText; }
    QString unitsText() const { return m_unitsText; }

    // One argument: a text of named pairs; more: source, item, format, precision, convertUnits,
    // returnValue, returnUnits by position, each taken only when of its script type. False without
    // arguments.
    bool parseScriptArguments(QScriptContext *context);
    // Pairs name="value" separated by white space; false when a name is no element.
    bool parseNamedArguments(const QString &text);
    // Looks the item up and writes the output; false, with the not-found text, when it is missing.
    bool resolve(QString &output);
    // Formats one element's stored text by its value type and builds the output.
    void formatValueText(const QString &elementText, int valueType, QString &output);
    // The number in the format's first character (e, E, f, g, G; anything else fixed) and precision.
    void formatNumber(double value, QString &output) const;

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    CRocket *m_rocket = nullptr;
    CRocketPart *m_part = nullptr;
    CSimulation *m_simulation = nullptr;
    QString m_valueText;
    QString m_unitsText;
    QString m_source;
    QString m_item;
    QString m_format;
    int32_t m_precision = 0;
    bool m_convertUnits = true;
    bool m_returnValue = true;
    bool m_returnUnits = true;
};
