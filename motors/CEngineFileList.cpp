/*
 * Scans a folder into entries, flags the chosen ones and turns the choice into text and back. The
 * entries hold the state; the two name lists are copies that change only in rebuildNameLists and
 * clear, so call rebuildNameLists after a scan or a flag change. Text from selectedPathsText can
 * go back into scanFolder to restore a choice.
 */
#include "motors/CEngineFileList.h"

#include "motors/MotorFileFormats.h"

#include <QDir>
#include <QFileInfo>

void CEngineFileList::init()
{
    clear();
}

void CEngineFileList::clear()
{
    m_entries.clear();
    m_selectedNames.clear();
    m_unselectedNames.clear();
}

void CEngineFileList::scanFolder(const QString &folder, const QString &selectedPaths, bool selectAll)
{
    // Old flags go with the old entries, so a choice survives a rescan only through selectedPaths.
    m_entries.clear();
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        // A backup such as "motors.oxe.bak" is none.
        if (MotorFileFormats::ofFileName(file.fileName()))
            m_entries.append({false, file.fileName(), file.absoluteFilePath()});
    }
    if (selectedPaths.isEmpty() && !selectAll)
        return;
    // Empty parts are harmless: "a||b" yields "a", "" and "b", and "" equals no absolute path.
    // Paths not found in the folder are dropped silently.
    for (const QString &path : selectedPaths.split(QLatin1Char('|'), Qt::KeepEmptyParts)) {
        const QString wanted = path.toLower();
        for (Entry &entry : m_entries) {
            if (entry.absolutePath.toLower() == wanted)
                entry.selected = true;
        }
    }
    if (selectAll)
        setAllSelected(true);
}

void CEngineFileList::selectedPathsText(QString &text) const
{
    QStringList paths;
    for (const Entry &entry : m_entries) {
        if (entry.selected)
            paths.append(entry.absolutePath);
    }
    text = paths.join(QLatin1Char('|'));
}

void CEngineFileList::rebuildNameLists()
{
    m_selectedNames.clear();
    m_unselectedNames.clear();
    for (const Entry &entry : qAsConst(m_entries))
        (entry.selected ? m_selectedNames : m_unselectedNames).append(entry.fileName);
}

void CEngineFileList::setSelected(const QString &text, bool selected)
{
    for (Entry &entry : m_entries) {
        if (entry.fileName == text || entry.absolutePath == text)
            entry.selected = selected;
    }
}

void CEngineFileList::setAllSelected(bool selected)
{
    for (Entry &entry : m_entries)
        entry.selected = selected;
}
