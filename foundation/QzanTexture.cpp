/*
 * Converts a texture to and from its one-line text and compares two textures. toString writes the
 * fields as keyed parts; fromString cuts the text at the same marks, finds each key in small
 * tables of pointers to the fields, and writes through the pointer. The image-type markers are not
 * part of the text: they are worked out again from the file name whenever setFile runs.
 */
#include "foundation/QzanTexture.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanNumberText.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

constexpr double kTolerance = 0.000001;

QString tripleText(const char *key, const double (&values)[3])
{
    return QStringLiteral("%1=(%2,%3,%4)")
        .arg(QLatin1String(key), formatNumberText(values[0]), formatNumberText(values[1]), formatNumberText(values[2]));
}

QString singleText(const char *key, const QString &value)
{
    // Both texts go in with a single arg call, so a "%1" inside a file name is not taken for a
    // place marker.
    return QStringLiteral("%1=(%2)").arg(QLatin1String(key), value);
}

double numberOrZero(const QStringRef &text)
{
    double value = 0;
    // Text that is not a number counts as 0, so it overwrites the field and does not leave the old
    // value.
    return parseNumberText(text.toString(), value) ? value : 0.0;
}

// Whether the text in lower case is the lower-case ASCII key: an ASCII text is lowered a character
// at a time, any other as QString::toLower lowers it.
bool keyIs(const QStringRef &text, const char *key)
{
    int at = 0;
    for (; at < text.size() && key[at]; ++at) {
        const ushort c = text.at(at).unicode();
        // Some characters outside ASCII lower to ASCII ones, such as the Kelvin sign to "k", so
        // the whole text is left to Qt from here.
        if (c >= 0x80)
            return text.toString().toLower() == QLatin1String(key);
        if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != uchar(key[at]))
            return false;
    }
    // Both must end together: "flip" against the key "flips" runs out of text while the key still
    // has its "s", and does not match.
    return at == text.size() && !key[at];
}

bool flagValue(const QStringRef &text)
{
    return keyIs(text, "1") || keyIs(text, "y") || keyIs(text, "on");
}

// The three numbers of a value with two commas.
void readTriple(const QStringRef &value, double *values)
{
    // Needs exactly two commas, which fromString has counted. For "1,2,3" they are at 1 and 3, so
    // the pieces are left(1), mid(2, 1) and mid(4).
    const int first = value.indexOf(QLatin1Char(','));
    const int second = value.indexOf(QLatin1Char(','), first + 1);
    values[0] = numberOrZero(value.left(first));
    values[1] = numberOrZero(value.mid(first + 1, second - first - 1));
    values[2] = numberOrZero(value.mid(second + 1));
}

bool triplesEqual(const double (&a)[3], const double (&b)[3])
{
    return std::equal(std::begin(a), std::end(a), std::begin(b),
                      [](double x, double y) { return nearlyEqual(x, y, kTolerance); });
}

} // namespace

QzanTexture::QzanTexture()
{
    // The public fields have no initialisers of their own, so this gives them their first values.
    reset();
}

void QzanTexture::reset()
{
    // Goes through setFile so that the image-type markers are cleared together with the name.
    setFile(QString());
    std::fill(std::begin(origin), std::end(origin), 0.5);
    std::fill(std::begin(position), std::end(position), 0.0);
    std::fill(std::begin(scale), std::end(scale), 1.0);
    flipr = 0;
    flips = 0;
    flipt = 0;
    repeat = 1;
    interpolate = 0;
    rotate = 0.0;
    preventseam = 1;
}

void QzanTexture::setFile(const QString &file)
{
    m_file = file;
    detectImageType();
}

