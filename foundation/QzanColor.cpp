/*
 * Reads, converts and writes a colour held as three fractions, or as one of the special states
 * none, currentColor and url. parse sorts the text by its form and hands it to a helper; the
 * helpers for actual colours end in setComponents, which clears the special states and the name.
 * The special states leave the fractions and the name as they were, and format tests the states
 * first so that the old colour does not show. A failed parse changes nothing, because helpers work
 * on local values until all of them are read.
 */
#include "foundation/QzanColor.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"

#include <QColor>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The SVG 1.1 colour keywords in the order of that list, with "zellightblue" and "lightbrown"
// after "lightblue".
const QzanNamedColor kNamedColors[] = {
    {"aliceblue", 240, 248, 255},
    {"antiquewhite", 250, 235, 215},
    {"aqua", 0, 255, 255},
    {"aquamarine", 127, 255, 212},
    {"azure", 240, 255, 255},
    {"beige", 245, 245, 220},
    {"bisque", 255, 228, 196},
    {"black", 0, 0, 0},
    {"blanchedalmond", 255, 235, 205},
    {"blue", 0, 0, 255},
    {"blueviolet", 138, 43, 226},
    {"brown", 165, 42, 42},
    {"burlywood", 222, 184, 135},
    {"cadetblue", 95, 158, 160},
    {"chartreuse", 127, 255, 0},
    {"chocolate", 210, 105, 30},
    {"coral", 255, 127, 80},
    {"cornflowerblue", 100, 149, 237},
    {"cornsilk", 255, 248, 220},
    {"crimson", 220, 20, 60},
    {"cyan", 0, 255, 255},
    {"darkblue", 0, 0, 139},
    {"darkcyan", 0, 139, 139},
    {"darkgoldenrod", 184, 134, 11},
    {"darkgray", 169, 169, 169},
    {"darkgreen", 0, 100, 0},
    {"darkgrey", 169, 169, 169},
    {"darkkhaki", 189, 183, 107},
    {"darkmagenta", 139, 0, 139},
    {"darkolivegreen", 85, 107, 47},
    {"darkorange", 255, 140, 0},
    {"darkorchid", 153, 50, 204},
    {"darkred", 139, 0, 0},
    {"darksalmon", 233, 150, 122},
    {"darkseagreen", 143, 188, 143},
    {"darkslateblue", 72, 61, 139},
    {"darkslategray", 47, 79, 79},
    {"darkslategrey", 47, 79, 79},
    {"darkturquoise", 0, 206, 209},
    {"darkviolet", 148, 0, 211},
    {"deeppink", 255, 20, 147},
    {"deepskyblue", 0, 191, 255},
    {"dimgray", 105, 105, 105},
    {"dimgrey", 105, 105, 105},
    {"dodgerblue", 30, 144, 255},
    {"firebrick", 178, 34, 34},
    {"floralwhite", 255, 250, 240},
    {"forestgreen", 34, 139, 34},
    {"fuchsia", 255, 0, 255},
    {"gainsboro", 220, 220, 220},
    {"ghostwhite", 248, 248, 255},
    {"gold", 255, 215, 0},
    {"goldenrod", 218, 165, 32},
    {"gray", 128, 128, 128},
    {"grey", 128, 128, 128},
    {"green", 0, 128, 0},
    {"greenyellow", 173, 255, 47},
    {"honeydew", 240, 255, 240},
    {"hotpink", 255, 105, 180},
    {"indianred", 205, 92, 92},
    {"indigo", 75, 0, 130},
    {"ivory", 255, 255, 240},
    {"khaki", 240, 230, 140},
    {"lavender", 230, 230, 250},
    {"lavenderblush", 255, 240, 245},
    {"lawngreen", 124, 252, 0},
    {"lemonchiffon", 255, 250, 205},
    {"lightblue", 173, 216, 230},
    {"zellightblue", 202, 240, 255},
    {"lightbrown", 201, 153, 87},
    {"lightcoral", 240, 128, 128},
    {"lightcyan", 224, 255, 255},
    {"lightgoldenrodyellow", 250, 250, 210},
    {"lightgray", 211, 211, 211},
    {"lightgreen", 144, 238, 144},
    {"lightgrey", 211, 211, 211},
    {"lightpink", 255, 182, 193},
    {"lightsalmon", 255, 160, 122},
    {"lightseagreen", 32, 178, 170},
    {"lightskyblue", 135, 206, 250},
    {"lightslategray", 119, 136, 153},
    {"lightslategrey", 119, 136, 153},
    {"lightsteelblue", 176, 196, 222},
    {"lightyellow", 255, 255, 224},
    {"lime", 0, 255, 0},
    {"limegreen", 50, 205, 50},
    {"linen", 250, 240, 230},
    {"magenta", 255, 0, 255},
    {"maroon", 128, 0, 0},
    {"mediumaquamarine", 102, 205, 170},
    {"mediumblue", 0, 0, 205},
    {"mediumorchid", 186, 85, 211},
    {"mediumpurple", 147, 112, 219},
    {"mediumseagreen", 60, 179, 113},
    {"mediumslateblue", 123, 104, 238},
    {"mediumspringgreen", 0, 250, 154},
    {"mediumturquoise", 72, 209, 204},
    {"mediumvioletred", 199, 21, 133},
    {"midnightblue", 25, 25, 112},
    {"mintcream", 245, 255, 250},
    {"mistyrose", 255, 228, 225},
    {"moccasin", 255, 228, 181},
    {"navajowhite", 255, 222, 173},
    {"navy", 0, 0, 128},
    {"oldlace", 253, 245, 230},
    {"olive", 128, 128, 0},
    {"olivedrab", 107, 142, 35},
    {"orange", 255, 165, 0},
    {"orangered", 255, 69, 0},
    {"orchid", 218, 112, 214},
    {"palegoldenrod", 238, 232, 170},
    {"palegreen", 152, 251, 152},
    {"paleturquoise", 175, 238, 238},
    {"palevioletred", 219, 112, 147},
    {"papayawhip", 255, 239, 213},
    {"peachpuff", 255, 218, 185},
    {"peru", 205, 133, 63},
    {"pink", 255, 192, 203},
    {"plum", 221, 160, 221},
    {"powderblue", 176, 224, 230},
    {"purple", 128, 0, 128},
    {"red", 255, 0, 0},
    {"rosybrown", 188, 143, 143},
    {"royalblue", 65, 105, 225},
    {"saddlebrown", 139, 69, 19},
    {"salmon", 250, 128, 114},
    {"sandybrown", 244, 164, 96},
    {"seagreen", 46, 139, 87},
    {"seashell", 255, 245, 238},
    {"sienna", 160, 82, 45},
    {"silver", 192, 192, 192},
    {"skyblue", 135, 206, 235},
    {"slateblue", 106, 90, 205},
    {"slategray", 112, 128, 144},
    {"slategrey", 112, 128, 144},
    {"snow", 255, 250, 250},
    {"springgreen", 0, 255, 127},
    {"steelblue", 70, 130, 180},
    {"tan", 210, 180, 140},
    {"teal", 0, 128, 128},
    {"thistle", 216, 191, 216},
    {"tomato", 255, 99, 71},
    {"turquoise", 64, 224, 208},
    {"violet", 238, 130, 238},
    {"wheat", 245, 222, 179},
    {"white", 255, 255, 255},
    {"whitesmoke", 245, 245, 245},
    {"yellow", 255, 255, 0},
    {"yellowgreen", 154, 205, 50},
    {nullptr, 0, 0, 0},
};

