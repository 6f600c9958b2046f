#include "EditorActions.h"
#include "ElementComparison.h"
#include "PartEditorRows.h"
#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "components/CSubAssembly.h"
#include "design/CExternalPodController.h"
#include "design/CSubAssemblyController.h"
#include "foundation/widgets/NumberEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <cmath>
#include <memory>
#include <optional>

// The row's part in its editor, opened (in the length unit when one is given), with the part's texts
// before; a discard ends the editor's dialog.
struct UntouchedEditor
{
    explicit UntouchedEditor(const EditorRow &row, std::optional<int> lengthUnit = std::nullopt)
        : p(row)
    {
        if (lengthUnit)
            p.f.global->lengthUnit = *lengthUnit;
        before = elementTexts(*p.part);
        editor = openEditor(p.f, row, p.part);
        dialog = editor->dialog();
        discarded = std::make_unique<QSignalSpy>(editor, &CComponentEditor::changesDiscarded);
        QObject::connect(editor, &CComponentEditor::changesDiscarded, dialog, [this] { dialog->done(0); });
    }

    // The editor, left, asked nothing, discarded once and closed; the part is as it was.
    void checkLeftUnchanged() const
    {
        QCOMPARE(p.f.prompts.texts("question"), QStringList());
        QCOMPARE(discarded->count(), 1);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(elementDifference(*p.part, before), QString());
    }

    PartEditorFixture p;
    QStringList before;
    CComponentEditor *editor = nullptr;
    QDialog *dialog = nullptr;
    std::unique_ptr<QSignalSpy> discarded;
};

// What is typed into a part editor is taken or refused whichever way the user leaves the field or
// the editor: Escape and the window's close button are Cancel, a unit switch and an undo in the field
// recalculate the part, a whole number is never read through its thousands separators, and a refused
// count keeps the editor open.
class TestEditorTyping : public QObject
{
    Q_OBJECT

    // The dialog active with the edit focused, as the user has it while typing.
    static void focus(CComponentEditor *editor, QLineEdit *edit)
    {
        QDialog *dialog = editor->dialog();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        edit->selectAll();
    }

    // Types the text without leaving the field.
    static void typeOnly(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCOMPARE(edit->text(), text);
    }

    // Focuses every field of the dialog that takes text, in turn, bringing its page into sight, and
    // then again in the opposite order: each is left with the text it shows after every other was,
    // and the first of the form has the focus at the end.
    static void focusEveryField(QDialog *dialog)
    {
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QList<QLineEdit *> fields;
        for (QLineEdit *field : dialog->findChildren<QLineEdit *>()) {
            if (field->isEnabled() && !field->isReadOnly() && !field->objectName().startsWith(QLatin1String("qt_")))
                fields.append(field);
        }
        QList<QLineEdit *> there(fields.crbegin(), fields.crend());
        int focused = 0;
        for (QLineEdit *field : fields + there) {
            showField(field);
            if (!field->hasFocus())
                continue;
            ++focused;
            QVERIFY2(dialog->isVisible(), qPrintable(field->objectName()));
        }
        QVERIFY(focused >= 4);
    }

    // Leaves the editor with one click of Cancel, Escape in the focused field or the close button.
    static void leave(QDialog *dialog, const QString &how)
    {
        if (how == QLatin1String("Cancel"))
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
        else
            dialog->close();
        // The Cancel button reaches the editor through a queued call; nothing else is clicked.
        QCoreApplication::processEvents();
    }

