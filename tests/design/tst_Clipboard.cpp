/*
 * Drives the design tree's copy, cut and paste against a small two-stage rocket and checks the
 * clipboard text, the part lists, the refreshes and the prompts that follow. Most tests take one
 * path: build the design on a DesignFixture, select a node, copy it or put text on the clipboard
 * by hand, select a target, paste, and compare with the state before. Stage 1 of a selection is
 * the list stage3Parts() and stage 2 is stage2Parts(). Tests that count refreshes after a paste
 * clear the host's list just before it, so that set-up and selection do not count. The last tests
 * go below the clipboard, to the record that carries the parts and to the rule that decides where
 * a part may go.
 */
#include "DesignBuilder.h"
#include "DesignFixture.h"
#include "EditorActions.h"
#include "ElementComparison.h"
#include "common/TestMain.h"
#include "components/CTransition.h"
#include "design/CRocketPartNode.h"
#include "design/CRocketStageParts.h"
#include "foundation/QzanErrors.h"

#include <QClipboard>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// A part that cannot be written: its element fails as a full disk would.
class UnwritablePart : public CRocketPart
{
public:
    // Fails without touching the stream. aFailedCopy() hangs this part below a tube, so the error
    // has to come up through the tube's own writing before the copy can fail.
    int32_t writeXmlB(QzanXmlStream &) const override { return QzanResult::FileIO; }
};

// Reads the same mode that setClipboardText() writes. On X11 the mouse selection is a separate
// buffer and would not show what a copy put here.
QString clipboardText()
{
    return QApplication::clipboard()->text(QClipboard::Clipboard);
}

void setClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QList<int> allSerials(CRocket &rocket)
{
    QList<int> serials;
    // The three stage numbers are walked whatever the design's stage count is, so a part that
    // landed in an unused stage is checked too.
    for (int stage = 1; stage <= 3; ++stage)
        collectSerials(rocket.stagePartsByNumber(stage), serials);
    return serials;
}

bool allUnique(const QList<int> &values)
{
    // A set drops repeats: 4, 7, 7 makes a set of two against a list of three, so the answer is
    // false. An empty list counts as unique.
    return QSet<int>(values.begin(), values.end()).size() == values.size();
}

// Whether two part trees hold the same saved values, serial numbers left out, at every level.
bool equalButSerials(const CRocketPart &a, const CRocketPart &b)
{
    // This goes first because the loops below use a's element indexes and a's child count on b as
    // well; they fit only when the types and the counts agree.
    if (a.partType() != b.partType() || a.attachedParts().size() != b.attachedParts().size())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const int kind = a.elementKind(i);
        // Elements of the other kinds are passed over here; the attached parts are compared by the
        // recursion at the end instead.
        const bool saved = kind == QzanElementKind::Element || kind == QzanElementKind::Attribute
                           || kind == QzanElementKind::RawText;
        if (!saved || QByteArray(a.elementName(i)) == "SerialNo")
            continue;
        QString left, right;
        a.elementTextAt(i, left);
        b.elementTextAt(i, right);
        if (left != right) {
            // The caller's QVERIFY would report only "false", so the first differing element is
            // logged with both of its values.
            qWarning() << a.elementName(i) << left << right;
            return false;
        }
    }
    for (int k = 0; k < a.attachedParts().size(); ++k) {
        if (!equalButSerials(*a.attachedParts()[k], *b.attachedParts()[k]))
            return false;
    }
    return true;
}

// The part's tree with its masses computed, as a copy of it at this moment.
std::unique_ptr<CRocketPart> computedSnapshot(CRocket &rocket, CRocketPart &part)
{
    // The part and the parts attached to it are recalculated before the clone is taken, because
    // the comparison covers computed values as well as entered ones. The clone belongs to the
    // caller and does not follow later changes of the design.
    rocket.updatePart(&part, UpdateStep::Recalculate);
    rocket.updatePartList(part.attachedParts(), UpdateStep::Recalculate);
    return std::unique_ptr<CRocketPart>(part.clone());
}

