#include "ControllerFixture.h"

#include "common/LanguageSetting.h"
#include "common/ModalDriver.h"
#include "common/NumberFields.h"
#include "common/PartSearch.h"
#include "components/CCustomFinSet.h"
#include "components/CNoseCone.h"
#include "design/CComponentEditor.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartTree.h"
#include "design/CTemplateWriters.h"
#include "foundation/widgets/QzanDialogPrompts.h"
#include "model/CBodyTube.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtNumeric>

#include <cmath>
#include <functional>

namespace {

// The program's own number box for numbers and whole numbers, scripted answers for the rest.
class NumberBoxPrompts : public ScriptedPrompts
{
public:
    bool numberInput(QObject *parent, const QString &title, const QString &label, double &value, double minimum,
                     double maximum, int decimals) override
    {
        labels.append(label);
        return m_dialogs.numberInput(parent, title, label, value, minimum, maximum, decimals);
    }
    bool integerInput(QObject *parent, const QString &title, const QString &label, int &value, int minimum,
                      int maximum) override
    {
        labels.append(label);
        return m_dialogs.integerInput(parent, title, label, value, minimum, maximum);
    }

    QStringList labels;

private:
    QzanDialogPrompts m_dialogs;
};

// Template writers that record the resolution they were given.
class ResolutionRecorder : public CTemplateWriters
{
public:
    ResolutionRecorder() { m_previous = install(this); }
    ~ResolutionRecorder() override { install(m_previous); }

    bool writesCsv(const CRocketPart &) const override { return true; }
    bool writesStl(const CRocketPart &) const override { return false; }
    bool writeCsv(QIODevice &device, CRocketPart &, int, double resolution, QString &) override
    {
        resolutions.append(resolution);
        device.write("x,y\n");
        return true;
    }
    bool writeStl(QWidget *, CRocketPart &, const QString &, QString &) override { return false; }