// Clamped into 0..1; NaN becomes 0.
double unitClamped(double component)
{
    // std::clamp would hand NaN back, since comparisons with NaN are false, and converting NaN to
    // int is undefined.
    return std::isnan(component) ? 0.0 : std::clamp(component, 0.0, 1.0);
}

// Held within 0..1 first, so that the conversion stays within range.
int byteOf(double component)
{
    // Adding 0.5 before the cut rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. A byte
    // divided by 255 comes back as the same byte.
    return int(unitClamped(component) * 255 + 0.5);
}

// The named colours by name, built once: the first entry of a name is the one found.
const QHash<QString, const QzanNamedColor *> &namedColorIndex()
{
    // Built on the first call; the stored pointers stay valid because the table has static
    // lifetime.
    static const QHash<QString, const QzanNamedColor *> index = [] {
        QHash<QString, const QzanNamedColor *> byName;
        // The loop ends at the entry with the null name, so a new colour must stand before that
        // one to be found.
        for (const QzanNamedColor *entry = kNamedColors; entry->name; ++entry) {
            // QHash::insert replaces the value of a present key, so this test is what keeps the
            // first entry.
            if (!byName.contains(QLatin1String(entry->name)))
                byName.insert(QLatin1String(entry->name), entry);
        }
        return byName;
    }();
    return index;
}

