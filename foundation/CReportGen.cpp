/*
 * Builds HTML by appending to one public string, which callers also extend directly, so fragments
 * stand in the order of the calls. The constructor and clear both set that string to the doctype
 * line. Open tags are not tracked: each beginList needs its own endList, and callers close tables
 * and rows themselves. Only addTag bounds and escapes its text; the other methods insert their
 * strings as given.
 */
#include "foundation/CReportGen.h"

#include "foundation/QzanColor.h"
#include "foundation/ShownText.h"

#include <QStringList>

namespace {

// The value is written unescaped, so it must hold no double quote.
QString attribute(const char *name, const QString &value)
{
    return QLatin1String(name) + QLatin1String("=\"") + value + QLatin1Char('"');
}

QString colorText(const QzanColor &color)
{
    return color.toString(QzanColor::StyleHex);
}

} // namespace

const char *const CReportGen::DocType = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n";

CReportGen::CReportGen(QObject *parent)
    : QObject(parent)
    , document(QLatin1String(DocType))
{
}

void CReportGen::clear()
{
    document = QLatin1String(DocType);
}

void CReportGen::addTag(const char *tag, const QString &text, bool newLine)
{
    const QLatin1String name(tag);
    // A name or a text of a file is kept to a document's bound before the report lays it out.
    const QString shown = shownText(text, TextKind::Plain, ShownLength::Document);
    // Escaping comes after the bound, so the cut cannot split an entity.
    document += QLatin1Char('<') + name + QLatin1Char('>') + shown.toHtmlEscaped() + QLatin1String("</") + name
                + QLatin1Char('>');
    if (newLine)
        document += QLatin1Char('\n');
}

void CReportGen::beginList(int level)
{
    const char *type = level == 1 ? "circle" : level == 2 ? "square" : "disc";
    document += QLatin1String("<ul type=\"") + QLatin1String(type) + QLatin1String("\">\n");
}

void CReportGen::endList()
{
    document += QLatin1String("</ul>");
}

void CReportGen::beginTable(const QzanColor &background, const QString &width, int border, const QString &fontSize,
                            int cellSpacing, int cellPadding)
{
    const QStringList attributes{attribute("bg", colorText(background)), attribute("width", width),
                                 attribute("border", QString::number(border)),
                                 attribute("cellspacing", QString::number(cellSpacing)),
                                 attribute("cellpadding", QString::number(cellPadding))};
    // The style sits in single quotes, so fontSize must hold none; "10pt" gives style='font-size:
    // 10pt;'.
    document += QLatin1String("<table ") + attributes.join(QLatin1Char(' ')) + QLatin1String(" style='font-size: ")
                + fontSize + QLatin1String(";'>");
}

void CReportGen::beginRow(const QzanColor &background)
{
    document += QLatin1String("<tr ") + attribute("bg", colorText(background)) + QLatin1String(">\n");
}

void CReportGen::addImage(const QString &pngBase64, int height, int width)
{
    // The picture travels inside the document as a data URI, so the report needs no image file
    // beside it.
    document += QLatin1String("<img src=\"data:image/png;base64, ") + pngBase64 + QLatin1String("\" ")
                + attribute("height", QString::number(height)) + QLatin1Char(' ')
                + attribute("width", QString::number(width)) + QLatin1Char('>');
}