    QList<double> resolutions;

private:
    CTemplateWriters *m_previous = nullptr;
};

// Opens the editor of the design's first part of the kind, as a double-click in the tree does.
CComponentEditor *openEditorOf(ControllerFixture &f, int32_t kind)
{
    CRocketDesignController *design = f.controller->designController();
    design->refreshComponentTree();
    CRocketPart *part = firstOfKind(f.rocket().stage3Parts(), kind);
    if (!part || !design->partTree()->selectNode(0, part))
        return nullptr;
    design->editSelected();
    return design->editor();
}

// Ends the open editor, its changes discarded.
void discardEditor(ControllerFixture &f, CComponentEditor *editor)
{
    f.prompts.answer(QzanPromptService::No);
    editor->cancelButtonClicked();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A command that asks for a number: run with the box driven, it gives the number it took, or what it
// holds when it took none.
using Caller = std::function<double(ControllerFixture &, NumberBoxPrompts &)>;

double scaleByFactor(ControllerFixture &f, NumberBoxPrompts &)
{
    f.controller->fileRead(ControllerFixture::design("custom_fins_tab.rkt"));
    CRocketPart *tube = firstOfKind(f.rocket().stage3Parts(), PartType::BodyTube);
    const double before = tube->axialLength(LengthUnit::Millimeter);
    f.controller->rocketScaleByScaleFactor();
    return tube->axialLength(LengthUnit::Millimeter) / before;
}

double finEditorScale(ControllerFixture &f, NumberBoxPrompts &)
{
    f.controller->fileRead(ControllerFixture::design("custom_fins_tab.rkt"));
    CComponentEditor *editor = openEditorOf(f, PartType::CustomFinSet);
    if (!editor)
        return qQNaN();
    CRocketPart *fins = editor->part();
    const double before = fins->axialLength(LengthUnit::Millimeter);
    editor->dialog()->findChild<QAbstractButton *>(QStringLiteral("graphScale"))->click();
    const double ratio = fins->axialLength(LengthUnit::Millimeter) / before;
    discardEditor(f, editor);
    return ratio;
}

double templateResolution(ControllerFixture &f, NumberBoxPrompts &prompts)
{
    f.controller->fileRead(ControllerFixture::design("custom_fins_tab.rkt"));
    f.global->setOption(OrvexOption::AllowTemplateExport, true);
    f.global->lengthUnit = LengthUnit::Millimeter;
    ResolutionRecorder writers;
    CComponentEditor *editor = openEditorOf(f, PartType::NoseCone);
    if (!editor)
        return qQNaN();
    QTemporaryDir folder;
    prompts.answer(QStringList{folder.filePath(QStringLiteral("nose")), QStringLiteral("CSV template (*.csv)")});
    editor->dialog()->findChild<QPushButton *>(QStringLiteral("exportTemplateButton"))->click();
    discardEditor(f, editor);
    return writers.resolutions.value(0, qQNaN());
}

double updateCheckInterval(ControllerFixture &f, NumberBoxPrompts &)
{
    f.controller->nextUpdateCheck = ScriptedUpdateController::UpdateCheck::NoUpdate;
    f.global->daysBetweenUpdateChecks = 7;
    f.window().helpCheckForUpdatesAction->trigger();
    return f.global->daysBetweenUpdateChecks;
}

struct CallerRow
{
    const char *name;
    Caller run;
    bool whole;
    // What the command holds when the box took no number.
    double untouched;
};

const CallerRow kCallers[] = {
    {"Rocket > Scale by factor", scaleByFactor, false, 1},
    {"free-form fin editor Scale", finEditorScale, false, 1},
    // A cancelled resolution box exports with the default resolution of millimetres.
    {"template export resolution", templateResolution, false, 0.2},
    {"update check interval", updateCheckInterval, true, 7},
};

// What the box shows and does when it is driven.
struct BoxSeen
{
    bool opened = false;
    bool openAfterOk = false;
    QString shown;
};

} // namespace

Q_DECLARE_METATYPE(Caller)

// Every command that asks for a number in a box reads the text typed as every number field reads it,
// whatever the language setting: "1,5" and "1 000" are refused in a message naming the box's field,
// the box staying open, and "2.5" under German is 2.5, never 25.
class TestNumberPrompts : public QObject
{
    Q_OBJECT

    // The rows of the caller, kCallers[which]: texts refused and taken, under the C and German settings.
    static void addCallerRows(int which)
    {
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("number"); // NaN: refused
        const CallerRow &caller = kCallers[which];
        const auto row = [&caller](const char *typed, const char *language, double number) {
            QTest::addRow("%s \"%s\" %s", caller.name, typed, language)
                << caller.run << QString::fromLatin1(typed) << QString::fromLatin1(language) << number;
        };
        row("1,5", "C", qQNaN());
        row("1 000", "C", qQNaN());
        row("abc", "C", qQNaN());
        row("1,5", "de_DE.UTF-8", qQNaN());
        if (caller.whole) {
            row("2.5", "de_DE.UTF-8", qQNaN());
            row("30", "de_DE.UTF-8", 30);
        } else {
            row("2.5", "de_DE.UTF-8", 2.5);
            row("2.5", "C", 2.5);
        }
    }