void QzanTexture::detectImageType()
{
    // Every part made or cloned resets its texture to no file.
    if (m_file.isEmpty()) {
        m_bmp = m_jpeg = m_png = false;
        return;
    }
    // Each test excludes the ones before it, so at most one marker is set: "a.png.bmp" counts as a
    // bmp only.
    m_bmp = m_file.contains(QLatin1String(".bmp")) || m_file.contains(QLatin1String(".BMP"));
    m_jpeg = !m_bmp
        && (m_file.contains(QLatin1String(".jpg")) || m_file.contains(QLatin1String(".jpeg"))
            || m_file.contains(QLatin1String(".JPG")) || m_file.contains(QLatin1String(".JPEG")));
    m_png = !m_bmp && !m_jpeg && (m_file.contains(QLatin1String(".png")) || m_file.contains(QLatin1String(".PNG")));
}

void QzanTexture::fileName(QString &text) const
{
    // Without a "/" lastIndexOf gives -1, so the cut starts at 0 and the whole name is returned.
    text = m_file.mid(m_file.lastIndexOf(QLatin1Char('/')) + 1);
}

void QzanTexture::toString(QString &text) const
{
    // Every part is written, default values too, so reading the text into a texture already in use
    // leaves none of its earlier values standing.
    const QStringList parts = {
        singleText("file", m_file),
        tripleText("position", position),
        tripleText("origin", origin),
        tripleText("scale", scale),
        singleText("repeat", QString::number(repeat)),
        singleText("interpolate", QString::number(interpolate)),
        singleText("flipr", QString::number(flipr)),
        singleText("flips", QString::number(flips)),
        singleText("flipt", QString::number(flipt)),
        singleText("preventseam", QString::number(preventseam)),
        singleText("rotate", formatNumberText(rotate)),
    };
    text = parts.join(QLatin1Char('|'));
}

int32_t QzanTexture::fromString(const QString &text)
{
    struct Triple
    {
        const char *key;
        double *values;
    };
    struct Flag
    {
        const char *key;
        int32_t *value;
    };
    const Triple triples[] = {{"position", position}, {"origin", origin}, {"scale", scale}};
    const Flag flags[] = {{"repeat", &repeat},  {"interpolate", &interpolate}, {"flipr", &flipr},
                          {"flips", &flips},    {"flipt", &flipt},             {"preventseam", &preventseam}};

    // Pieces of the text, not copies: a design reads a texture for each of its parts.
    for (const QStringRef &part : text.splitRef(QLatin1Char('|'))) {
        // The first "=" ends the key, so later ones stay in the value. A piece without one is
        // skipped.
        const int equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QStringRef key = part.left(equals);
        const QStringRef raw = part.mid(equals + 1);
        // Drops the first and last characters, the parentheses in what toString writes: "(1,0,0)"
        // becomes "1,0,0". A text too short to hold both gives an empty value.
        const QStringRef value = raw.size() >= 2 ? raw.mid(1, raw.size() - 2) : raw.left(0);
        // The whole value: a file name may hold commas.
        if (keyIs(key, "file")) {
            // "file=()", as written for a texture without an image, clears the name and the
            // markers.
            setFile(raw.size() >= 2 ? value.toString() : QString());
            continue;
        }
        // The number of commas picks the table: two for a triple, none for a flag or the angle. A
        // known key with another count, such as "scale=(2,2)", changes nothing.
        const int commas = int(value.count(QLatin1Char(',')));
        if (commas == 2) {
            const auto found = std::find_if(std::begin(triples), std::end(triples),
                                            [&key](const Triple &triple) { return keyIs(key, triple.key); });
            if (found != std::end(triples))
                readTriple(value, found->values);
        } else if (commas == 0) {
            const auto found = std::find_if(std::begin(flags), std::end(flags),
                                            [&key](const Flag &flag) { return keyIs(key, flag.key); });
            if (found != std::end(flags))
                *found->value = flagValue(value) ? 1 : 0;
            else if (keyIs(key, "rotate"))
                rotate = numberOrZero(value);
        }
    }
    return 0;
}

bool QzanTexture::isEqual(const QzanTexture &other) const
{
    return m_file == other.m_file && triplesEqual(origin, other.origin) && triplesEqual(position, other.position)
        && triplesEqual(scale, other.scale) && flipr == other.flipr && flips == other.flips && flipt == other.flipt
        && repeat == other.repeat && interpolate == other.interpolate && preventseam == other.preventseam
        && rotate == other.rotate;
}