    // The mass (g) of a part of the material's density (kg/m3) as its sizes (mm) give it: a solid
    // cone for a nose, a tube for a body tube.
    static double independentMassG(const CRocketPart &part, double densityKgM3)
    {
        constexpr double pi = 3.14159265358979323846;
        constexpr double gramsPerKgM3PerMm3 = 1e-6;
        double volumeMm3 = 0;
        if (const auto *nose = dynamic_cast<const CNoseCone *>(&part)) {
            const double r = nose->baseDia(LengthUnit::Millimeter) / 2;
            volumeMm3 = pi * r * r * nose->len(LengthUnit::Millimeter) / 3;
        } else if (const auto *tube = dynamic_cast<const CBodyTube *>(&part)) {
            const double od = tube->od(LengthUnit::Millimeter);
            const double id = tube->id(LengthUnit::Millimeter);
            volumeMm3 = pi / 4 * (od * od - id * id) * tube->len(LengthUnit::Millimeter);
        }
        return densityKgM3 * volumeMm3 * gramsPerKgM3PerMm3;
    }

    // The row of everyEditorRow() of that name.
    static EditorRow editorRowNamed(const QString &name)
    {
        for (const EditorRow &each : everyEditorRow()) {
            if (name == QLatin1String(each.name))
                return each;
        }
        return EditorRow{};
    }

    // The part editors with a parts database, and those without one.
    static QList<EditorRow> everyEditorRow()
    {
        return editorRows()
            << EditorRow{"external pod", PartType::ExternalPod, OnTheAirframe,
                         maker<CExternalPodController, CExternalPod>(), {}, {}, {}}
            << EditorRow{"sub-assembly", PartType::SubAssembly, InTheSustainer,
                         maker<CSubAssemblyController, CSubAssembly>(), {}, {}, {}}
            << EditorRow{"fin set with an aerofoil", PartType::FinSet, OnTheAirframe,
                         maker<CFinSetController, CFinSet>(),
                         {"FinCount=3", "RootChord=60", "TipChord=30", "SemiSpan=40", "Thickness=2",
                          "TipShapeCode=2", "LocMaxThick=0.3", "Material=Balsa"}, {}, {}}
            << EditorRow{"fin set with an odd thickness location", PartType::FinSet, OnTheAirframe,
                         maker<CFinSetController, CFinSet>(),
                         {"FinCount=3", "RootChord=60", "TipChord=30", "SemiSpan=40", "Thickness=2.1234",
                          "TipShapeCode=2", "LocMaxThick=0.3333", "Material=Balsa"}, {}, {}}
            // As a file may hold it: a rounded sweep angle, no cant pivot point.
            << EditorRow{"fin set as the starter design's", PartType::FinSet, OnTheAirframe,
                         maker<CFinSetController, CFinSet>(),
                         {"FinCount=3", "RootChord=55", "TipChord=25", "SemiSpan=40", "SweepDistance=30",
                          "SweepMode=1", "SweepAngle=0.64", "Thickness=2.4", "CantPivotPoint=0", "LocMaxThick=0.25",
                          "Material=Balsa"}, {}, {}};
    }