    // The row's caller run with the row's text typed into its box.
    static void checkNumberBox()
    {
        QFETCH(Caller, caller);
        QFETCH(QString, typed);
        QFETCH(QString, language);
        QFETCH(double, number);
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, qPrintable(language));
        ControllerFixture f;
        f.removeSettings();
        f.start();
        NumberBoxPrompts prompts;
        BoxSeen seen;
        const bool refused = qIsNaN(number);
        // As the user types: the box's field, then its OK button; a box left open is then cancelled.
        ModalDriver driver([&](QDialog &box) {
            seen.opened = true;
            auto *field = box.findChild<QLineEdit *>();
            auto *buttons = box.findChild<QDialogButtonBox *>();
            QVERIFY(field && buttons);
            seen.shown = field->text();
            typeKeys(field, typed);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            seen.openAfterOk = box.isVisible();
            if (seen.openAfterOk) {
                QCOMPARE(field->text(), typed);
                QCOMPARE(box.focusWidget(), field);
                if (!QTest::currentTestFailed() && typed == QLatin1String("1,5") && language == QLatin1String("C"))
                    QVERIFY(box.grab().save(screenshotIn(QStringLiteral("number-box-refuses"))));
                box.reject();
            }
        });
        const double held = caller(f, prompts);
        QVERIFY(driver.waitForDialog());
        QVERIFY(seen.opened);
        QCOMPARE(prompts.labels.size(), 1);
        // The box shows its start value as a number field shows it, with a point.
        QVERIFY2(!seen.shown.contains(QLatin1Char(',')), qPrintable(seen.shown));
        // What the command itself says at its end (an export's report) is left aside.
        const QStringList messages = prompts.texts("message").filter(QStringLiteral("Errors detected:"));
        const CallerRow *row = std::find_if(std::begin(kCallers), std::end(kCallers), [&](const CallerRow &each) {
            return QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String(each.name));
        });
        if (refused) {
            QVERIFY(seen.openAfterOk);
            QCOMPARE(messages.size(), 1);
            QVERIFY2(refusesText(messages.first(), typed), qPrintable(messages.first()));
            // The field is named as the box's label says it, on one line.
            const QString label = prompts.labels.first().trimmed().split(QStringLiteral("\n\n")).last().simplified();
            QVERIFY2(messages.first().contains(QStringLiteral("\n") + label.chopped(label.endsWith(':') ? 1 : 0)
                                               + QStringLiteral(": \"")),
                     qPrintable(messages.first()));
            QCOMPARE(held, row->untouched);
        } else {
            QVERIFY(!seen.openAfterOk);
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(" | ")));
            // A fin outline keeps its points to a few decimals.
            QVERIFY2(std::abs(held - number) <= 1e-6 * number, qPrintable(QString::number(held, 'g', 17)));
        }
        f.removeSettings();
    }

private slots:
    void scaleByFactorReadsTextsAsNumberFieldsDo_data() { addCallerRows(0); }
    void scaleByFactorReadsTextsAsNumberFieldsDo() { checkNumberBox(); }

    void finEditorScaleReadsTextsAsNumberFieldsDo_data() { addCallerRows(1); }
    void finEditorScaleReadsTextsAsNumberFieldsDo() { checkNumberBox(); }

    void templateResolutionReadsTextsAsNumberFieldsDo_data() { addCallerRows(2); }
    void templateResolutionReadsTextsAsNumberFieldsDo() { checkNumberBox(); }

    void updateCheckIntervalReadsTextsAsNumberFieldsDo_data() { addCallerRows(3); }
    void updateCheckIntervalReadsTextsAsNumberFieldsDo() { checkNumberBox(); }

    // A number outside the box's range is refused with the range, the box open; a number inside it is
    // then taken as typed.
    void aNumberOutsideTheRangeIsRefused()
    {
        NumberBoxPrompts prompts;
        ModalDriver driver([&](QDialog &box) {
            for (const char *typed : {"20000", "0.00005", "0.00015"}) {
                typeKeys(box.findChild<QLineEdit *>(), QString::fromLatin1(typed));
                QTest::mouseClick(box.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            }
        });
        double factor = 1;
        QVERIFY(prompts.numberInput(nullptr, "Orvex - Scale", "Scale factor", factor, 0.0001, 10000, 4));
        QCOMPARE(prompts.texts("message"),
                 (QStringList{"Errors detected:\nScale factor: 20000 is outside its range (0.0001 to 10000).",
                              "Errors detected:\nScale factor: 0.00005 is outside its range (0.0001 to 10000)."}));
        QCOMPARE(factor, 0.00015);
    }
};

ORVEX_TEST(TestNumberPrompts)
#include "tst_NumberPrompts.moc"
