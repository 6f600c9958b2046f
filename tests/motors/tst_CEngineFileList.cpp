/*
 * Scans a folder of small files for motor files and checks which are listed, which are selected
 * and in what order. CEngineFileList keeps a selection mark for each entry, which
 * selectedPathsText() follows at once, while the two name lists change only when
 * rebuildNameLists() is called. The tests therefore rebuild before they read names, except where
 * they check that old names remain.
 */
#include "DatabaseTestSupport.h"
#include "motors/CEngineFileList.h"

#include <QTest>

class TestCEngineFileList : public QObject
{
    Q_OBJECT

    QString folder;

    QString pathOf(const QString &name) const { return QDir(folder).absoluteFilePath(name); }

    QStringList entryNames(const CEngineFileList &list) const
    {
        QStringList names;
        for (const CEngineFileList::Entry &entry : list.entries())
            names.append(entry.fileName);
        return names;
    }

private slots:
    // Qt Test calls this before each test. The names cover mixed case, several dots, a foreign
    // extension, a name without any dot and a folder that looks like a motor file.
    void init()
    {
        folder = dbtest::freshDir("files");
        for (const char *name : {"c.edx", "A.eng", "d.txt", "b.OXE", "motors.oxe.bak", "c6.maker.eng", "oxe"})
            dbtest::writeBytes(folder + QLatin1Char('/') + QLatin1String(name), "x");
        QDir(folder).mkdir(QStringLiteral("sub.eng"));
    }

    void listsMotorFilesOnly()
    {
        CEngineFileList list;
        list.scanFolder(folder, QString(), false);
        // The last extension decides, in either case, so motors.oxe.bak and the folder sub.eng
        // drop out. The order ignores case: b.OXE comes after A.eng and before c.edx.
        QCOMPARE(entryNames(list), QStringList({"A.eng", "b.OXE", "c.edx", "c6.maker.eng"}));
        QCOMPARE(list.entries().at(1).absolutePath, pathOf("b.OXE"));
        QString text = QStringLiteral("stale");
        list.selectedPathsText(text);
        QCOMPARE(text, QString());
    }

    void selectsByPathIgnoringCase()
    {
        CEngineFileList list;
        // Paths are separated by bars. Blank and unknown ones are skipped, and the upper-case path
        // still finds b.OXE, which is returned in its own spelling.
        list.scanFolder(folder, pathOf("b.OXE").toUpper() + "|/no/such/file.eng||" + pathOf("c.edx"), false);
        QString text;
        list.selectedPathsText(text);
        QCOMPARE(text, pathOf("b.OXE") + QLatin1Char('|') + pathOf("c.edx"));
        list.scanFolder(folder, QString(), true);
        list.selectedPathsText(text);
        QCOMPARE(text.split(QLatin1Char('|')).size(), 4);
    }

    void selectsByExactName()
    {
        CEngineFileList list;
        list.scanFolder(folder, QString(), false);
        // Unlike the paths given to scanFolder(), names given here must match in case, so this
        // selects nothing. A bare name or a full path will do.
        list.setSelected("C.EDX", true);
        list.rebuildNameLists();
        QCOMPARE(list.selectedNames(), QStringList());
        list.setSelected("c.edx", true);
        list.setSelected(pathOf("A.eng"), true);
        QString text;
        list.selectedPathsText(text);
        QCOMPARE(text, pathOf("A.eng") + QLatin1Char('|') + pathOf("c.edx"));
        list.rebuildNameLists();
        QCOMPARE(list.selectedNames(), QStringList({"A.eng", "c.edx"}));
        QCOMPARE(list.unselectedNames(), QStringList({"b.OXE", "c6.maker.eng"}));
    }

    void newScanKeepsNameListsUntilRebuilt()
    {
        CEngineFileList list;
        list.scanFolder(folder, QString(), true);
        list.rebuildNameLists();
        // The folder does not exist, so the entries become empty while the four names of the
        // earlier scan stay until the next rebuild.
        list.scanFolder(folder + "/none", QString(), true);
        QVERIFY(list.entries().isEmpty());
        QCOMPARE(list.selectedNames().size(), 4);
        list.setAllSelected(false);
        list.rebuildNameLists();
        QVERIFY(list.selectedNames().isEmpty());
        list.clear();
        QVERIFY(list.unselectedNames().isEmpty());
    }
};

ORVEX_TEST(TestCEngineFileList)
#include "tst_CEngineFileList.moc"