    // The rows of every editor left in each of the three ways, in the length unit.
    static void addUntouchedEditorRows(const char *unitName, int lengthUnit)
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("lengthUnit");
        for (const EditorRow &row : everyEditorRow()) {
            for (const char *how : {"Cancel", "Escape", "close button"})
                QTest::addRow("%s %s %s", row.name, how, unitName)
                    << QString::fromLatin1(row.name) << QString::fromLatin1(how) << lengthUnit;
        }
    }

    static void checkUntouchedEditorAsksNothing()
    {
        QFETCH(QString, editor);
        QFETCH(QString, how);
        QFETCH(int, lengthUnit);
        UntouchedEditor opened(editorRowNamed(editor), lengthUnit);
        QApplication::setActiveWindow(opened.dialog);
        QVERIFY(QTest::qWaitForWindowActive(opened.dialog));
        leave(opened.dialog, how);
        opened.checkLeftUnchanged();
    }

    // A field of a part's own values and the way the editor is left with it focused.
    struct FocusedField
    {
        QString editor;
        QString field;
        QString how;
    };

    // Each field of a part's own values that an editor shows, the ways to leave taking turns over
    // them, or why they could not be found: the editors are opened once, for the first function
    // that asks.
    struct FocusedFields
    {
        QList<FocusedField> fields;
        QString failure;
    };
    static const FocusedFields &focusedFields()
    {
        static const FocusedFields found = [] {
            FocusedFields all;
            const char *const hows[] = {"Cancel", "Escape", "close button"};
            int turn = 0;
            for (const EditorRow &row : everyEditorRow()) {
                PartEditorFixture p(row);
                CComponentEditor *opened = openEditor(p.f, row, p.part);
                QApplication::setActiveWindow(opened->dialog());
                if (!QTest::qWaitForWindowActive(opened->dialog()))
                    all.failure += QStringLiteral("The editor of a %1 did not become active. ").arg(row.name);
                for (QLineEdit *field : opened->dialog()->findChildren<QLineEdit *>()) {
                    const QString name = field->objectName();
                    if (!field->isEnabled() || field->isReadOnly() || name.startsWith(QLatin1String("comp"))
                        || name.startsWith(QLatin1String("qt_")))
                        continue;
                    // A field the part's kind hides (an aerofoil's thickness location) is not left.
                    showField(field);
                    if (!field->hasFocus())
                        continue;
                    all.fields.append({QString::fromLatin1(row.name), name, QString::fromLatin1(hows[turn++ % 3])});
                }
            }
            return all;
        }();
        return found;
    }

    // The rows of the fields left in that way.
    static void addFocusedFieldRows(const char *how)
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("how");
        const FocusedFields &found = focusedFields();
        QVERIFY2(found.failure.isEmpty(), qPrintable(found.failure));
        for (const FocusedField &each : found.fields) {
            if (each.how == QLatin1String(how))
                QTest::addRow("%s %s %s", qPrintable(each.editor), qPrintable(each.field), how)
                    << each.editor << each.field << each.how;
        }
    }

    static void checkFocusedFieldChangesNothing()
    {
        QFETCH(QString, editor);
        QFETCH(QString, field);
        QFETCH(QString, how);
        UntouchedEditor opened(editorRowNamed(editor));
        QApplication::setActiveWindow(opened.dialog);
        QVERIFY(QTest::qWaitForWindowActive(opened.dialog));
        auto *focused = opened.dialog->findChild<QLineEdit *>(field);
        QVERIFY(focused);
        showField(focused);
        QVERIFY(focused->hasFocus());
        leave(opened.dialog, how);
        opened.checkLeftUnchanged();
    }

