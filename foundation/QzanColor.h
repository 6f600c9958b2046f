#pragma once

#include "foundation/QzanBaseAttribute.h"

#include <QString>

#include <cstdint>

class QColor;

// An entry of the named-colour table; the table ends with a null name.
struct QzanNamedColor
{
    const char *name;
    int red;
    int green;
    int blue;
};

// The colour value of the system: a paint that is a colour, "none", "currentColor" or a url reference.
class QzanColor : public QzanBaseAttribute
{
public:
    // Notations of format.
    enum Style {
        StyleRgb = 1,      // rgb(255,128,0)
        StylePercent = 2,  // rgb(100.000%, 50.196%,  0.000%)
        StyleHex = 3,      // #FF8000
        StyleName = 4,     // the table name, when the colour has one
        StyleFraction = 5, // 1|0.5019607843137255|0
        StyleDefault = 6,  // the name when there is one, else StyleRgb
    };

    // Black, unset.
    QzanColor() = default;
    explicit QzanColor(const QString &text);

    // The SVG 1.1 colour keywords and two names of our own, ending with a null name.
    static const QzanNamedColor *namedColors();

    // 0, or 1022 with the colour unchanged.
    virtual int32_t parse(const QString &text);
    virtual bool equalsColor(const QzanColor &other) const;
    bool operator!=(const QzanColor &other) const { return !equalsColor(other); }

    // Writes "none", "currentColor" or the url text for such a paint, else the colour in the style.
    // False only for StyleName without a name (the text is then unchanged); an unknown style gives "".
    virtual bool format(int style, QString &text) const;
    virtual bool formatText(QString &text) const;
    // As formatText, but the names of our own in rgb() notation, so that every SVG reader knows it.
    bool formatSvgText(QString &text) const;
    virtual QString toString(int style = StyleRgb) const;

    // Each component times 255 plus 0.5, truncated.
    void getRgb(int &red, int &green, int &blue) const;
    void getRgbF(double &red, double &green, double &blue) const;
    // Opaque, the components clamped to 0..255.
    void toQColor(QColor &color) const;

    // Hue in degrees (-1 for a grey), saturation and value 0..1.
    void toHsv(double &hue, double &saturation, double &value) const;
    // Sets the colour of the hexcone model; the hue is taken modulo 360.
    void setHsv(double hue, double saturation, double value);
    // Components 0..255, clamped.
    void setRgb(int red, int green, int blue);
    // Components 0..1, clamped.
    void setRgbF(double red, double green, double blue);
    void setNone();
    void setNoneIfWhite();

    bool isNone() const { return m_none; }
    bool isCurrentColor() const { return m_currentColor; }
    bool isUrl() const { return m_url; }
    QString urlText() const { return m_urlText; }
    // The table name the colour was parsed from, or empty.
    QString name() const;

private:
    int32_t parseComponents(const QString &text);
    int32_t parseRgbFunction(const QString &text);
    int32_t parseHex(const QString &text);
    int32_t parseName(const QString &text);
    // A plain colour: no paint flag, no name, marked set.
    void setComponents(double red, double green, double blue);

    bool m_none = false;
    bool m_currentColor = false;
    double m_red = 0;
    double m_green = 0;
    double m_blue = 0;
    const QzanNamedColor *m_name = nullptr;
    bool m_url = false;
    QString m_urlText;
};
