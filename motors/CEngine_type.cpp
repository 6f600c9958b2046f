/*
 * Translates a motor type between number and keyword, with one table serving both directions. A
 * new type needs a row there and a place within the range that isValueSupported accepts.
 */
#include "motors/CEngine_type.h"

#include "foundation/QzanErrors.h"

namespace {

struct TypeKeyword
{
    const char *text;
    int32_t value;
};

const TypeKeyword kKeywords[] = {
    {"unspecified", CEngine_type::Unspecified},
    {"single-use", CEngine_type::SingleUse},
    {"reloadable", CEngine_type::Reloadable},
    {"hybrid", CEngine_type::Hybrid},
};

} // namespace

CEngine_type::CEngine_type(int32_t value) : QzanBaseEnumAttribute(value)
{
}

bool CEngine_type::isValueSupported(int32_t value) const
{
    // Relies on Unspecified being the lowest value and Hybrid the highest.
    return value >= Unspecified && value <= Hybrid;
}

bool CEngine_type::keywordToValue(const QString &text, int32_t &value) const
{
    for (const TypeKeyword &keyword : kKeywords) {
        // The match is exact, case included; without one, value is left unchanged.
        if (text == QLatin1String(keyword.text)) {
            value = keyword.value;
            return true;
        }
    }
    return false;
}

int32_t CEngine_type::format(QString &text) const
{
    // The base class goes first; the table is searched only when it reports EnumNoFormat.
    const int32_t result = QzanBaseEnumAttribute::format(text);
    if (result != QzanResult::EnumNoFormat)
        return result;
    for (const TypeKeyword &keyword : kKeywords) {
        if (keyword.value == enumValue()) {
            text = QLatin1String(keyword.text);
            return QzanResult::Ok;
        }
    }
    return QzanResult::EnumNoFormat;
}
