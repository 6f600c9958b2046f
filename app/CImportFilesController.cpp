#include "app/CImportFilesController.h"

#include "app/CFileCopier.h"
#include "app/ResolvedPaths.h"
#include "dbtools/MotorFileNames.h"
#include "foundation/QzanPromptService.h"
#include "foundation/RegularFile.h"
#include "motors/MotorFileFormats.h"
#include "motors/MotorTextReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

namespace {

struct KindTexts
{
    const char *title;
    const char *heading;
    QString (*fileFilter)(); // null for none
    const char *sourceFolder;
    const char *destinationFolder;
};

// By kind.
const KindTexts kKindTexts[] = {
    {"", "", nullptr, "", ""},
    {QT_TRANSLATE_NOOP("CImportFilesController", "Orvex - Import engine files"),
     QT_TRANSLATE_NOOP("CImportFilesController", "Engine file import"), MotorFileFormats::openFilter, "./DataImport",
     "./Data"},
};

QString tr(const char *text)
{
    return QCoreApplication::translate("CImportFilesController", text);
}

// Whether the two motor files hold the same bytes; a file larger than a motor file is read is no
// motor file, and kept beside the other.
bool sameBytes(const QString &a, const QString &b)
{
    const qint64 chunkSize = 1 << 20;
    RegularFile first(a);
    RegularFile second(b);
    QString reason;
    if (first.size() != second.size() || !openRegularFile(first, kMaxMotorFileBytes, reason)
        || !openRegularFile(second, kMaxMotorFileBytes, reason))
        return false;
    while (!first.atEnd()) {
        if (first.read(chunkSize) != second.read(chunkSize))
            return false;
    }
    return first.error() == QFileDevice::NoError && second.error() == QFileDevice::NoError;
}

// The name the file is copied under: its own, or beside a file of that name that the folder holds
// (which stays); empty when that file holds the same bytes already.
QString copyName(const QString &path, const QString &folder, const QString &name)
{
    const QString existing = folder + QLatin1Char('/') + name;
    if (!QFileInfo(existing).isFile())
        return name;
    if (sameBytes(path, existing))
        return QString();
    const QDir entries(folder);
    return MotorFileNames(entries.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        .besideName(name);
}

} // namespace

CImportFilesController::CImportFilesController() : CImportFilesController(Plain)
{
}

CImportFilesController::CImportFilesController(int kind) : m_kind(kind)
{
    const KindTexts &texts = kKindTexts[kind];
    m_title = *texts.title ? tr(texts.title) : QString();
    m_heading = *texts.heading ? tr(texts.heading) : QString();
    m_fileFilter = texts.fileFilter ? texts.fileFilter() : QString();
    m_sourceFolder = QLatin1String(texts.sourceFolder);
    m_destinationFolder = QLatin1String(texts.destinationFolder);
}

CImportFilesController::~CImportFilesController() = default;

QString CImportFilesController::rejectionReason(const QString &) const
{
    return QString();
}

int CImportFilesController::importFiles(QWidget *parent)
{
    const QString source = resolvedDataPath(m_sourceFolder);
    const QString destination = resolvedDataPath(m_destinationFolder);
    const QStringList chosen = QzanPromptService::current()->openFileNames(parent, m_title, source, m_fileFilter);

    m_report = QStringLiteral("<h1>%1</h1>").arg(m_heading) + QStringLiteral("<p>");
    CFileCopier copier(parent);
    int copied = 0;
    QStringList failed;
    QStringList inPlace;
    for (int i = 0; i < chosen.size(); ++i) {
        const QString path = QString(chosen[i]).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        // Names go into the rich text of the summary as written.
        const QString folder = path.left(slash);
        const QString name = path.mid(slash + 1);
        const QString shownName = name.toHtmlEscaped();
        if (i == 0) {
            m_report += tr("From: <b>%1</b><br>").arg(folder.toHtmlEscaped())
                + tr("To: <b>%1</b><br>").arg(destination.toHtmlEscaped())
                + tr("Files:<br>");
        }
        // A file that already is the destination is the copier's to leave alone.
        const bool isDestination =
            QFileInfo(path).absoluteFilePath() == QFileInfo(destination + QLatin1Char('/') + name).absoluteFilePath();
        const QString reason = isDestination ? QString() : rejectionReason(path);
        if (!reason.isEmpty()) {
            failed << QStringLiteral("<b>%1</b>: %2<br>").arg(shownName, reason.toHtmlEscaped());
            continue;
        }
        const QString copiedName = isDestination ? name : copyName(path, destination, name);
        if (copiedName.isEmpty()) {
            inPlace << QStringLiteral("<b>%1</b><br>").arg(shownName);
            continue;
        }
        switch (copier.copyFile(path, destination, kMaxMotorFileBytes, copiedName)) {
        case CFileCopier::Copied:
            ++copied;
            m_report += copiedName == name
                            ? QStringLiteral("<b>%1</b><br>").arg(shownName)
                            : tr("<b>%1</b> as <b>%2</b>: a file of that name is there already and stays as it "
                                 "was.<br>")
                                  .arg(shownName, copiedName.toHtmlEscaped());
            break;
        case CFileCopier::AlreadyInPlace:
            inPlace << QStringLiteral("<b>%1</b><br>").arg(shownName);
            break;
        case CFileCopier::Failed:
            failed << QStringLiteral("<b>%1</b>: %2<br>").arg(shownName, copier.lastFailure().toHtmlEscaped());
            break;
        }
    }
    if (copied > 0)
        m_report += tr("<p>Total copied: %1</p>").arg(copied);
    else
        m_report = tr("<b>No engine files imported.</b><br><br>");
    if (!failed.isEmpty())
        m_report += tr("<p>Not copied:<br>%1</p>").arg(failed.join(QString()));
    if (!inPlace.isEmpty())
        m_report += tr("<p>Already in the destination folder:<br>%1</p>").arg(inPlace.join(QString()));
    m_report += QStringLiteral("</p>");

    const bool allCopied = copied > 0 && failed.isEmpty();
    QzanPromptService::current()->document(
        parent, allCopied ? QzanPromptService::Information : QzanPromptService::Warning, m_title, m_report);
    return copied;
}
