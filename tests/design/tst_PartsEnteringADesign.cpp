#include "DesignBuilder.h"
#include "DesignFixture.h"
#include "EditorActions.h"
#include "EditorFixture.h"
#include "ElementComparison.h"
#include "common/NestedXml.h"
#include "common/TestMain.h"
#include "components/CSubAssembly.h"
#include "design/CRocketStageParts.h"
#include "design/CSubAssemblyController.h"

#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// A body tube holding fins, both of values their editors take.
CBodyTube *addHostileTube(CRocket &rocket, CRocketPartList &list)
{
    CBodyTube *tube = addTube(rocket, list, QStringLiteral("Hostile tube"));
    tube->setID(40.5);
    CFinSet *fins = addFins(rocket, tube->attachedParts(), QStringLiteral("Hostile fins"), 3);
    fins->setRootChord(60);
    fins->setSemiSpan(40);
    fins->setThickness(2);
    return tube;
}

// The text with the first occurrence of each of what in the hostile tube's element replaced by its
// replacement; empty when one is missing.
QString edited(QString text, const QStringList &what, const QStringList &replacement)
{
    const int tube = text.indexOf(QStringLiteral("<BodyTube>"));
    for (int i = 0; i < what.size(); ++i) {
        const int at = tube < 0 ? -1 : text.indexOf(what[i], tube);
        if (at < 0)
            return QString();
        text.replace(at, what[i].size(), replacement.value(i));
    }
    return text;
}

} // namespace

// Parts that enter a design, pasted or loaded from a sub-assembly's file, pass the checks of an open:
// one whose values its editor refuses, or whose count was held at its bound as it was read, is named
// in a message and nothing is added; parts that pass are added.
class TestPartsEnteringADesign : public QObject
{
    Q_OBJECT
private slots:
    void refusedPartsAreNotTaken_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QStringList>("what");
        QTest::addColumn<QStringList>("replacement");
        QTest::addColumn<QString>("named"); // empty: the parts are taken
        const struct
        {
            const char *name;
            QStringList what;
            QStringList replacement;
            const char *named;
        } values[] = {
            {"negative length", {"<Len>300.</Len>"}, {"<Len>-50.</Len>"},
             "They hold values that their editors refuse:\nHostile tube: The length must be greater than zero.\n"},
            {"NaN mass", {"<KnownMass>0.</KnownMass>", "<UseKnownCG>0</UseKnownCG>"},
             {"<KnownMass>nan</KnownMass>", "<UseKnownCG>1</UseKnownCG>"},
             "They hold values that their editors refuse:\nHostile tube: The mass override must be greater than "
             "zero.\n"},
            {"count out of range", {"<FinCount>3</FinCount>"}, {"<FinCount>1000</FinCount>"},
             "They hold more than a part can:\nHostile fins has 1000 fins; it is given 32.\n"},
            {"values taken", {"<Len>300.</Len>"}, {"<Len>350.</Len>"}, ""},
        };
        for (const bool paste : {true, false}) {
            for (const auto &value : values)
                QTest::addRow("%s %s", paste ? "pasted" : "loaded", value.name)
                    << paste << value.what << value.replacement << value.named;
        }
    }
    void refusedPartsAreNotTaken()
    {
        QFETCH(bool, paste);
        QFETCH(QStringList, what);
        QFETCH(QStringList, replacement);
        QFETCH(QString, named);
        if (paste)
            pasteEdited(what, replacement, named);
        else
            loadEdited(what, replacement, named);
    }

    // Parts past the design file's bound of parts, or nested past the readers' depth, are not read: a
    // paste, as a sub-assembly's load, shows the reader's report, and the design stays as it was.
    void unreadablePartsAreNamed_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QByteArray>("parts"); // the part elements of the clipboard or the file
        QTest::addColumn<QString>("report");
        const struct
        {
            const char *name;
            QByteArray parts;
            const char *error;
        } rows[] = {
            {"10,001 parts", QByteArray("<MassObject/>").repeated(10001),
             "Error: 1015 The file holds more than 10000 part elements."},
            {"parts nested past 4,000 levels",
             orvextest::nestedXml("", "<MassObject><AttachedParts>", "</AttachedParts></MassObject>", 2001, ""),
             "Error: 1015 Elements are nested deeper than 4000 levels."},
        };
        for (const bool paste : {true, false}) {
            for (const auto &row : rows)
                QTest::addRow("%s %s", paste ? "pasted" : "loaded", row.name)
                    << paste << row.parts
                    << QStringLiteral("Failed to parse the XML content:\n%1\n").arg(QLatin1String(row.error));
        }
    }
    void unreadablePartsAreNamed()
    {
        QFETCH(bool, paste);
        QFETCH(QByteArray, parts);
        QFETCH(QString, report);
        if (paste) {
            DesignFixture f;
            CRocket &rocket = f.rocket();
            addPart(rocket, rocket.stage3Parts(), PartType::NoseCone, QStringLiteral("Nose"));
            CBodyTube *airframe = addTube(rocket, rocket.stage3Parts(), QStringLiteral("Airframe"));
            QApplication::clipboard()->setText(QString::fromUtf8(
                "<StageParts>\n  <FromLocalInstance>0</FromLocalInstance>\n  <StageParts>\n" + parts
                + "\n  </StageParts>\n</StageParts>\n"));
            f.select(airframe);
            const QStringList before = designTexts(rocket);
            f.host.refreshes.clear();
            f.tree().paste();
            QCOMPARE(f.prompts.texts("message"), QStringList{"The parts of the clipboard are not pasted.\n" + report});
            QCOMPARE(f.prompts.titles(), QStringList{"Orvex"});
            QCOMPARE(designTexts(rocket), before);
            QVERIFY(f.host.refreshes.isEmpty());
            if (QTest::currentDataTag() == QLatin1String("pasted 10,001 parts")) {
                QMessageBox box(QMessageBox::Warning, f.prompts.titles().last(), f.prompts.texts("message").last());
                box.show();
                QVERIFY(QTest::qWaitForWindowExposed(&box));
                QVERIFY(box.grab().save(screenshotPath("paste-refused-past-the-part-bound")));
            }
            return;
        }
        EditorFixture f;
        CRocket &rocket = f.document.rocket();
        const QString file = f.folder.path() + QStringLiteral("/unreadable.oxa");
        writeFile(file, "<SubAssembly><AttachedParts>" + parts + "</AttachedParts></SubAssembly>");
        QStringList before;
        loadIntoANewGroup(f, file, before);
        QCOMPARE(f.prompts.texts("message"), QStringList{"Failed to read sub assembly.\n" + report});
        QCOMPARE(designTexts(rocket), before);
    }