private slots:
    // Escape and the close button with a length typed and not yet taken leave the part as it was
    // after No: the question is asked as Cancel asks it, and the closing dialog takes nothing.
    void escapeAndCloseTakeNothingTyped_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("escape");
        const std::pair<const char *, const char *> fields[] = {
            {"nose cone", "noseLenEdit"},   {"body tube", "bodyLenEdit"},   {"inside tube", "bodyLenEdit"},
            {"fin set", "finRootChordEdit"}, {"parachute", "chuteDiaEdit"}, {"parachute", "chuteChuteCountEdit"},
            {"transition", "transLenEdit"},
        };
        for (const auto &[editor, edit] : fields) {
            QTest::addRow("%s %s Escape", editor, edit) << editor << edit << true;
            QTest::addRow("%s %s close button", editor, edit) << editor << edit << false;
        }
    }
    void escapeAndCloseTakeNothingTyped()
    {
        QFETCH(QString, editor);
        QFETCH(QString, edit);
        QFETCH(bool, escape);
        const EditorRow row = editorRow(qPrintable(editor));
        PartEditorFixture p(row);
        // Cancel also undoes what the opening wrote: the part is compared with the design before.
        const QStringList before = elementTexts(*p.part);
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QDialog *dialog = opened->dialog();
        // The design window closes the dialog when the editor discards its changes, and the design
        // is recalculated.
        connect(opened, &CComponentEditor::changesDiscarded, dialog, [dialog, &p] {
            dialog->done(0);
            p.settleDesign();
        });
        auto *field = p.f.widget<QLineEdit>(qPrintable(edit));
        QVERIFY(field);
        focus(opened, field);
        typeOnly(field, QStringLiteral("5"));
        p.f.prompts.answer(int(QzanPromptService::No));
        if (escape)
            QTest::keyClick(field, Qt::Key_Escape);
        else
            dialog->close();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(p.f.prompts.texts("question"), QStringList{"Save your changes?"});
        QCOMPARE(elementDifference(*p.part, before), QString());
    }

    // An editor opened and left untouched asks nothing on Cancel, Escape or its close button, and the
    // part is as it was, whatever the opening wrote into its fields (a fin set's thickness location).
    // A function per length unit.
    void anUntouchedEditorInMillimetresAsksNothing_data() { addUntouchedEditorRows("mm", LengthUnit::Millimeter); }
    void anUntouchedEditorInMillimetresAsksNothing() { checkUntouchedEditorAsksNothing(); }

    void anUntouchedEditorInInchesAsksNothing_data() { addUntouchedEditorRows("in", LengthUnit::Inch); }
    void anUntouchedEditorInInchesAsksNothing() { checkUntouchedEditorAsksNothing(); }

    // Every field focused and left with its text as shown changes nothing: the editor then asks
    // nothing on Cancel, Escape or its close button, one click of Cancel ends it, and the part is as
    // it was (a parachute's count taken unchanged recomputed and stored its descent rate).
    void fieldsLeftUnchangedChangeNothing_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("how");
        for (const EditorRow &row : everyEditorRow()) {
            for (const char *how : {"Cancel", "Escape", "close button"})
                QTest::addRow("%s %s", row.name, how) << QString::fromLatin1(row.name) << QString::fromLatin1(how);
        }
    }
    void fieldsLeftUnchangedChangeNothing()
    {
        QFETCH(QString, editor);
        QFETCH(QString, how);
        UntouchedEditor opened(editorRowNamed(editor));
        focusEveryField(opened.dialog);
        QCOMPARE(opened.p.f.prompts.texts("question"), QStringList());
        leave(opened.dialog, how);
        opened.checkLeftUnchanged();
    }

    // Each field of a part's own values focused as the editor is left, with the text it shows:
    // nothing is asked, and the part is as it was (Escape in a parachute's untouched count asked
    // "Save your changes?"; its Cancel button took two clicks). The three ways to leave take turns
    // over the fields; a function per way.
    void aFieldFocusedAsCancelIsClickedChangesNothing_data() { addFocusedFieldRows("Cancel"); }
    void aFieldFocusedAsCancelIsClickedChangesNothing() { checkFocusedFieldChangesNothing(); }

    void aFieldFocusedAsEscapeIsPressedChangesNothing_data() { addFocusedFieldRows("Escape"); }
    void aFieldFocusedAsEscapeIsPressedChangesNothing() { checkFocusedFieldChangesNothing(); }

    void aFieldFocusedAsTheWindowIsClosedChangesNothing_data() { addFocusedFieldRows("close button"); }
    void aFieldFocusedAsTheWindowIsClosedChangesNothing() { checkFocusedFieldChangesNothing(); }

    // Escape answered Cancel keeps the editor open with the typed text; Yes takes it as OK does.
    void escapeAnsweredCancelOrYes()
    {
        const EditorRow row = editorRow("nose cone");
        PartEditorFixture p(row);
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QSignalSpy saved(opened, &CComponentEditor::changesSaved);
        QSignalSpy discarded(opened, &CComponentEditor::changesDiscarded);
        auto *field = p.f.widget<QLineEdit>("noseLenEdit");
        focus(opened, field);
        typeOnly(field, QStringLiteral("150"));
        p.f.prompts.answer(int(QzanPromptService::Cancel));
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(discarded.count(), 0);
        QCOMPARE(field->text(), QStringLiteral("150"));
        p.f.prompts.answer(int(QzanPromptService::Yes));
        QTest::keyClick(opened->dialog(), Qt::Key_Escape);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(static_cast<CNoseCone *>(p.part)->len(), 150.0);
    }

    // A number typed again as it is shown, written another way ("0.750" for "0.75", "01" for "1"), is
    // no change: the editor left with it asks nothing and the part is as it was, though taking it
    // shows every field again (the opacity field through both of its binders).
    void aNumberRetypedAnotherWayChangesNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        for (const char *how : {"Cancel", "Escape", "close button"}) {
            QTest::addRow("drag coefficient %s", how) << "chuteDragCoefficientEdit" << "0.750" << how;
            QTest::addRow("parachute count %s", how) << "chuteChuteCountEdit" << "01" << how;
            QTest::addRow("shroud line count %s", how) << "chuteShroudLineCountEdit" << "06" << how;
        }
    }
    void aNumberRetypedAnotherWayChangesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        UntouchedEditor opened(editorRow("parachute"));
        auto *edit = opened.dialog->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        focus(opened.editor, edit);
        QCOMPARE(edit->text().toDouble(), typed.toDouble());
        typeOnly(edit, typed);
        leave(opened.dialog, how);
        opened.checkLeftUnchanged();
    }

    // A length stored finer than its field shows it, by less than the field tells apart, retyped as
    // shown but written another way ("150.0" for "150"), is no change: taking it would round the
    // stored length, so the editor left with it asks nothing and the part keeps its length.
    void aValueFinerThanShownRetypedAnotherWayStaysAsItIs_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *how : {"OK", "Cancel", "Escape", "close button"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void aValueFinerThanShownRetypedAnotherWayStaysAsItIs()
    {
        QFETCH(QString, how);
        EditorRow row = editorRow("nose cone");
        row.opening << QStringLiteral("Len=150.0000004");
        UntouchedEditor opened(row, LengthUnit::Millimeter);
        auto *edit = opened.dialog->findChild<QLineEdit *>(QStringLiteral("noseLenEdit"));
        QVERIFY(edit);
        const QString shown = edit->text();
        QCOMPARE(shown.toDouble(), 150.0);
        focus(opened.editor, edit);
        typeOnly(edit, shown.contains(QLatin1Char('.')) ? shown + QLatin1Char('0') : shown + QLatin1String(".0"));
        if (how == QLatin1String("OK")) {
            QSignalSpy saved(opened.editor, &CComponentEditor::changesSaved);
            QTest::mouseClick(opened.dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(saved.count(), 1);
            QCOMPARE(opened.p.f.prompts.texts("question"), QStringList());
        } else {
            leave(opened.dialog, how);
            opened.checkLeftUnchanged();
        }
        QCOMPARE(elementValue(*opened.p.part, QStringLiteral("Len")), 150.0000004);
    }

    // An opacity finer than its field shows it (0.33333 shown as "0.33"; the field has two binders)
    // stays as it is: OK on the untouched editor saves it unrounded, and leaving asks nothing.
    void aFinerOpacityThanShownStaysAsItIs_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *how : {"OK", "Cancel", "Escape", "close button"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void aFinerOpacityThanShownStaysAsItIs()
    {
        QFETCH(QString, how);
        EditorRow row = editorRow("body tube");
        row.opening << QStringLiteral("Opacity=0.33333");
        UntouchedEditor opened(row);
        QCOMPARE(opened.p.f.widget<QLineEdit>("compOpacityEdit")->text(), QStringLiteral("0.33"));
        QSignalSpy saved(opened.editor, &CComponentEditor::changesSaved);
        QApplication::setActiveWindow(opened.dialog);
        QVERIFY(QTest::qWaitForWindowActive(opened.dialog));
        if (how == QLatin1String("OK")) {
            QTest::mouseClick(opened.dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(saved.count(), 1);
            QCOMPARE(opened.p.f.prompts.texts("question"), QStringList());
            QCOMPARE(elementDifference(*opened.p.part, opened.before), QString());
        } else {
            leave(opened.dialog, how);
            opened.checkLeftUnchanged();
        }
        QCOMPARE(opened.p.part->opacity(), 0.33333);
    }

    // A text the part refuses, typed and not taken, is a change too: Escape asks, and No leaves the
    // part as it was.
    void escapeAsksForARefusedText()
    {
        const EditorRow row = editorRow("nose cone");
        PartEditorFixture p(row);
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QSignalSpy discarded(opened, &CComponentEditor::changesDiscarded);
        auto *field = p.f.widget<QLineEdit>("noseLenEdit");
        focus(opened, field);
        typeOnly(field, QStringLiteral("1,5"));
        p.f.prompts.answer(int(QzanPromptService::No));
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(p.f.prompts.texts("question"), QStringList{"Save your changes?"});
        QCOMPARE(discarded.count(), 1);
        QCOMPARE(static_cast<CNoseCone *>(p.part)->len(), 100.0);
    }

    // Every whole-number field of the part editors keeps "1,5" and "1 000" as typed when it is left,
    // marks them with the reason, and OK refuses them naming the field; the part keeps its count.
    void wholeNumberFieldsKeepWhatIsTyped_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        const struct
        {
            const char *editor;
            const char *edit;
            const char *element;
            const char *refusal;
        } fields[] = {
            {"parachute", "chuteChuteCountEdit", "ChuteCount",
             "The number of parachutes must be a whole number of 1 or more."},
            {"parachute", "chuteShroudLineCountEdit", "ShroudLineCount",
             "The number of shroud lines must be a whole number of 0 or more."},
            {"streamer", "strStreamerCountEdit", "StreamerCount",
             "The number of streamers must be a whole number of 1 or more."},
            {"tube fins", "tubefinTubeCountEdit", "TubeCount", "The number of tubes must be a whole number from 1 to 128."},
            {"ring tail", "ringtailFinCountEdit", "FinCount", "The number of pylons must be a whole number from 1 to 32."},
        };
        for (const auto &field : fields) {
            for (const char *typed : {"1,5", "1 000"})
                QTest::addRow("%s %s", field.edit, typed)
                    << field.editor << field.edit << field.element << typed << field.refusal;
        }
    }
    void wholeNumberFieldsKeepWhatIsTyped()
    {
        QFETCH(QString, editor);
        QFETCH(QString, edit);
        QFETCH(QString, element);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        const EditorRow row = editorRow(qPrintable(editor));
        PartEditorFixture p(row);
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QSignalSpy saved(opened, &CComponentEditor::changesSaved);
        const double count = elementValue(*p.part, element);
        auto *field = p.f.widget<QLineEdit>(qPrintable(edit));
        QVERIFY(field);
        focus(opened, field);
        typeOnly(field, typed);
        // Tab: the field is left.
        field->clearFocus();
        QCOMPARE(field->text(), typed);
        QCOMPARE(elementValue(*p.part, element), count);
        QVERIFY(isMarkedRefused(field));
        QCOMPARE(field->toolTip(), refusal);
        opened->okButtonClicked();
        QCOMPARE(p.f.prompts.texts("message"), QStringList{"Errors detected:\n" + refusal});
        QCOMPARE(saved.count(), 0);
        QCOMPARE(field->text(), typed);
        QCOMPARE(elementValue(*p.part, element), count);
        if (QTest::currentDataTag() == QLatin1String("chuteChuteCountEdit 1,5"))
            QVERIFY(opened->dialog()->grab().save(screenshotPath(QStringLiteral("WholeNumberRefused"))));
    }

    // A refused parachute count keeps the editor open with the text marked; mended, OK takes it.
    void aRefusedParachuteCountKeepsTheEditorOpen_data()
    {
        QTest::addColumn<QString>("typed");
        for (const char *typed : {"2.", "2.5", "1e0", "", "0", "-1", "x"})
            QTest::newRow(typed[0] ? typed : "empty") << QString::fromLatin1(typed);
    }
    void aRefusedParachuteCountKeepsTheEditorOpen()
    {
        QFETCH(QString, typed);
        const EditorRow row = editorRow("parachute");
        PartEditorFixture p(row);
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QSignalSpy saved(opened, &CComponentEditor::changesSaved);
        auto *chute = static_cast<CParachute *>(p.part);
        auto *field = p.f.widget<QLineEdit>("chuteChuteCountEdit");
        field->setText(typed);
        emit field->editingFinished();
        opened->okButtonClicked();
        const QString refusal = QStringLiteral("The number of parachutes must be a whole number of 1 or more.");
        QCOMPARE(p.f.prompts.texts("message"), QStringList{"Errors detected:\n" + refusal});
        QCOMPARE(saved.count(), 0);
        QCOMPARE(field->text(), typed);
        QVERIFY(isMarkedRefused(field));
        QCOMPARE(chute->chuteCount(), 1);
        if (QTest::currentDataTag() == QLatin1String("2.5"))
            QVERIFY(opened->dialog()->grab().save(screenshotPath(QStringLiteral("ParachuteCountRefused"))));
        type(field, QStringLiteral("2"));
        QVERIFY(!isMarkedRefused(field));
        opened->okButtonClicked();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(chute->chuteCount(), 2);
    }

    // A length typed in inches and then shown in millimetres by the units box, and a length undone
    // in its field after Tab: the part's mass is that of the length it holds at OK.
    void theMassFollowsAUnitSwitchAndAnUndo_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("units");
        QTest::addColumn<double>("densityKgM3");
        QTest::addColumn<bool>("undo");
        const struct
        {
            const char *editor;
            const char *edit;
            const char *units;
            double density;
        } editors[] = {
            {"nose cone", "noseLenEdit", "noseLenUnits", 160},
            {"body tube", "bodyLenEdit", "bodyLenUnits", 700},
            {"inside tube", "bodyLenEdit", "bodyLenUnits", 1250},
        };
        for (const auto &e : editors) {
            QTest::addRow("%s unit switch", e.editor) << e.editor << e.edit << e.units << e.density << false;
            QTest::addRow("%s undo", e.editor) << e.editor << e.edit << e.units << e.density << true;
        }
    }
    void theMassFollowsAUnitSwitchAndAnUndo()
    {
        QFETCH(QString, editor);
        QFETCH(QString, edit);
        QFETCH(QString, units);
        QFETCH(double, densityKgM3);
        QFETCH(bool, undo);
        const EditorRow row = editorRow(qPrintable(editor));
        PartEditorFixture p(row);
        p.f.global->lengthUnit = LengthUnit::Inch;
        CComponentEditor *opened = openEditor(p.f, row, p.part);
        QSignalSpy saved(opened, &CComponentEditor::changesSaved);
        const double openingMm = elementValue(*p.part, QStringLiteral("Len"));
        auto *field = p.f.widget<QLineEdit>(qPrintable(edit));
        QVERIFY(field);
        double expectedMm = openingMm;
        if (undo) {
            type(field, QStringLiteral("5"));
            QCOMPARE(elementValue(*p.part, QStringLiteral("Len")), 127.0);
            field->undo();
            QVERIFY(field->text() != QStringLiteral("5"));
        } else {
            typeOnly(field, QStringLiteral("5"));
            auto *box = p.f.widget<QComboBox>(qPrintable(units));
            QVERIFY(box);
            choose(box, QStringLiteral("mm"));
            QCOMPARE(field->text(), QStringLiteral("127.00"));
            expectedMm = 127;
        }
        opened->okButtonClicked();
        QCOMPARE(saved.count(), 1);
        QVERIFY(std::abs(elementValue(*p.part, QStringLiteral("Len")) - expectedMm) < 1e-3);
        const double expectedG = independentMassG(*p.part, densityKgM3);
        const double massG = p.part->calcMass(MassUnit::Gram);
        QVERIFY2(std::abs(massG - expectedG) < 1e-4 * expectedG,
                 qPrintable(QStringLiteral("mass %1 g, expected %2 g").arg(massG, 0, 'g', 10).arg(expectedG, 0, 'g', 10)));
    }
};

ORVEX_TEST(TestEditorTyping)
#include "tst_EditorTyping.moc"