// A sustainer of a nose cone and an airframe holding a motor tube and fins with a pod; a booster tube.
// A paste takes only parts of values their editors take.
void buildClipboardDesign(CRocket &rocket)
{
    // Tests look parts up by these names and rely on the order: "nose" then "airframe" in the
    // first stage, "mmt" then "fins" on the airframe. A new part or a new order here changes the
    // sizes and indexes that they expect.
    rocket.setStageCount(2);
    addPart(rocket, rocket.stage3Parts(), PartType::NoseCone, "nose");
    CBodyTube *airframe = addTube(rocket, rocket.stage3Parts(), "airframe");
    addTube(rocket, airframe->attachedParts(), "mmt", true);
    CFinSet *fins = addFins(rocket, airframe->attachedParts(), "fins", 3);
    fins->setRootChord(60);
    fins->setSemiSpan(40);
    fins->setThickness(2);
    // The pod gives the tree a third level, so that copying, pasting and renumbering are tested on
    // parts within attached parts.
    addPart(rocket, fins->attachedParts(), PartType::ExternalPod, "pod");
    addTube(rocket, rocket.stage2Parts(), "booster tube");
}

} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before each test function and again before each data row, so text left
    // by one row cannot be pasted by the next.
    void init() { setClipboardText(QString()); }

    // The copy is the record's XML: outer StageParts, FromLocalInstance 0, the inner StageParts with
    // the part elements, two blanks of indent per level, no declaration.
    void theTextOfACopy()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        f.select(partNamed(rocket, "airframe"));
        f.tree().copy();
        QVERIFY(f.tree().copyDone());

        // The text ends with a line break, which would give an empty last string; skipping empty
        // parts makes lines.last() the closing tag.
        const QStringList lines = clipboardText().split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 8);
        QCOMPARE(lines[0], QString("<StageParts>"));
        QCOMPARE(lines[1], QString("  <FromLocalInstance>0</FromLocalInstance>"));
        QCOMPARE(lines[2], QString("  <StageParts>"));
        QCOMPARE(lines[3], QString("    <BodyTube>"));
        QCOMPARE(lines[lines.size() - 3], QString("    </BodyTube>"));
        QCOMPARE(lines[lines.size() - 2], QString("  </StageParts>"));
        QCOMPARE(lines.last(), QString("</StageParts>"));
        QVERIFY(!clipboardText().contains("<?xml"));
        // The blanks follow from the nesting. The airframe stands at 4, so its name is at 6; its
        // list of attached parts is at 6, mmt at 8 and mmt's name at 10. The fins are at 8 too,
        // their list at 10, the pod at 12 and its name at 14.
        QVERIFY(lines.contains("      <Name>airframe</Name>"));
        QVERIFY(lines.contains("          <Name>mmt</Name>"));
        QVERIFY(lines.contains("              <Name>pod</Name>"));

        // Each line is indented by two blanks per open element.
        const QRegularExpression start("^<([A-Za-z]+)[ >]");
        const QRegularExpression end("^</[A-Za-z]+>$");
        // Matches an element that opens and closes on one line; \1 asks for the same name in both
        // tags. Such a line leaves the depth as it is.
        const QRegularExpression simple("^<([A-Za-z]+)[^>]*>.*</\\1>$");
        int depth = 0;
        for (const QString &line : lines) {
            const QString tag = line.trimmed();
            // A closing tag stands at its parent's depth, so the depth drops before the
            // comparison, while an opening tag raises it afterwards. At depth 2, "<BodyTube>"
            // needs 4 blanks and makes the depth 3; "</BodyTube>" brings it back to 2 and needs 4
            // blanks again.
            if (end.match(tag).hasMatch())
                --depth;
            QCOMPARE(line.size() - tag.size(), 2 * depth);
            if (start.match(tag).hasMatch() && !simple.match(tag).hasMatch() && !tag.endsWith("/>"))
                ++depth;
        }
        // Zero at the end shows that the opened elements were closed again.
        QCOMPARE(depth, 0);
    }

    // A stage's copy holds every part of its list, in order.
    void copyingAStage()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        // A null part with a stage number selects the stage's own node.
        f.select(nullptr, 1);
        f.tree().copy();
        const QString text = clipboardText();
        QVERIFY(text.indexOf("<Name>nose</Name>") < text.indexOf("<Name>airframe</Name>"));
        QVERIFY(!text.contains("booster tube"));
        QVERIFY(text.contains("\n    <NoseCone>\n"));
    }

    // Pasting onto the body tube: the new fin set equals the copied one but for serial numbers,
    // which are unique in the design; its node becomes current and the design refreshes.
    void pastingAFinSetOntoItsTube()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        CRocketPart *airframe = partNamed(rocket, "airframe");
        CRocketPart *fins = partNamed(rocket, "fins");
        // Taken before the copy, so that the snapshot and the clipboard text describe the same
        // state of the fins.
        const std::unique_ptr<CRocketPart> copied = computedSnapshot(rocket, *fins);
        f.select(fins);
        f.tree().copy();
        f.select(airframe);
        f.host.refreshes.clear();
        f.tree().paste();

        // The airframe held mmt and fins; the pasted set is the third part and stands last.
        QCOMPARE(airframe->attachedParts().size(), 3);
        CRocketPart *pasted = airframe->attachedParts().last();
        QVERIFY(pasted != fins);
        QVERIFY(equalButSerials(*pasted, *copied));
        QCOMPARE(pasted->rocket(), &rocket);
        // The pod inside the pasted fins needs the rocket pointer too, not just the part at the
        // top of the pasted tree.
        QCOMPARE(pasted->attachedParts().first()->rocket(), &rocket);
        QVERIFY(allUnique(allSerials(rocket)));
        // The list must hold exactly one entry: pasting a part together with its pod refreshes the
        // design once.
        QCOMPARE(f.host.refreshes, QList<int>{0x0FFFFFFF});
        QCOMPARE(f.controller->selection().part, pasted);
        // A part added later gets a number of its own too.
        f.select(airframe);
        f.controller->addParachute();
        QVERIFY(allUnique(allSerials(rocket)));
    }

    // A tube pasted onto itself is a new tube right after it.
    void pastingATubeOntoItself()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        CRocketPart *airframe = partNamed(rocket, "airframe");
        const std::unique_ptr<CRocketPart> copied = computedSnapshot(rocket, *airframe);
        f.select(airframe);
        f.tree().copy();
        f.tree().paste();
        // The pasted tube joins the list that holds the selected tube, not the tube's own attached
        // parts: nose, airframe, new tube.
        QCOMPARE(rocket.stage3Parts().size(), 3);
        QCOMPARE(rocket.stage3Parts()[1], airframe);
        QVERIFY(equalButSerials(*rocket.stage3Parts()[2], *copied));
        QVERIFY(allUnique(allSerials(rocket)));
    }

    // A stage of tubes pasted onto a booster's node goes to the end of its list, in order.
    void pastingAStageOntoABooster()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        // A nose cone may not go onto a booster and would refuse the whole paste. takeFirst() only
        // takes the pointer out of the list, so the part is deleted by hand.
        CRocketPart *first = rocket.stage3Parts().takeFirst(); // no nose cone in the copy
        delete first;
        auto *boatTail = static_cast<CTransition *>(addPart(rocket, rocket.stage3Parts(), PartType::Transition, "boat tail"));
        // The sizes are set explicitly because a paste checks the values of the parts it reads.
        boatTail->setFrontDia(41.6);
        boatTail->setRearDia(30);
        boatTail->setLen(40);
        f.select(nullptr, 1);
        f.tree().copy();
        f.select(nullptr, 2);
        f.tree().paste();
        QStringList names;
        for (CRocketPart *part : rocket.stage2Parts())
            names << part->name();
        // The tube that was there stays first, and the pasted parts follow in the order of the
        // stage they came from.
        QCOMPARE(names, (QStringList{"booster tube", "airframe", "boat tail"}));
    }

    // One part that may not go to the selection refuses the whole paste: nothing changes, and a
    // message names the part and the selection.
    void aRefusedPartRefusesThePaste_data()
    {
        QTest::addColumn<QString>("copied");   // a part's name, "stage 1", or "group": a sub-assembly with fins
        QTest::addColumn<QString>("selected"); // a part's name, or "stage 1" / "stage 2"
        QTest::addColumn<QString>("named");
        // The blank at the start joins the text to the quoted part name, and %1 takes the target,
        // quotes included: "fins" may not go to "nose".
        const QString again = QStringLiteral(" may not go to %1. Select a part or a stage that may hold it, and "
                                             "paste again.");
        QTest::newRow("a stage with a nose cone onto a booster")
            << "stage 1" << "stage 2" << "\"nose\"" + again.arg("the stage \"Booster\"");
        QTest::newRow("a fin set onto the sustainer's stage")
            << "fins" << "stage 1" << "\"fins\"" + again.arg("the stage \"Sustainer\"");
        QTest::newRow("a fin set onto a nose cone") << "fins" << "nose" << "\"fins\"" + again.arg("\"nose\"");
        QTest::newRow("a fin set with nothing selected")
            << "fins" << "" << "\"fins\" may not go where nothing is selected. Select a part or a stage that may hold "
                               "it, and paste again.";
        // The group itself could go onto the stage; the message has to name the part inside it
        // that may not.
        QTest::newRow("a sub-assembly holding fins onto a stage")
            << "group" << "stage 1" << "\"fins in group\"" + again.arg("the stage \"Sustainer\"");
    }
    void aRefusedPartRefusesThePaste()
    {
        QFETCH(QString, copied);
        QFETCH(QString, selected);
        QFETCH(QString, named);
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        // Turns a row's text into a selection: empty for none, "stage N" by its last digit,
        // otherwise a part's name. For none, the tree is refreshed before the current item is
        // cleared, so that the refresh cannot put a current node back.
        const auto select = [&f, &rocket](const QString &what) {
            if (what.isEmpty()) {
                f.controller->refreshComponentTree();
                f.tree().setCurrentItem(nullptr);
            } else if (what.startsWith("stage")) {
                f.select(nullptr, what.right(1).toInt());
            } else {
                f.select(partNamed(rocket, what));
            }
        };
        // The group is not in the design, so the tree has no node to copy it from. Its text is
        // written straight through the record's stream instead.
        if (copied == QLatin1String("group")) {
            std::unique_ptr<CRocketPart> group(rocketPartClassOfType(PartType::SubAssembly)->create(&rocket));
            group->setName("group");
            addTube(rocket, group->attachedParts(), "tube in group");
            addFins(rocket, group->attachedParts(), "fins in group", 3);
            CRocketStageParts record;
            // A new record starts with the flag set, and a paste ignores text with the flag at 1,
            // so it is cleared to look like a real copy. The record only borrows the group, which
            // stays with its unique_ptr.
            record.setFromLocalInstance(false);
            record.setParts({group.get()});
            QByteArray bytes;
            CRocketStageParts_Stream stream(&bytes, QIODevice::WriteOnly);
            QCOMPARE(stream.writeTo(record), 0);
            // Flushed before the bytes are read, so that nothing is still held back in the stream.
            stream.flush();
            setClipboardText(QString::fromUtf8(bytes));
        } else {
            select(copied);
            f.tree().copy();
        }
        select(selected);
        // Taken after the target is selected, so that the comparison covers the paste alone.
        const QStringList before = designTexts(rocket);
        f.host.refreshes.clear();
        f.tree().paste();
        QCOMPARE(designTexts(rocket), before);
        QVERIFY(f.host.refreshes.isEmpty());
        // Comparing the whole list also fails when a second message is shown, for instance one per
        // refused part.
        QCOMPARE(f.prompts.texts("message"), QStringList{"The parts of the clipboard are not pasted.\n" + named});
        QCOMPARE(f.prompts.titles(), QStringList{"Orvex"});
        // One row also saves a picture of the message. The box is shown with show(), since exec()
        // would wait for a click, and it must be exposed before it is grabbed. Comparing through
        // QLatin1String compares the characters of the tag, not its address.
        if (QTest::currentDataTag() == QLatin1String("a fin set onto the sustainer's stage")) {
            QMessageBox box(QMessageBox::Warning, f.prompts.titles().last(), f.prompts.texts("message").last());
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QVERIFY(box.grab().save(screenshotPath("paste-refused-for-the-selection")));
        }
    }

    // Text that is no copy changes nothing, silently.
    void foreignTextIsIgnored_data()
    {
        QTest::addColumn<QString>("text");
        // Each row misses a paste for its own reason: no text, element names in another case (XML
        // names are case-sensitive), the flag at 1, or an empty list of parts.
        QTest::newRow("empty") << "";
        QTest::newRow("other letter case") << "<stageparts>\n  <FromLocalInstance>0</FromLocalInstance>\n"
                                              "  <stageparts>\n    <BodyTube>\n      <Name>x</Name>\n"
                                              "    </BodyTube>\n  </stageparts>\n</stageparts>\n";
        QTest::newRow("parts of this design") << "<StageParts>\n  <FromLocalInstance>1</FromLocalInstance>\n"
                                                 "  <StageParts>\n    <BodyTube>\n      <Name>x</Name>\n"
                                                 "    </BodyTube>\n  </StageParts>\n</StageParts>\n";
        QTest::newRow("no parts") << "<StageParts>\n  <FromLocalInstance>0</FromLocalInstance>\n"
                                     "  <StageParts>\n  </StageParts>\n</StageParts>\n";
    }
    void foreignTextIsIgnored()
    {
        QFETCH(QString, text);
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        f.select(nullptr, 1);
        f.host.refreshes.clear();
        setClipboardText(text);
        f.tree().paste();
        // The two parts are the nose and the airframe. The rows that carry a part call it "x", a
        // name the design does not use, so finding it would show that something was pasted.
        QCOMPARE(rocket.stage3Parts().size(), 2);
        QVERIFY(!partNamed(rocket, "x"));
        QVERIFY(f.host.refreshes.isEmpty());
        QVERIFY(f.prompts.calls().isEmpty());
    }

    // A copy's text that does not read changes nothing; the reader's report is shown.
    void unreadableTextIsNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("report"); // the report's end, after "Failed to parse the XML content:\n"
        // The expected end is empty, and endsWith() holds for any message then, as the parser's
        // own wording is not fixed here. The size check at the end of the test still demands some
        // report after the heading.
        QTest::newRow("not well formed") << "<StageParts>\n  <StageParts>\n    <BodyTube>\n      <Name>x</Name>\n"
                                         << "";
        // Well-formed XML under a root the reader does not know, so the report comes from the
        // reader's states and its text can be given in full.
        QTest::newRow("another root") << "<Parts><StageParts></StageParts></Parts>"
                                      << "Error: 1016 No initial parse state for element \"Parts\".\n";
    }
    void unreadableTextIsNamed()
    {
        QFETCH(QString, text);
        QFETCH(QString, report);
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        f.select(nullptr, 1);
        const QStringList before = designTexts(rocket);
        f.host.refreshes.clear();
        setClipboardText(text);
        f.tree().paste();
        QCOMPARE(designTexts(rocket), before);
        QVERIFY(f.host.refreshes.isEmpty());
        const QStringList messages = f.prompts.texts("message");
        QCOMPARE(messages.size(), 1);
        const QString head = QStringLiteral("The parts of the clipboard are not pasted.\nFailed to parse the XML content:\n");
        QVERIFY2(messages.first().startsWith(head) && messages.first().endsWith(report), qPrintable(messages.first()));
        QVERIFY2(messages.first().size() > head.size(), qPrintable(messages.first()));
    }

    // The reader answers 1015 for text that does not parse and 1047 without a record.
    void theStreamsResults()
    {
        // Three elements are opened and none is closed, so the text ends in the middle of a part.
        QByteArray bad("<StageParts><StageParts><BodyTube>");
        CRocketStageParts record;
        CRocketStageParts_Stream reader(&bad, QIODevice::ReadOnly);
        QCOMPARE(reader.readFrom(&record), 1015);
        QVERIFY(!reader.errorString().isEmpty());
        // The record does not own its parts, so a part created before the error would leak if it
        // were not deleted here.
        qDeleteAll(record.parts());
        QByteArray any("<StageParts/>");
        CRocketStageParts_Stream nothing(&any, QIODevice::ReadOnly);
        // The text is well formed, so the result comes from the null record and not from parsing.
        QCOMPARE(nothing.readFrom(nullptr), 1047);
    }

    // Text outside ASCII passes both ways as UTF-8.
    void namesOutsideAscii()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        // The name has 11 characters but 13 bytes in UTF-8, as é and Ω take two each. Reading the
        // bytes one by one as Latin-1 anywhere on the way would give a longer name.
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), QString::fromUtf8("Fusée Ωmega"));
        f.select(tube);
        f.tree().copy();
        QVERIFY(clipboardText().contains(QString::fromUtf8("Fusée Ωmega")));
        // The tube is still selected, so it is pasted onto itself and the new one becomes the
        // second in the stage.
        f.tree().paste();
        QCOMPARE(rocket.stage3Parts().size(), 2);
        QCOMPARE(rocket.stage3Parts()[1]->name(), QString::fromUtf8("Fusée Ωmega"));
    }

    // Cut copies, then deletes after the delete question; a No keeps the part and the copy.
    void cutting_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(QzanPromptService::Yes);
        QTest::newRow("no") << int(QzanPromptService::No);
    }
    void cutting()
    {
        QFETCH(int, answer);
        DesignFixture f;
        // The delete question depends on this option. The answer is given to the prompts before
        // cut() runs, because the question is asked and answered within that call.
        f.global->setOption(OrvexOption::PromptOnDelete, true);
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        f.select(partNamed(rocket, "fins"));
        f.prompts.answer(answer);
        f.tree().cut();
        // Holds for both rows, since the copy is made whatever the answer is.
        QVERIFY(clipboardText().contains("<Name>fins</Name>"));
        // One comparison serves both rows: the part is gone exactly when the answer was Yes.
        QCOMPARE(partNamed(rocket, "fins") == nullptr, answer == QzanPromptService::Yes);
    }

    // A copy that cannot be written puts nothing on the clipboard, says so, and a cut keeps the part.
    void aFailedCopy()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        CRocketPart *airframe = partNamed(rocket, "airframe");
        auto *unwritable = new UnwritablePart;
        unwritable->setRocket(&rocket);
        airframe->attachedParts().append(unwritable);
        // init() leaves the clipboard empty, so a text of its own is needed to tell an untouched
        // clipboard from one that the failed copy emptied.
        setClipboardText("kept");
        f.select(airframe);
        f.tree().cut();
        QVERIFY(!f.tree().copyDone());
        QCOMPARE(clipboardText(), QString("kept"));
        QCOMPARE(rocket.stage3Parts().size(), 2);
        QCOMPARE(partNamed(rocket, "airframe"), airframe);
        // The single message is the copy's failure.
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"The components could not be copied to the clipboard:\nstream write failure."});
        // Nothing is cleared beforehand in this test, so neither the selection nor the cut may
        // have refreshed the design.
        QVERIFY(f.host.refreshes.isEmpty());
    }

    // The record copies, compares and forgets its parts without owning them.
    void theRecordsOwnOperations()
    {
        COrvexDoc document;
        CRocket &rocket = document.rocket();
        CBodyTube *tube = addTube(rocket, rocket.stage3Parts(), "airframe");
        addFins(rocket, tube->attachedParts(), "fins", 4);
        CRocketStageParts record;
        QVERIFY(record.fromLocalInstance());
        record.setFromLocalInstance(false);
        record.setParts({tube});
        // clone() copies the parts as well, down to the attached ones, while setParts() just keeps
        // the pointer to the design's tube. The cloned parts have no other owner, so the test
        // deletes them further down.
        std::unique_ptr<CRocketStageParts> copy(record.clone());
        QVERIFY(copy->isEqual(record));
        QVERIFY(copy->parts().first() != tube);
        QCOMPARE(copy->parts().first()->attachedParts().size(), 1);
        copy->setFromLocalInstance(true);
        QVERIFY(!copy->isEqual(record));
        // The flag is put back first, so that the fin count is the only difference left. It goes
        // from 4 to 3 one level below the tube, which shows that isEqual() looks into attached
        // parts.
        copy->setFromLocalInstance(false);
        static_cast<CFinSet *>(copy->parts().first()->attachedParts().first())->setFinCount(3);
        QVERIFY(!copy->isEqual(record));
        qDeleteAll(copy->parts());
        // reset() empties the list and sets the flag again but leaves the tube alone, as the
        // design still owns it.
        record.reset();
        QVERIFY(record.parts().isEmpty());
        QVERIFY(record.fromLocalInstance());
        QCOMPARE(rocket.stage3Parts().size(), 1); // nothing was deleted
    }

    // Which parts may be pasted onto which selection (insert mode 10).
    void pasteRefusals_data()
    {
        QTest::addColumn<QString>("selected"); // a part's name, or "stage 1" / "stage 2"
        QTest::addColumn<QString>("pasted");   // the name of a part of the design
        // A clone stands for a part read from the clipboard and is judged by type and place. The
        // design's own part is refused where it is the selection, holds it, or already hangs on
        // it: "fins" onto "airframe" is allowed as a copy and refused as the part itself.
        QTest::addColumn<bool>("copy");        // paste a copy of it, else the part itself
        QTest::addColumn<bool>("allowed");
        QTest::newRow("fin set onto a nose cone") << "nose" << "fins" << true << false;
        QTest::newRow("fin set onto a tube") << "airframe" << "fins" << true << true;
        QTest::newRow("nose cone onto a booster") << "stage 2" << "nose" << true << false;
        QTest::newRow("nose cone onto the sustainer that has one") << "stage 1" << "nose" << true << false;
        QTest::newRow("tube onto a booster") << "stage 2" << "airframe" << true << true;
        QTest::newRow("the selected part itself") << "airframe" << "airframe" << false << false;
        QTest::newRow("a part holding the selection") << "mmt" << "airframe" << false << false;
        QTest::newRow("a part attached to the selection") << "airframe" << "fins" << false << false;
        QTest::newRow("pod onto a fin set") << "fins" << "pod" << true << true;
        // An inside tube needs a part around it: the nose cone takes it, while the stage in the
        // next row does not.
        QTest::newRow("inside tube onto a nose cone") << "nose" << "mmt" << true << true;
        QTest::newRow("inside tube onto a stage") << "stage 1" << "mmt" << true << false;
    }
    void pasteRefusals()
    {
        QFETCH(QString, selected);
        QFETCH(QString, pasted);
        QFETCH(bool, copy);
        QFETCH(bool, allowed);
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        if (selected.startsWith("stage"))
            f.select(nullptr, selected.right(1).toInt());
        else
            f.select(partNamed(rocket, selected));
        CRocketPart *original = partNamed(rocket, pasted);
        // Stays null when the part itself is judged. Otherwise it owns the clone, which
        // canInsertParts() is only asked about and does not insert.
        std::unique_ptr<CRocketPart> duplicate(copy ? original->clone() : nullptr);
        SelectionInfo info = f.controller->selection();
        // The mode is set on a local copy of the selection, just for this question.
        info.insertMode = InsertMode::Paste;
        QCOMPARE(f.controller->canInsertParts(info, {copy ? duplicate.get() : original}), allowed);
    }

    // A sub-assembly passes only when its parts pass too.
    void aSubAssemblyIsJudgedWithItsParts()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildClipboardDesign(rocket);
        f.select(nullptr, 1);
        SelectionInfo info = f.controller->selection();
        info.insertMode = InsertMode::Paste;
        std::unique_ptr<CRocketPart> group(rocketPartClassOfType(PartType::SubAssembly)->create(&rocket));
        addTube(rocket, group->attachedParts(), "tube in group");
        // The same group is asked about twice. With the tube alone it may go onto the stage; once
        // fins are added it may not, because fins may not sit on a stage directly.
        QVERIFY(f.controller->canInsertParts(info, {group.get()}));
        addFins(rocket, group->attachedParts(), "fins in group", 3);
        QVERIFY(!f.controller->canInsertParts(info, {group.get()}));
    }
};

// The .moc file is included below the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit, after the definition.
ORVEX_TEST(TestClipboard)
#include "tst_Clipboard.moc"