private:
    // Loads the file through the sub-assembly editor into a new group of the airframe that holds a
    // payload; before is the design's texts just before the load.
    static CSubAssembly *loadIntoANewGroup(EditorFixture &f, const QString &file, QStringList &before)
    {
        CRocket &rocket = f.document.rocket();
        auto *group = static_cast<CSubAssembly *>(addPart(rocket, f.airframe->attachedParts(), PartType::SubAssembly,
                                                          QStringLiteral("Group")));
        addPart(rocket, group->attachedParts(), PartType::MassObject, QStringLiteral("Payload"))->setKnownMass(5);
        before = designTexts(rocket);
        auto *editor = f.open<CSubAssemblyController>(group);
        editor->setDocument(&f.document);
        f.prompts.answer(file);
        QTest::mouseClick(f.widget<QPushButton>("saLoadFromFile"), Qt::LeftButton);
        return group;
    }

    // Copies the hostile tube, edits the clipboard's text and pastes it with the airframe selected.
    static void pasteEdited(const QStringList &what, const QStringList &replacement, const QString &named)
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        addPart(rocket, rocket.stage3Parts(), PartType::NoseCone, QStringLiteral("Nose"));
        CBodyTube *airframe = addTube(rocket, rocket.stage3Parts(), QStringLiteral("Airframe"));
        CBodyTube *hostile = addHostileTube(rocket, rocket.stage3Parts());
        f.select(hostile);
        f.tree().copy();
        rocket.stage3Parts().removeOne(hostile);
        delete hostile;
        const QString text = edited(QApplication::clipboard()->text(), what, replacement);
        QVERIFY(!text.isEmpty());
        QApplication::clipboard()->setText(text);
        f.select(airframe);
        const QStringList before = designTexts(rocket);
        f.host.refreshes.clear();
        f.tree().paste();
        if (named.isEmpty()) {
            QCOMPARE(f.prompts.texts("message"), QStringList());
            QCOMPARE(designTexts(rocket).size(), before.size() + 2);
            QCOMPARE(rocket.stage3Parts().last()->name(), QStringLiteral("Hostile tube"));
            return;
        }
        QCOMPARE(f.prompts.texts("message"), QStringList{"The parts of the clipboard are not pasted.\n" + named});
        QCOMPARE(designTexts(rocket), before);
        QVERIFY(f.host.refreshes.isEmpty());
    }

    // Saves a group of the hostile tube as a sub-assembly's file, edits the file and loads it into
    // another group of the design.
    static void loadEdited(const QStringList &what, const QStringList &replacement, const QString &named)
    {
        EditorFixture f;
        CRocket &rocket = f.document.rocket();
        const QString file = f.folder.path() + QStringLiteral("/hostile.oxa");
        CSubAssembly source;
        addHostileTube(rocket, source.attachedParts());
        source.setDiskFileName(file);
        QString errorText;
        QVERIFY(source.saveToFile(errorText));
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = edited(QString::fromUtf8(saved.readAll()), what, replacement);
        saved.close();
        QVERIFY(!text.isEmpty());
        writeFile(file, text.toUtf8());

        QStringList before;
        CSubAssembly *group = loadIntoANewGroup(f, file, before);
        if (named.isEmpty()) {
            QCOMPARE(f.prompts.texts("message"), QStringList());
            QCOMPARE(group->attachedParts().size(), 1);
            QCOMPARE(group->attachedParts().first()->name(), QStringLiteral("Hostile tube"));
            return;
        }
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"Failed to read sub assembly.\nIts parts are not taken.\n" + named});
        QCOMPARE(designTexts(rocket), before);
    }
};

ORVEX_TEST(TestPartsEnteringADesign)
#include "tst_PartsEnteringADesign.moc"
