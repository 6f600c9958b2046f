/*
 * Converts settings between their typed values and the text the settings file holds, with a reader
 * and a writer for each type. A reader fetches text through readString, usually passing its
 * default as text too, and then parses it, so defaults and stored values take the same path.
 * Writers format the value and end in writeString. Both ends test m_settings, so without a
 * settings file readers work from their defaults and writers do nothing. Unreadable text is
 * handled by type: numbers become zero, lengths and colours fall back to the default, and list
 * entries are skipped.
 */
#include "appstate/COrvexGlobal.h"
#include "appstate/GraphCurveStyle.h"
#include "appstate/OptionRecordText.h"
#include "foundation/QzanConfigFile.h"

#include <QDebug>
#include <QRegularExpression>
#include <QStringList>

// The typed readers and writers: every value passes through readString and writeString.

namespace {

// Texts read as a true flag, compared lower-cased.
const QStringList kTrueTexts = {QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("y"), QStringLiteral("1")};

constexpr int kDefaultFontPointSize = 10;

// Must yield a text that kTrueTexts holds for true and lacks for false, because readBool parses
// its own default back.
QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void COrvexGlobal::readString(const QString &section, const QString &key, const QString &defaultValue, QString &target)
{
    if (m_settings)
        m_settings->getString(section, key, defaultValue, target);
    else
        target = defaultValue;
}

void COrvexGlobal::readBool(const QString &section, const QString &key, bool defaultValue, bool &target)
{
    QString text;
    readString(section, key, flagText(defaultValue), text);
    // Any text outside kTrueTexts counts as false, whatever the default was: "Yes" gives true,
    // "on" gives false.
    target = kTrueTexts.contains(text.toLower());
}

void COrvexGlobal::readInt(const QString &section, const QString &key, int32_t defaultValue, int32_t &target)
{
    QString text;
    readString(section, key, QString::number(defaultValue), text);
    bool converted = false;
    const int32_t value = text.toInt(&converted);
    // Text that is present but not a valid 32-bit number gives 0, not the default: "12abc" and
    // "3000000000" both end up as 0.
    target = converted ? value : 0;
}

void COrvexGlobal::readDouble(const QString &section, const QString &key, double defaultValue, double &target,
                              int significantDigits)
{
    QString text;
    // The default is rounded to the given digits before it is parsed back, so with 6 digits a
    // default of 0.0872664626 arrives as 0.0872665.
    readString(section, key, QString::number(defaultValue, 'g', significantDigits), text);
    bool converted = false;
    const double value = text.toDouble(&converted);
    target = converted ? value : 0.0;
}

void COrvexGlobal::readLength(const QString &section, const QString &key, const QzanLength &defaultValue,
                              QzanLength &target)
{
    QString text;
    readString(section, key, defaultValue.toString(), text);
    QzanLength value;
    // parse reports success with 0. It works on a local value, so a half-parsed length never
    // reaches the target.
    target = !text.isEmpty() && value.parse(text) == 0 ? value : defaultValue;
}

void COrvexGlobal::readColor(const QString &section, const QString &key, const QString &defaultColor, QzanColor &target)
{
    QString text;
    readString(section, key, defaultColor, text);
    // An empty text leaves the target as the caller set it; only a text that is present but
    // unreadable falls back to the default colour.
    if (text.isEmpty())
        return;
    QzanColor value;
    if (value.parse(text) != 0)
        value = QzanColor(defaultColor);
    holdColorInRange(value);
    target = value;
}

void COrvexGlobal::readFont(const QString &section, const QString &key, const QString &defaultFamily, QFont &target)
{
    QString text;
    readString(section, key, QString(), text);
    // In the fallback only family and size are set; weight, style and the other attributes stay as
    // they were in the target.
    if (text.isEmpty() || !target.fromString(text)) {
        target.setFamily(defaultFamily);
        target.setPointSize(kDefaultFontPointSize);
    }
}

void COrvexGlobal::readFontSpec(const QString &section, const QString &key, const QString &defaultFamily,
                                QzanFontSpec &target)
{
    QString text;
    readString(section, key, QString(), text);
    if (text.isEmpty())
        target.setFamily(defaultFamily);
    else
        target.parse(text);
}

void COrvexGlobal::readRect(const QString &section, const QString &key, QRect &target)
{
    QString text;
    readString(section, key, QStringLiteral("0 0 0 0"), text);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = text.split(blanks, Qt::SkipEmptyParts);
    int coordinates[4] = {};
    // The flag also steers the loop, which stops at the first part that is not an integer.
    bool valid = parts.size() == 4;
    for (int i = 0; valid && i < 4; ++i)
        coordinates[i] = parts.at(i).toInt(&valid);
    // One bad part discards all four: "10 20 x 69" has already stored 10 and 20 when it fails, so
    // the array is cleared.
    if (!valid)
        std::fill(std::begin(coordinates), std::end(coordinates), 0);
    // The numbers are corners, not a size, and QRect counts the right and bottom edges in: "10 20
    // 109 69" is 100 wide and 50 high, and four zeros make a 1 by 1 rectangle.
    target.setCoords(coordinates[0], coordinates[1], coordinates[2], coordinates[3]);
}

void COrvexGlobal::readIntList(const QString &section, const QString &key, QList<int> &target)
{
    // Earlier entries are dropped even if nothing can be read. Parts that are not integers are
    // left out, so "1,x,,3" gives 1 and 3.
    target.clear();
    QString text;
    readString(section, key, QString(), text);
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool converted = false;
        const int value = part.toInt(&converted);
        if (converted)
            target.append(value);
    }
}

