/*
 * Keeps the names, dialog settings and error text that an export shares with its dialog and its
 * final message. Setup fixes the input and output names and the rocket; selectOutputFile may then
 * replace the output name with the user's choice and remembers its folder in the settings. The
 * name the user agreed to is kept, so that mayReplaceOutput asks again only after the name has
 * changed. Success or failure is told by the error text alone, which Setup clears.
 */
#include "render2d/CExporter.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/SaveFileName.h"

#include <QFileInfo>
#include <QWidget>

namespace {

const char *const kExportersSection = "Exporters";

// The path without the extension of its file name; a "." in a folder name stays.
QString withoutExtension(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // Covers a name without a dot (-1), a dot in a folder and a file name that starts with its
    // only dot: in "/a/.x" the slash is at 2 and the dot at 3, so the path stays whole. Otherwise
    // the last dot counts: "/a/b.c.d" gives "/a/b.c".
    if (dot <= slash + 1)
        return path;
    return path.left(dot);
}

// The extension of the filter's pattern ("PNG (*.png)" gives ".png"); empty when it names none.
QString filterExtension(const QString &filter)
{
    // The last dot decides, so "(*.jpg *.jpeg)" gives ".jpeg", and a list of several filters gives
    // the extension of its last pattern.
    const int dot = filter.lastIndexOf(QLatin1Char('.'));
    const int close = dot < 0 ? -1 : filter.indexOf(QLatin1Char(')'), dot);
    return close < 0 ? QString() : filter.mid(dot, close - dot);
}

// The name with the filter's extension in place of its own; unchanged for a filter of any file.
QString withFilterExtension(const QString &name, const QString &filter)
{
    const QString extension = filterExtension(filter);
    if (extension.isEmpty() || extension == QLatin1String(".*"))
        return name;
    // Whatever follows the name's last dot is replaced: with a CSV filter, "plot.txt" and "plot.1"
    // both become "plot.csv".
    return withoutExtension(name) + extension;
}

// Two names of the same file: their canonical paths when both exist, else their absolute paths,
// with case (Linux file names are case-sensitive).
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    const QString canonicalA = first.canonicalFilePath();
    const QString canonicalB = second.canonicalFilePath();
    // A canonical path is empty for a file that does not exist, as an output often does not yet.
    // When both exist, it also resolves symbolic links, so a link to the input counts as the
    // input.
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace

CExporter::CExporter()
    : m_caption(tr("Orvex export - Save as")),
      m_filter(QStringLiteral("|")),
      m_settingsKey(QStringLiteral("UnknownDlg")),
      m_defaultExtension(QStringLiteral(".txt"))
{
}

CExporter::~CExporter() = default;

bool CExporter::Setup(CRocket *rocket, const QString &inputName, const QString &outputName)
{
    m_errorText.clear();
    // The names are stored before the rocket is checked, so a null rocket fails with the new names
    // in place and the earlier rocket kept.
    if (!setFileNames(inputName, outputName, m_defaultExtension))
        return false;
    if (!rocket) {
        m_errorText = QStringLiteral("CExporter::Setup - nul CRocket pointer.");
        return false;
    }
    m_rocket = rocket;
    return true;
}

bool CExporter::setFileNames(const QString &inputName, const QString &outputName, const QString &extension)
{
    m_inputName = inputName;
    m_outputName = outputName;
    // Only an extension given without its dot is added to the output name: "svg" turns "a/b" into
    // "a/b.svg" with base "a/b". The ending is compared with case, so "b.SVG" becomes "b.SVG.svg".
    if (!extension.isEmpty() && !extension.startsWith(QLatin1Char('.'))) {
        const QString dotted = QLatin1Char('.') + extension;
        if (!QFileInfo(m_outputName).fileName().endsWith(dotted))
            m_outputName += dotted;
        m_outputBase = withoutExtension(m_outputName);
    }
    if (m_outputName.isEmpty() && !setOutputFromInput(extension))
        return false;
    // Compared only now, when the output name has its final form, derived or extended.
    if (sameFile(m_outputName, m_inputName)) {
        m_errorText = tr("You can not specify the same file name for both input, and  output.  File name: %1").arg(m_inputName);
        return false;
    }
    return true;
}

bool CExporter::setOutputFromInput(const QString &extension)
{
    m_outputName = withoutExtension(m_inputName);
    m_outputBase = m_outputName;
    if (!extension.isEmpty())
        m_outputName += extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    return true;
}

QString CExporter::filterHolding(const QString &filters, const QString &extension)
{
    // The first entry containing the extension wins. An empty extension would be found at 0 and
    // pick the first entry, hence the check below.
    const int at = filters.indexOf(extension);
    if (at < 0 || extension.isEmpty())
        return QString();
    const int before = filters.lastIndexOf(QLatin1String(";;"), at);
    const int start = before < 0 ? 0 : before + 2;
    const int after = filters.indexOf(QLatin1String(";;"), at);
    // In "A (*.a);;B (*.b)", ".b" is found at 13 and the separator before it at 7, so the entry
    // starts at 9; with no separator after it, -1 takes the rest, "B (*.b)".
    return filters.mid(start, after < 0 ? -1 : after - start);
}

bool CExporter::selectOutputFile(QWidget *parent)
{
    QzanConfigFile *settings = theOrvexGlobal ? theOrvexGlobal->settings() : nullptr;
    if (settings) {
        settings->getString(QLatin1String(kExportersSection), m_settingsKey, QStringLiteral("./"), m_lastFolder);
        // "./" is what the lookup gives when no folder is stored yet; the user's data folder then
        // takes its place.
        if (m_lastFolder == QLatin1String("./"))
            m_lastFolder = theOrvexGlobal->userDataFolder;
    }
    QString start = m_lastFolder;
    if (!m_lastFolder.isEmpty() && m_outputName.contains(QLatin1Char('/'))) {
        QString folder = m_lastFolder;
        // The part taken from the output name starts with its slash, so the folder gives up its
        // own: "/x/" and "/a/b.csv" make "/x/b.csv".
        if (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        m_outputName = folder + m_outputName.mid(m_outputName.lastIndexOf(QLatin1Char('/')));
        m_outputBase = withoutExtension(m_outputName);
        m_selectedFilter = filterHolding(m_filter, m_defaultExtension);
        start = m_outputName;
    }
    QString chosenFilter = m_selectedFilter;
    // The file gets the extension of the chosen filter, whatever was typed.
    const QString chosen = chooseSaveFileName(parent, {m_caption, start, m_filter, m_caption}, chosenFilter,
                                              withFilterExtension, ReplaceQuestion::WhenRenamed);
    // An empty name means nothing was chosen: the stored folder, the confirmed name and the
    // default extension stay as they were.
    if (chosen.isEmpty())
        return false;
    m_selectedFilter = chosenFilter;
    m_lastFolder = chosen.left(chosen.lastIndexOf(QLatin1Char('/')) + 1);
    if (settings)
        settings->setString(QLatin1String(kExportersSection), m_settingsKey, m_lastFolder);
    m_outputName = chosen;
    m_outputBase = withoutExtension(chosen);
    m_confirmedName = chosen;
    const QString extension = filterExtension(chosenFilter);
    // Lets a later call preselect the same filter through filterHolding, unless the extension is
    // set anew before it.
    if (!extension.isEmpty())
        m_defaultExtension = extension;
    return true;
}

bool CExporter::mayReplaceOutput(QWidget *parent, const QString &title)
{
    // The names are compared as text, so an edit through setOutputName or outputNameField brings
    // the question back. A refusal leaves m_confirmedName alone, and the next call asks again.
    if (m_outputName == m_confirmedName)
        return true;
    if (!mayReplaceFile(parent, title, m_outputName))
        return false;
    m_confirmedName = m_outputName;
    return true;
}

bool CExporter::DoConversion()
{
    m_errorText = QStringLiteral("CExporter::DoConversion - No overload specified!");
    return false;
}

QString CExporter::reportCompleted()
{
    m_message = hasError() ? m_errorText : tr("Export completed.\nFile: %1").arg(m_outputName);
    return m_message;
}