// Needed before the conversion in parseHex, which passes no success flag: a bad digit would
// silently read as 0, and a sign as in "+f" would be accepted. Empty text passes, so the caller
// checks the length first.
bool isHexDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
}

} // namespace


QzanColor::QzanColor(const QString &text)
{
    // The result code is dropped; isValueSet tells afterwards whether the text could be read.
    parse(text);
}

// The array carries no count: walk it until an entry has a null name.
const QzanNamedColor *QzanColor::namedColors()
{
    return kNamedColors;
}

// The order of the tests matters, since the forms overlap: a url may contain '#', and "rgb(" text
// contains commas. Matching is case-sensitive, so "None" is looked up as a colour name and fails.
int32_t QzanColor::parse(const QString &text)
{
    if (text == QLatin1String("none")) {
        m_none = true;
        m_currentColor = false;
        m_url = false;
        m_urlText.clear();
        setValueSet(true);
        return QzanResult::Ok;
    }
    if (text == QLatin1String("currentColor")) {
        m_none = false;
        m_currentColor = true;
        m_url = false;
        m_urlText.clear();
        setValueSet(true);
        return QzanResult::Ok;
    }
    // Has to precede the '#' tests, or "url(#a)" would be refused as a misplaced '#'. The whole
    // text is kept, with anything around the brackets.
    if (text.contains(QLatin1String("url("))) {
        m_none = false;
        m_currentColor = false;
        m_url = true;
        m_urlText = text;
        setValueSet(true);
        return QzanResult::Ok;
    }
    if (text.startsWith(QLatin1Char('#')))
        return parseHex(text);
    if (text.contains(QLatin1Char('#')))
        return QzanResult::InvalidColor;
    // Has to precede the comma test, which would otherwise split "rgb(1,2,3)" into "rgb(1", "2"
    // and "3)".
    if (text.startsWith(QLatin1String("rgb(")))
        return parseRgbFunction(text);
    if (text.contains(QLatin1Char('|')) || text.contains(QLatin1Char(',')))
        return parseComponents(text);
    return parseName(text);
}

