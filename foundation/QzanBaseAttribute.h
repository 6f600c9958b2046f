#pragma once

// 0 when a and b differ by at most 0.0001, else -1 when a < b and 1 when a > b.
int compareDoubles(double a, double b);

// Base of the typed attribute values: knows whether a value was ever set.
class QzanBaseAttribute
{
public:
    explicit QzanBaseAttribute(bool defaultFlag = false) : m_defaultFlag(defaultFlag) {}
    virtual ~QzanBaseAttribute() = default;

    QzanBaseAttribute(const QzanBaseAttribute &) = default;
    QzanBaseAttribute &operator=(const QzanBaseAttribute &) = default;

    // Copies the two flags into target (a new base attribute when null) and returns it.
    virtual QzanBaseAttribute *cloneInto(QzanBaseAttribute *target = nullptr) const;
    // Both flags equal.
    virtual bool equals(const QzanBaseAttribute &other) const;

    // A value was set, or the attribute counts as always having its default.
    bool hasValue() const { return m_valueSet || m_defaultFlag; }
    bool isValueSet() const { return m_valueSet; }
    bool defaultFlag() const { return m_defaultFlag; }
    void setValueSet(bool flag) { m_valueSet = flag; }
    void setDefaultFlag(bool flag) { m_defaultFlag = flag; }

private:
    bool m_valueSet = false;
    bool m_defaultFlag;
};
