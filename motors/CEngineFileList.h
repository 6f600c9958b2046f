#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The motor files of a folder, each with a selected flag: the choice of files that make up the
// motor collection, kept as one text of absolute paths joined by "|".
class CEngineFileList
{
public:
    struct Entry
    {
        bool selected = false;
        QString fileName;     // without the folder
        QString absolutePath;
    };

    // The three lists empty.
    void init();
    void clear();
    // Lists the folder's files of a motor file format (MotorFileFormats), sorted by name
    // ignoring case, replacing the entries; selects those whose absolute path, ignoring case,
    // is one of the "|"-separated selectedPaths, or every one with selectAll. The name lists stay.
    void scanFolder(const QString &folder, const QString &selectedPaths, bool selectAll);
    // The absolute paths of the selected entries joined by "|"; empty when none is selected.
    void selectedPathsText(QString &text) const;
    // Fills the name lists from the entries, in entry order.
    void rebuildNameLists();
    // Every entry whose file name or absolute path equals text exactly takes the flag.
    void setSelected(const QString &text, bool selected);
    void setAllSelected(bool selected);

    const QList<Entry> &entries() const { return m_entries; }
    const QStringList &selectedNames() const { return m_selectedNames; }
    const QStringList &unselectedNames() const { return m_unselectedNames; }

private:
    QList<Entry> m_entries;
    QStringList m_selectedNames;
    QStringList m_unselectedNames;
};