// "r|g|b" or "r,g,b": each a fraction 0..1, or 0..255 when greater than 1.
int32_t QzanColor::parseComponents(const QString &text)
{
    const QChar separator = text.contains(QLatin1Char('|')) ? QLatin1Char('|') : QLatin1Char(',');
    // Empty parts are dropped before counting, so "1|0|0|" still has three components.
    const QStringList parts = text.split(separator, Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return QzanResult::InvalidColor;
    double components[3];
    for (int i = 0; i < 3; ++i) {
        if (!parseNumberText(parts.at(i), components[i]))
            return QzanResult::InvalidColor;
        // Each component is judged alone: "255|128|1" gives 1, about 0.502 and 1, so a 1 means
        // full intensity and not 1/255.
        if (components[i] > 1)
            components[i] /= 255;
    }
    setComponents(components[0], components[1], components[2]);
    return QzanResult::Ok;
}

// "rgb(r,g,b)" with integers 0..255 or percentages.
int32_t QzanColor::parseRgbFunction(const QString &text)
{
    const int open = text.indexOf(QLatin1Char('('));
    const int close = text.indexOf(QLatin1Char(')'));
    // A missing closing bracket gives -1, which is below open and so fails here too. Text after
    // the first closing bracket is ignored.
    if (open < 0 || close < open)
        return QzanResult::InvalidColor;
    const QStringList parts = text.mid(open + 1, close - open - 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return QzanResult::InvalidColor;
    double components[3];
    for (int i = 0; i < 3; ++i) {
        const int percent = parts.at(i).indexOf(QLatin1Char('%'));
        // The divisor is chosen for each part, so the forms may be mixed: "rgb(50%,51,0)" gives
        // 0.5, 0.2 and 0.
        const double divisor = percent >= 0 ? 100 : 255;
        if (!parseNumberText(percent >= 0 ? parts.at(i).left(percent) : parts.at(i), components[i]))
            return QzanResult::InvalidColor;
        components[i] /= divisor;
    }
    setComponents(components[0], components[1], components[2]);
    return QzanResult::Ok;
}

// "#rgb" or "#rrggbb".
int32_t QzanColor::parseHex(const QString &text)
{
    QString digits = text.mid(1);
    if ((digits.size() != 3 && digits.size() != 6) || !isHexDigits(digits))
        return QzanResult::InvalidColor;
    // Each digit is doubled, so f becomes ff and reaches the full 255: "#f80" turns into "ff8800",
    // which is 1, about 0.533 and 0.
    if (digits.size() == 3)
        digits = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
    double components[3];
    for (int i = 0; i < 3; ++i)
        components[i] = digits.midRef(2 * i, 2).toInt(nullptr, 16) / 255.0;
    setComponents(components[0], components[1], components[2]);
    return QzanResult::Ok;
}

int32_t QzanColor::parseName(const QString &text)
{
    // value returns a null pointer for an unknown name.
    const QzanNamedColor *entry = namedColorIndex().value(text);
    if (!entry)
        return QzanResult::InvalidColor;
    setComponents(entry->red / 255.0, entry->green / 255.0, entry->blue / 255.0);
    // Must follow setComponents, which resets m_name.
    m_name = entry;
    return QzanResult::Ok;
}

bool QzanColor::equalsColor(const QzanColor &other) const
{
    // The name counts only when both sides have one. A colour set as 0, 255, 255 equals "aqua" and
    // also equals "cyan", but "aqua" and "cyan" are different entries and so are unequal.
    const bool namesEqual = !m_name || !other.m_name || m_name == other.m_name;
    // The tolerance of 0.0001 is far below one byte step of about 0.0039, so neighbouring byte
    // values stay different.
    return equals(other) && compareDoubles(m_red, other.m_red) == 0 && compareDoubles(m_green, other.m_green) == 0
        && compareDoubles(m_blue, other.m_blue) == 0 && namesEqual && m_none == other.m_none
        && m_currentColor == other.m_currentColor && m_url == other.m_url && m_urlText == other.m_urlText;
}

// Returns false in one case only: StyleName for a colour without a name, with text left untouched.
bool QzanColor::format(int style, QString &text) const
{
    if (m_none) {
        text = QStringLiteral("none");
        return true;
    }
    if (m_currentColor) {
        text = QStringLiteral("currentColor");
        return true;
    }
    if (m_url) {
        text = m_urlText;
        return true;
    }
    int red, green, blue;
    getRgb(red, green, blue);
    switch (style) {
    case StyleRgb:
        text = QString::asprintf("rgb(%d,%d,%d)", red, green, blue);
        return true;
    case StylePercent:
        // Uses the stored fractions and not the rounded bytes, so it keeps more precision than the
        // rgb and hex styles. The width of 6 pads small values with a blank: red gives
        // "rgb(100.000%, 0.000%, 0.000%)".
        text = QString::asprintf("rgb(%6.3f%%,%6.3f%%,%6.3f%%)", m_red * 100, m_green * 100, m_blue * 100);
        return true;
    case StyleHex:
        text = QString::asprintf("#%02X%02X%02X", byteOf(m_red), byteOf(m_green),
                                 byteOf(m_blue));
        return true;
    case StyleName:
        if (!m_name)
            return false;
        text = QLatin1String(m_name->name);
        return true;
    case StyleFraction:
        text = formatNumberText(m_red) + QLatin1Char('|') + formatNumberText(m_green) + QLatin1Char('|')
            + formatNumberText(m_blue);
        return true;
    case StyleDefault:
        // The call goes one level deep and cannot fail, because StyleName is chosen only when a
        // name exists.
        return format(m_name ? StyleName : StyleRgb, text);
    default:
        // An unknown style counts as success with empty text.
        text.clear();
        return true;
    }
}

bool QzanColor::formatText(QString &text) const
{
    return format(StyleDefault, text);
}

bool QzanColor::formatSvgText(QString &text) const
{
    // These two names are not SVG keywords, so a reader of the SVG would not know them:
    // "lightbrown" is written as "rgb(201,153,87)".
    const bool ownName =
        m_name && (qstrcmp(m_name->name, "zellightblue") == 0 || qstrcmp(m_name->name, "lightbrown") == 0);
    return format(ownName ? StyleRgb : StyleDefault, text);
}

QString QzanColor::toString(int style) const
{
    QString text;
    // When format returns false, text is still empty, and that is the result.
    format(style, text);
    return text;
}

// The special states are not consulted: a colour set to none still yields the components it had
// before.
void QzanColor::getRgb(int &red, int &green, int &blue) const
{
    red = byteOf(m_red);
    green = byteOf(m_green);
    blue = byteOf(m_blue);
}

void QzanColor::getRgbF(double &red, double &green, double &blue) const
{
    red = m_red;
    green = m_green;
    blue = m_blue;
}

void QzanColor::toQColor(QColor &color) const
{
    // Alpha is fixed at 255, so none comes out as an opaque colour as well; a caller that cares
    // must test for it first.
    color.setRgb(byteOf(m_red), byteOf(m_green), byteOf(m_blue), 255);
}

// Gives the hue in degrees from 0 up to 360, and saturation and value as fractions. The hue is the
// position between neighbouring primaries in sixths of the circle, offset by 2 for green and 4 for
// blue: (1, 0.5, 0) gives 0.5 * 60 = 30.
void QzanColor::toHsv(double &hue, double &saturation, double &value) const
{
    const double largest = std::max({m_red, m_green, m_blue});
    const double smallest = std::min({m_red, m_green, m_blue});
    const double difference = largest - smallest;
    value = largest;
    saturation = largest > 0 ? difference / largest : 0;
    // Black and greys have no hue and report -1; leaving here also avoids a division by zero.
    if (largest <= 0 || difference <= 0) {
        hue = -1;
        return;
    }
    // Exact comparison works because largest is a copy of one of the three values. On a tie red
    // goes before green, and green before blue.
    if (m_red == largest)
        hue = (m_green - m_blue) / difference;
    else if (m_green == largest)
        hue = (m_blue - m_red) / difference + 2;
    else
        hue = (m_red - m_green) / difference + 4;
    hue *= 60;
    // Happens when red is largest and blue exceeds green: (1, 0, 0.5) gives -30 and becomes 330.
    if (hue < 0)
        hue += 360;
}

// Reverses toHsv. Any finite hue is folded into one turn, and setRgbF clamps the resulting
// components.
void QzanColor::setHsv(double hue, double saturation, double value)
{
    // A grey needs no hue, so the -1 that toHsv reports for greys is accepted here.
    if (saturation == 0) {
        setRgbF(value, value, value);
        return;
    }
    // fmod of an infinite hue is NaN, which must not reach the conversion to int below; such hues
    // count as 0.
    double sixths = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
    if (sixths < 0)
        sixths += 360;
    // A tiny negative hue plus 360 can round to exactly 360. That would be sector 6 and land in
    // the default case as magenta instead of red.
    if (sixths >= 360)
        sixths = 0;
    sixths /= 60;
    // sector picks the sixth of the circle and f is the position within it. Hue 210 with
    // saturation and value 1 gives 3.5, so sector 3 and f 0.5; with p = 0 and q = 0.5 the result
    // is (0, 0.5, 1).
    const int sector = int(sixths);
    const double f = sixths - sector;
    const double v = value;
    const double p = v * (1 - saturation);
    const double q = v * (1 - saturation * f);
    const double t = v * (1 - saturation * (1 - f));
    switch (sector) {
    case 0: setRgbF(v, t, p); break;
    case 1: setRgbF(q, v, p); break;
    case 2: setRgbF(p, v, t); break;
    case 3: setRgbF(p, q, v); break;
    case 4: setRgbF(t, p, v); break;
    // Sector 5, between magenta and red.
    default: setRgbF(v, p, q); break;
    }
}

void QzanColor::setRgb(int red, int green, int blue)
{
    // Out-of-range integers are clamped by setRgbF: 300 becomes 1 and -5 becomes 0.
    setRgbF(red / 255.0, green / 255.0, blue / 255.0);
}

void QzanColor::setRgbF(double red, double green, double blue)
{
    setComponents(unitClamped(red), unitClamped(green), unitClamped(blue));
}

void QzanColor::setNone()
{
    // The components and the name stay, as with the text "none" in parse.
    m_none = true;
    m_currentColor = false;
    m_url = false;
    m_urlText.clear();
    setValueSet(true);
}

void QzanColor::setNoneIfWhite()
{
    // The exact test holds for white from bytes, hex or its name, since 255 / 255.0 is exactly 1;
    // a value slightly below 1 does not count as white.
    if (m_red == 1 && m_green == 1 && m_blue == 1)
        setNone();
}

// Only parseName records a name. setRgb(0, 255, 255) yields an empty string although the table has
// a matching entry.
QString QzanColor::name() const
{
    return m_name ? QString::fromLatin1(m_name->name) : QString();
}

// Common end of the setters and parsers for actual colours. It stores the values as given, so
// clamping is up to the caller, as in setRgbF. Clearing the states and the name here keeps them
// from outliving the colour they described.
void QzanColor::setComponents(double red, double green, double blue)
{
    m_none = false;
    m_currentColor = false;
    m_url = false;
    m_urlText.clear();
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_name = nullptr;
    setValueSet(true);
}
