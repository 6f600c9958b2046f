/*
 * Holds a font description as separate attributes and converts it to and from a QFont and a
 * comma-separated text. The text has seven fields in fixed order: family, size, size adjustment,
 * stretch, style, variant and weight, with "-" for a field without a value. Size adjustment,
 * stretch and variant exist only in the text and in comparisons; the QFont conversions pass over
 * them. Weights go through small tables, since several keywords share one platform weight.
 */
#include "foundation/QzanFontSpec.h"

#include "foundation/QzanErrors.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

#include <climits>
#include <cstddef>

namespace {

// Font-weight keyword values.
enum WeightKeyword { Normal = 0, Bold = 1, Bolder = 2, Lighter = 3, W100 = 4, W200, W300, W400, W500, W600, W700, W800, W900 };

// In the two step tables both numbers are platform weights, and the first member holds the weight
// to step from.
struct WeightPair
{
    int keyword;
    int platform;
};

// Platform weights that fromQFont recognises.
const WeightPair kWeightsFromPlatform[] = {
    {W100, 25}, {Normal, 50}, {W500, 63}, {Bold, 75}, {W900, 87},
};

// Platform weight of each absolute weight keyword.
const WeightPair kWeightsToPlatform[] = {
    {Normal, 50}, {W300, 50}, {W400, 50}, {Bold, 75}, {W700, 75}, {W800, 75},
    {W100, 25},   {W200, 25}, {W500, 63}, {W600, 63}, {W900, 87},
};

// Steps of "bolder" and "lighter" on the platform scale: {from, to}.
const WeightPair kBolderSteps[] = {{25, 50}, {50, 63}, {63, 75}, {75, 87}};
const WeightPair kLighterSteps[] = {{50, 25}, {63, 50}, {75, 63}, {87, 75}};

template <std::size_t N>
const WeightPair *findByKeyword(const WeightPair (&pairs)[N], int keyword)
{
    for (const WeightPair &pair : pairs)
        if (pair.keyword == keyword)
            return &pair;
    return nullptr;
}

template <std::size_t N>
const WeightPair *findByPlatform(const WeightPair (&pairs)[N], int platform)
{
    for (const WeightPair &pair : pairs)
        if (pair.platform == platform)
            return &pair;
    return nullptr;
}

// A weight that is not in the table stays as it is: 87 cannot get bolder, and 57 moves neither
// way.
int steppedWeight(const WeightPair (&steps)[4], int weight)
{
    for (const WeightPair &step : steps)
        if (step.keyword == weight)
            return step.platform;
    return weight;
}

const QString kNoValue = QStringLiteral("-");

// A field that keeps its member.
bool isNoValue(const QString &field)
{
    return field.isEmpty() || field == kNoValue;
}

QString escapedFamily(const QString &family)
{
    if (family.isEmpty())
        return kNoValue;
    QString text = family;
    // Backslashes are doubled first; the other order would double those just added before commas.
    // The family A,B becomes A\,B.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(','), QLatin1String("\\,"));
    // A family really named "-" is written as "\-", so that it is not read back as no value.
    return text == kNoValue ? QStringLiteral("\\-") : text;
}

QString unescaped(const QString &field)
{
    QString text;
    for (int i = 0; i < field.size(); ++i) {
        // The character after a backslash is taken literally; a lone backslash at the end is kept.
        if (field.at(i) == QLatin1Char('\\') && i + 1 < field.size())
            ++i;
        text += field.at(i);
    }
    return text;
}

// Splits at the commas that no backslash escapes, keeping empty fields and the escapes.
QStringList splitFields(const QString &text)
{
    // Starting with one empty field means even an empty text gives a first field, which parse
    // reads without a check.
    QStringList fields{QString()};
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(',')) {
            fields.append(QString());
            continue;
        }
        fields.last() += c;
        // The escaped character is copied together with its backslash, so its comma does not
        // split: a\,b,12 gives the fields a\,b and 12.
        if (c == QLatin1Char('\\') && i + 1 < text.size())
            fields.last() += text.at(++i);
    }
    return fields;
}

template <typename Attribute>
QString fieldOf(const Attribute &attribute)
{
    QString text;
    if (!attribute.hasValue() || attribute.format(text) != QzanResult::Ok)
        return kNoValue;
    return text;
}

} // namespace

QzanFontSpec::QzanFontSpec() = default;

QzanFontSpec::~QzanFontSpec() = default;

bool QzanFontSpec::operator==(const QzanFontSpec &other) const
{
    return m_family == other.m_family && m_size.equalsLength(other.m_size)
        && m_sizeAdjust.equalsLength(other.m_sizeAdjust) && m_stretch.equalsEnum(other.m_stretch)
        && m_style.equalsEnum(other.m_style) && m_variant.equalsEnum(other.m_variant)
        && m_weight.equalsEnum(other.m_weight);
}

void QzanFontSpec::fromQFont(const QFont &font)
{
    // QFont gives -1 for the size unit it was not set in, so the branch follows the way the font
    // was set. With neither positive, the old size stays.
    if (font.pointSizeF() > 0)
        m_size.setValueWithUnit(font.pointSizeF(), QzanCoordinate::UnitPt);
    else if (font.pixelSize() > 0)
        m_size.setValueWithUnit(font.pixelSize(), QzanCoordinate::UnitPx);
    m_family = font.family();
    // Oblique is stored as 1 like italic, so it comes back from toQFont as italic.
    m_style.setEnumValue(font.style() == QFont::StyleNormal ? 0 : 1);
    // Platform weight 75 gives Bold, never W700; a weight missing from the table, such as 57,
    // leaves the member as it was.
    if (const WeightPair *pair = findByPlatform(kWeightsFromPlatform, font.weight()))
        m_weight.setEnumValue(pair->keyword);
}

