// CSimulationTable: the CSV file and the HTML summary of the table.

#include "results/CSimulationTable.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/CReportGen.h"
#include "foundation/FileCommit.h"
#include "foundation/QzanColor.h"
#include "foundation/QzanPromptService.h"
#include "foundation/SaveFileName.h"
#include "model/CRocket.h"

#include <QBuffer>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>

namespace {

// The summary's picture size for each CSS font size name; any other name 0.
struct IconSize
{
    const char *fontSize;
    int pixels;
};
const IconSize kIconSizes[] = {{"x-small", 2}, {"small", 10}, {"medium", 20},
                               {"large", 30},  {"x-large", 40}, {"xx-large", 50}};

int iconSizeOf(const QString &fontSize)
{
    // The match is exact and case-sensitive: "large" gives 30, while "Large" falls through to 0.
    for (const IconSize &entry : kIconSizes)
        if (fontSize == QLatin1String(entry.fontSize))
            return entry.pixels;
    return 0;
}

// A field as RFC 4180 writes it: quoted, with quotes doubled, when it holds a comma, a quote or
// a line break.
QString csvField(const QString &text)
{
    static const QRegularExpression special(QStringLiteral("[,\"\r\n]"));
    if (!text.contains(special))
        return text;
    QString quoted = text;
    // Quotes are doubled before the outer pair goes on, or the outer pair would be doubled too. A
    // cell 6" tube, red comes out as "6"" tube, red".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The text with a word joiner after each hyphen: a motor code ("TW-C10R-P") or a negative number
// is never broken over two lines, and reads as typed when copied.
QString unbrokenAtHyphens(QString text)
{
    // The parameter is a copy, so the table's own cell keeps its plain hyphens.
    return text.replace(QLatin1Char('-'), QStringLiteral("-\u2060"));
}

QString pngBase64(const QPixmap &pixmap)
{
    // The buffer writes straight into bytes. A null pixmap saves nothing and gives an empty
    // string.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

QString CSimulationTable::csvText() const
{
    const int columns = columnCount() - 1; // the hidden index is not written
    QString text;
    for (int j = 0; j < columns; ++j) {
        QString label = m_headerLabels.value(j);
        // Line breaks in a header label become spaces, which keeps the header on a single CSV
        // line.
        label.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        // A comma follows the last field too: columns A and B give "A,B,", and the rows below end
        // the same way.
        text += csvField(label) + QLatin1Char(',');
    }
    text += QLatin1Char('\n');
    for (int row = 0; row < rowCount(); ++row) {
        for (int j = 0; j < columns; ++j) {
            const QTableWidgetItem *cell = item(row, j);
            // A cell without an item still writes its comma, so later fields stay under their
            // headers.
            text += (cell ? csvField(cell->text()) : QString()) + QLatin1Char(',');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void CSimulationTable::exportCsv(QString &text)
{
    // Appends, so anything the caller already had in text comes first and goes into the file as
    // well; text is filled even when the user then cancels the dialog.
    text += csvText();
    QString start = QStringLiteral("table.csv");
    // The folder is joined without a separator, so userDataFolder must already end in one.
    if (theOrvexGlobal)
        start.prepend(theOrvexGlobal->userDataFolder);
    QzanPromptService *prompts = QzanPromptService::current();
    QString filter;
    const QString fileName = chooseSaveFileName(nullptr, {tr("Save File"), start, tr("csv(*csv)"), tr("Orvex")}, filter,
                                                unchangedSaveName, ReplaceQuestion::WhenRenamed);
    if (fileName.isEmpty())
        return;
    QString reason;
    if (!saveWholeFile(fileName, text.toUtf8(), &reason))
        prompts->message(nullptr, QzanPromptService::Warning, tr("Orvex"),
                         tr("Cannot write the file:\n%1").arg(fileName));
}

// Appends to report.document, partly as raw tags and partly through CReportGen, so the order of
// the statements is the order of the HTML. out is overwritten only at the end.
void CSimulationTable::summaryHtml(QString &out)
{
    const CRocket *rocket = m_rocketSource ? m_rocketSource() : nullptr;
    QString fontSize = theOrvexGlobal ? theOrvexGlobal->tableFontSize : QString();
    if (fontSize.isEmpty())
        fontSize = QStringLiteral("medium");
    // Must follow the fallback above: an empty font size has become "medium" by now and gives 20
    // pixels, not 0.
    const int pictureSize = iconSizeOf(fontSize);
    const int columns = columnCount() - 1;

    CReportGen report;
    report.document += QLatin1String("<html>");
    report.document += QLatin1String("<body>");
    const QString title = isRecommendedPage() ? tr("%1 - Recommended motors") : tr("%1 - Simulation summary");
    report.addTag("h1", title.arg(rocket ? rocket->name() : QString()), true);
    report.document += QLatin1String("<br>");
    report.beginTable(QzanColor(QStringLiteral("white")), QStringLiteral("100%"), 1, fontSize, 0, 0);
    report.document += QLatin1String("<tr>");
    for (int j = 0; j < columns; ++j)
        report.addTag("th", m_headerLabels.value(j), false);
    report.document += QLatin1String("</tr>\n");
    for (int row = 0; row < rowCount(); ++row) {
        report.document += QLatin1String("<tr>");
        for (int j = 0; j < columns; ++j) {
            // Null when the cell has no widget or one of another kind. A label wins over an item
            // in the same cell; otherwise an item without an icon gives its text, and one with an
            // icon gives only the picture.
            const auto *label = qobject_cast<const QLabel *>(cellWidget(row, j));
            const QTableWidgetItem *cell = item(row, j);
            if (label) {
                report.document += QLatin1String("<td>");
                report.addImage(pngBase64(label->pixmap(Qt::ReturnByValue)), pictureSize, pictureSize);
                report.document += QLatin1String("</td>");
            } else if (cell && cell->icon().isNull()) {
                report.addTag("td", unbrokenAtHyphens(cell->text()), false);
            } else if (cell) {
                report.document += QLatin1String("<td>");
                // Shown at 10 pixels whatever the font size; only the label pictures above scale
                // with it.
                report.addImage(pngBase64(cell->icon().pixmap(20, 20)), 10, 10);
                report.document += QLatin1String("</td>");
            }
        }
        report.document += QLatin1String("</tr>\n");
    }
    report.document += QLatin1String("</table>");
    report.document += QLatin1String("</body>\n");
    report.document += QLatin1String("</html>\n");
    out = report.document;
}