void COrvexGlobal::readCurveStyle(const QString &section, const QString &key, bool shown, bool xAxis,
                                  const QzanColor &color, int channel, GraphCurveStyle &target)
{
    // The arguments describe the default style only. It is turned into text so that a missing key
    // and a stored style are both parsed by fromString.
    GraphCurveStyle style;
    style.shown = shown;
    style.xAxis = xAxis;
    style.color = color;
    style.channel = channel;
    QString text;
    readString(section, key, style.toString(), text);
    target.fromString(text);
}

void COrvexGlobal::readRenderOptions(const QString &section, const QString &key, CRenderOptions &target)
{
    QString text;
    readString(section, key, QString(), text);
    // There is no default text, so with nothing stored the options the target already holds remain
    // in force.
    if (!text.isEmpty())
        target.fromString(text);
}

void COrvexGlobal::read3DOptions(const QString &section, const QString &key, CRender3DOptions &target)
{
    QString text;
    readString(section, key, QString(), text);
    if (!text.isEmpty())
        target.fromString(text);
}

// A refused value is only logged and the caller gets no result, so a setting that cannot be stored
// does not stop the rest from being written.
void COrvexGlobal::writeString(const QString &section, const QString &key, const QString &value)
{
    // The settings file refuses a null text; an empty one is stored.
    if (m_settings && !m_settings->setString(section, key, value.isNull() ? QStringLiteral("") : value))
        qWarning().noquote() << QStringLiteral("The settings file cannot hold the key \"%1\" of section \"%2\".")
                                    .arg(key, section);
}

void COrvexGlobal::writeBool(const QString &section, const QString &key, bool value)
{
    // Flags are written as digits although defaults are spelled out; readBool takes "1" as true
    // and "0", like any unlisted text, as false.
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void COrvexGlobal::writeInt(const QString &section, const QString &key, int32_t value)
{
    writeString(section, key, QString::number(value));
}

void COrvexGlobal::writeDouble(const QString &section, const QString &key, double value, int significantDigits)
{
    writeString(section, key, QString::number(value, 'g', significantDigits));
}

void COrvexGlobal::writeLength(const QString &section, const QString &key, const QzanLength &value)
{
    writeString(section, key, value.toString());
}

void COrvexGlobal::writeColor(const QString &section, const QString &key, const QzanColor &value)
{
    writeString(section, key, value.toString(QzanColor::StyleFraction));
}

void COrvexGlobal::writeFont(const QString &section, const QString &key, const QFont &value)
{
    writeString(section, key, value.toString());
}

void COrvexGlobal::writeFontSpec(const QString &section, const QString &key, const QzanFontSpec &value)
{
    writeString(section, key, value.toString());
}

void COrvexGlobal::writeRect(const QString &section, const QString &key, const QRect &value)
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Corners are fetched to match setCoords in readRect; storing width and height instead would
    // change the rectangle on the next read.
    value.getCoords(&left, &top, &right, &bottom);
    writeString(section, key, QStringLiteral("%1 %2 %3 %4").arg(left).arg(top).arg(right).arg(bottom));
}

void COrvexGlobal::writeIntList(const QString &section, const QString &key, const QList<int> &value)
{
    QStringList parts;
    for (int number : value)
        parts.append(QString::number(number));
    // An empty list is stored as an empty text, which readIntList turns back into an empty list.
    writeString(section, key, parts.join(QLatin1Char(',')));
}

void COrvexGlobal::writeCurveStyle(const QString &section, const QString &key, const GraphCurveStyle &value)
{
    writeString(section, key, value.toString());
}

void COrvexGlobal::writeRenderOptions(const QString &section, const QString &key, CRenderOptions &value)
{
    writeString(section, key, value.toString());
}

void COrvexGlobal::write3DOptions(const QString &section, const QString &key, CRender3DOptions &value)
{
    writeString(section, key, value.toString());
}