void QzanFontSpec::toQFont(QFont &font, QPainter *painter) const
{
    applySize(font, painter);
    if (!m_family.isEmpty())
        font.setFamily(m_family);
    // Unlike the other members, a style without a value is applied, as normal. A value other than
    // 0 or 1 leaves the font's style.
    if (!m_style.hasValue() || m_style.enumValue() == 0)
        font.setStyle(QFont::StyleNormal);
    else if (m_style.enumValue() == 1)
        font.setStyle(QFont::StyleItalic);
    // "Bolder" and "lighter" step from the weight the font already has, so applying the spec twice
    // moves it twice: 50 to 63, then to 75.
    applyWeight(font);
}

void QzanFontSpec::applySize(QFont &font, QPainter *painter) const
{
    if (!m_size.hasValue())
        return;
    const double value = m_size.doubleValue();
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    // This value stands when there is no device to measure against: a size of 20 mm without a
    // painter becomes 20 pixels.
    double pixels = value;
    switch (m_size.unit()) {
    // Points and picas are set as point sizes and return, since they need no device; a pica is 12
    // points, so 2 pc gives 24.
    case QzanCoordinate::UnitPt:
        if (value > 0)
            font.setPointSizeF(value);
        return;
    case QzanCoordinate::UnitPc:
        if (value > 0)
            font.setPointSizeF(value * 12);
        return;
    // A percentage is taken of the device's height, not of a font size: 5% on a device 600 high is
    // 30 pixels.
    case QzanCoordinate::UnitPercent:
        if (device)
            pixels = value / 100 * device->height();
        break;
    case QzanCoordinate::UnitEm:
    // Both units use the full height of the painter's current font, not of the font being filled.
    case QzanCoordinate::UnitEx:
        if (device)
            pixels = value * painter->fontMetrics().height();
        break;
    // At 96 dots per inch, 2 cm is 2 / 2.54 * 96 = 75.59, cut to 75 pixels below.
    case QzanCoordinate::UnitCm:
        if (device)
            pixels = value / 2.54 * device->logicalDpiY();
        break;
    case QzanCoordinate::UnitMm:
        if (device)
            pixels = value / 25.4 * device->logicalDpiY();
        break;
    case QzanCoordinate::UnitIn:
        if (device)
            pixels = value * device->logicalDpiY();
        break;
    default:
        break;
    }
    // Truncated; sizes below one pixel or beyond an int leave the font's size.
    if (pixels >= 1 && pixels <= INT_MAX)
        font.setPixelSize(int(pixels));
}

void QzanFontSpec::applyWeight(QFont &font) const
{
    if (!m_weight.hasValue())
        return;
    const int keyword = m_weight.enumValue();
    if (const WeightPair *pair = findByKeyword(kWeightsToPlatform, keyword))
        font.setWeight(pair->platform);
    else if (keyword == Bolder)
        font.setWeight(steppedWeight(kBolderSteps, font.weight()));
    else if (keyword == Lighter)
        font.setWeight(steppedWeight(kLighterSteps, font.weight()));
}

int32_t QzanFontSpec::format(QString &text) const
{
    // The order must match the positions parse reads. Only the family is escaped.
    const QStringList fields{escapedFamily(m_family), fieldOf(m_size),    fieldOf(m_sizeAdjust),
                             fieldOf(m_stretch),      fieldOf(m_style),   fieldOf(m_variant),
                             fieldOf(m_weight)};
    text = fields.join(QLatin1Char(','));
    return QzanResult::Ok;
}

QString QzanFontSpec::toString() const
{
    QString text;
    format(text);
    return text;
}

int32_t QzanFontSpec::parse(const QString &text)
{
    if (text.isEmpty())
        return QzanResult::Ok;
    const QStringList fields = splitFields(text);
    // Fields are read into a copy, so an error in any of them returns its code and leaves this
    // object unchanged.
    QzanFontSpec read(*this);
    // The family is replaced even by "-" or an empty field, which clear it, while the other
    // members keep their value then. The test comes before unescaping, so "\-" gives the name "-".
    read.m_family = fields.at(0) == kNoValue ? QString() : unescaped(fields.at(0));
    // Missing fields at the end count as "-", so the text "Arial" changes the family alone; fields
    // after the seventh are ignored.
    const auto fieldAt = [&fields](int index) { return index < fields.size() ? fields.at(index) : kNoValue; };
    QzanCoordinate *const lengths[] = {&read.m_size, &read.m_sizeAdjust};
    for (int i = 0; i < 2; ++i) {
        const QString field = fieldAt(1 + i);
        const int32_t code = isNoValue(field) ? QzanResult::Ok : lengths[i]->parse(field);
        if (code != QzanResult::Ok)
            return code;
    }
    // These take fields 3 to 6, after the family at 0 and the two lengths at 1 and 2.
    QzanBaseEnumAttribute *const keywords[] = {&read.m_stretch, &read.m_style, &read.m_variant, &read.m_weight};
    for (int i = 0; i < 4; ++i) {
        const QString field = fieldAt(3 + i);
        const int32_t code = isNoValue(field) ? QzanResult::Ok : keywords[i]->parse(field);
        if (code != QzanResult::Ok)
            return code;
    }
    *this = read;
    return QzanResult::Ok;
}
