#pragma once

#include <QByteArray>
#include <QString>

// One motor of each motor file format, of the invented maker "KST".
namespace motorsamples {

// RASP text: K10.
inline const QByteArray kRasp = "; Kestrel K10\nK10 29 124 0 0.2 0.4 KST\n0.1 100\n0.5 80\n1.0 0\n";

// XML: K20.
inline const QByteArray kXml = "<engine-database>\n  <engine-list>\n    <engine mfg=\"KST\" code=\"K20\" dia=\"29\" "
                               "len=\"124\">\n      <data>\n        <eng-data t=\"0.5\" f=\"20\" m=\"0\" cg=\"62\"/>\n"
                               "      </data>\n    </engine>\n  </engine-list>\n</engine-database>\n";

// One line of an ALT4 file: tag in columns 0-1, label in 4-17, value from 19.
inline QByteArray alt4Line(int tag, const char *label, const QByteArray &value)
{
    return QStringLiteral("%1  %2 ").arg(tag, 2).arg(QLatin1String(label), -14).toLatin1() + value + "\r\n";
}

// ALT4: K30.
inline QByteArray alt4()
{
    return alt4Line(1, "Engine code", "K30") + alt4Line(3, "Manufacturer", "KST") + alt4Line(7, "Diameter", "1.14")
        + alt4Line(8, "Length", "4.9") + alt4Line(11, "Propellant", "20") + alt4Line(12, "Initial mass", "40")
        + alt4Line(20, "Data point", "0.5 30") + alt4Line(20, "Data point", "1.0 0");
}

} // namespace motorsamples
