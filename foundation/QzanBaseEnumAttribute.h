#pragma once

#include "foundation/QzanBaseAttribute.h"
#include "foundation/QzanCoordinate.h"

#include <QString>

#include <cstdint>

// Base of the keyword attributes: one value code, either a keyword value of the concrete class or
// an override kind (inherit, a length, a number or a url reference).
class QzanBaseEnumAttribute : public QzanBaseAttribute
{
public:
    // Override kinds.
    enum : int32_t {
        Inherit = 0x10000000,
        LengthOverride = 0x20000000,
        NumberOverride = 0x30000000,
        UrlOverride = 0x40000000,
    };

    explicit QzanBaseEnumAttribute(int32_t value = 0) : m_value(value) {}

    // Copies value code, length, number and url into target (a new plain keyword attribute when
    // null); the target's flags stay. A target that is no keyword attribute gives null.
    QzanBaseAttribute *cloneInto(QzanBaseAttribute *target = nullptr) const override;

    // The concrete class accepts the code: one of its keyword values or an override kind it supports.
    virtual bool isValueSupported(int32_t value) const;
    // The code of a keyword of the concrete class (case-sensitive).
    virtual bool keywordToValue(const QString &text, int32_t &value) const;

    // The setters return 1033, 1032, 1034 or 1035 when the class does not support the value, and
    // then change nothing.
    virtual int32_t setLength(const QzanLength &length);
    virtual int32_t setEnumValue(int32_t value);
    // A number that is not finite gives 1021.
    virtual int32_t setNumber(double number);
    virtual int32_t setUrlCString(const char *url);
    // Takes "url(#id)" or a bare reference ("#id"); the bare reference is kept.
    virtual int32_t setUrl(const QString &url);
    // The bare reference ("#id").
    virtual QString url() const;

    // "inherit", the length, the number or "url(...)"; 1036 for a keyword value.
    virtual int32_t format(QString &text) const;
    // A keyword, else the first supported override kind of length, number and url.
    // Fails with 1032, 1020 (length) or 1021 (number); a failure changes nothing.
    virtual int32_t parse(const QString &text);
    virtual bool equalsEnum(const QzanBaseEnumAttribute &other) const;

    int32_t enumValue() const { return m_value; }
    const QzanLength &length() const { return m_length; }
    double number() const { return m_number; }

private:
    int32_t m_value;
    QzanLength m_length;
    double m_number = 0;
    QString m_url;
};
