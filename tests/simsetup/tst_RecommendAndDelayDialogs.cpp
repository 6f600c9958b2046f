/*
 * Checks the recommended-motors dialog and the custom-delay dialog against what their forms should
 * hold, and how the delay field treats typed text. Object tables and condition lists are compared
 * entry by entry with the live widgets. The delay tests type into the spin box with simulated
 * keys, then either read its value or call takeDelay, which hands over a number or refuses with a
 * message. Modal behaviour is tested by queueing the user's actions before exec, since exec does
 * not return until the dialog ends.
 */
#include "FormContract.h"
#include "TranslationContexts.h"
#include "common/LanguageSetting.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "simsetup/CSimulationDelayDlg.h"
#include "simsetup/CSimulationRecDlg.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>

#include <iterator>
#include <memory>

namespace {

// clang-format off
const FormObject kRecommendObjects[] = {
    {"label_2", "QLabel", "verticalLayout", 0, -1, 1, 1, nullptr, "", ""},
    {"restrictionsText", "QTextBrowser", "verticalLayout", 1, -1, 1, 1, nullptr, "", ""},
    {"smallDiaCheckBox", "QCheckBox", "verticalLayout", 2, -1, 1, 1, "  Include Smaller Diameter Motors Too", "", ""},
    {"label_3", "QLabel", "horizontalLayout_2", 0, -1, 1, 1, "Manufacturer:", "", ""},
    {"comboBoxManu", "QComboBox", "horizontalLayout_2", 1, -1, 1, 1, nullptr, "", ""},
    {"label_4", "QLabel", "horizontalLayout_3", 0, -1, 1, 1, "Engine Type:", "", ""},
    {"comboBoxType", "QComboBox", "horizontalLayout_3", 1, -1, 1, 1, nullptr, "", ""},
    {"LCDLabel", "QLabel", "verticalLayout", 5, -1, 1, 1, "FT", "", ""},
    {"launchGuideLCDNumber", "QLCDNumber", "verticalLayout", 6, -1, 1, 1, nullptr, "", ""},
    {"launchGuideLabel", "QLabel", "verticalLayout", 7, -1, 1, 1, "Launch Guide Length", "", ""},
    {"launchGuideSlider", "QSlider", "verticalLayout", 8, -1, 1, 1, nullptr, "", ""},
    {"line", "QFrame", "verticalLayout", 9, -1, 1, 1, nullptr, "", ""},
    {"useRecButton", "QPushButton", "horizontalLayout", 0, -1, 1, 1, "Use Recommended Conditions", "", ""},
    {"useOwnButton", "QPushButton", "horizontalLayout", 1, -1, 1, 1, "Use My Values", "", ""},
    {"cancelRecButton", "QPushButton", "horizontalLayout", 2, -1, 1, 1, "Cancel", "", ""},
    {"label", "QLabel", "verticalLayout", 11, -1, 1, 1, nullptr, "", ""},
};
// clang-format on

struct Condition
{
    const char *caption;
    const char *value;
};

// In the order of the dialog's list: entry n is compared with the nth list item, so a new
// condition must go in at its place.
const Condition kConditions[] = {
    {"Elevation:", "700 ft"},        {"Wind Speed:", "Constant 8 mph"}, {"Thermals:", "None"},
    {"Launch Angle:", "0 degrees"},  {"Temperature:", "59 Deg. F"},     {"Barometric Pressure:", "1 Bar"},
    {"Starting Rollrate:", "0 deg/s"}, {"Inital Velocity:", "0 mph"},   {"Azimuth Angle:", "0 degrees"},
};

// The bold text of a block, joined.
QString boldTextOf(const QTextBlock &block)
{
    // A fragment is a run of text in one character format, so a value split over several bold runs
    // is still put together whole.
    QString bold;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        // The threshold is DemiBold, so a weight somewhat lighter than Bold counts as bold as
        // well.
        if (fragment.fragment().charFormat().fontWeight() >= QFont::DemiBold)
            bold += fragment.fragment().text();
    }
    return bold;
}

// What the line edit of a spin box has selected.
QString selectedTextOf(QDoubleSpinBox *box)
{
    // The spin box's own accessor for its line edit is protected, so the edit is looked up as a
    // child. The box must have one, as the result is not checked.
    return box->findChild<QLineEdit *>()->selectedText();
}

} // namespace

class TestRecommendAndDelayDialogs : public QObject
{
    Q_OBJECT
private slots:
    void recommendObjects_data()
    {
        QTest::addColumn<int>("row");
        // The row carries an index rather than the entry itself, so the struct need not be known
        // to Qt's type system; the object's name becomes the tag shown on failure.
        for (int row = 0; row < int(std::size(kRecommendObjects)); ++row)
            QTest::newRow(kRecommendObjects[row].name) << row;
    }
    void recommendObjects()
    {
        QFETCH(int, row);
        CSimulationRecDlg dialog(nullptr, "simRecDlg");
        // An empty string means no difference; otherwise the text compared here appears in the
        // failure report.
        QCOMPARE(formObjectDifference(&dialog, kRecommendObjects[row]), QString());
    }

    void theRecommendFrame()
    {
        CSimulationRecDlg d(nullptr, "simRecDlg", true);
        // The object name is the form's own, not the name handed to the constructor.
        QCOMPARE(d.objectName(), QString("CSimulationRecDlg"));
        QCOMPARE(d.windowTitle(), QString("Recommended Motors"));
        QCOMPARE(d.height(), 627);
        QVERIFY(d.width() >= 508);
        QCOMPARE(d.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(d.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QVERIFY(!d.isSizeGripEnabled());
        QVERIFY(!d.isModal());
        QVERIFY(d.scrollArea->widgetResizable());
        QCOMPARE(d.scrollArea->widget(), d.scrollAreaWidgetContents_2);
        QCOMPARE(d.scrollArea->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QVERIFY(d.restrictionsText->isReadOnly());
        QVERIFY(!d.smallDiaCheckBox->isChecked());
        QCOMPARE(d.launchGuideSlider->minimum(), 1);
        QCOMPARE(d.launchGuideSlider->maximum(), 25);
        QCOMPARE(d.launchGuideSlider->orientation(), Qt::Horizontal);
        QCOMPARE(d.launchGuideSlider->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(d.launchGuideSlider->tickInterval(), 1);
        QVERIFY(!d.launchGuideSlider->invertedControls());
        QCOMPARE(d.launchGuideLCDNumber->mode(), QLCDNumber::Dec);
        QCOMPARE(d.launchGuideLCDNumber->segmentStyle(), QLCDNumber::Filled);
        QCOMPARE(d.launchGuideLCDNumber->intValue(), 0);
        QVERIFY(!d.launchGuideLCDNumber->autoFillBackground());
        QCOMPARE(d.line->frameShape(), QFrame::HLine);
        QCOMPARE(d.line->frameShadow(), QFrame::Sunken);
        // An auto-default button is pressed by Enter while it has the focus or is the dialog's
        // default; with all three switched off, Enter does not start a search by accident.
        for (QPushButton *button : {d.useRecButton, d.useOwnButton, d.cancelRecButton})
            QVERIFY(!button->autoDefault());
        QCOMPARE(d.useRecButton->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(d.useRecButton->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QVERIFY(d.label_2->text().contains("Recommended Motors"));
        QVERIFY(d.label_2->text().contains("24pt"));
        QVERIFY(d.label->text().contains("<i>To adjust your values return to the previous window,<br"));
        QVERIFY(d.label->text().contains("and click on the launch conditions tab</i>"));
    }

    // Nine items in order, each a caption and its bold value; each value occurs once, whole.
    void theRecommendedConditions()
    {
        CSimulationRecDlg d;
        QTextDocument *document = d.restrictionsText->document();
        QCOMPARE(document->firstBlock().text().trimmed(), QString("Recommended Launch Conditions"));
        QList<QTextBlock> items;
        // Only blocks that belong to a text list are conditions; the heading and other paragraphs
        // have no list and are passed over.
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
            if (block.textList())
                items << block;
        }
        QCOMPARE(items.size(), int(std::size(kConditions)));
        const QString html = d.restrictionsText->toHtml();
        for (int index = 0; index < items.size(); ++index) {
            const Condition &condition = kConditions[index];
            // Caption and value are joined by one space, as in "Elevation: 700 ft". The next check
            // then requires that the bold part is the value alone, without the caption.
            QCOMPARE(items[index].text(), QString("%1 %2").arg(condition.caption, condition.value));
            QCOMPARE(boldTextOf(items[index]), QString(condition.value));
        }
        // Searching the HTML rather than the plain text also catches a value broken up by markup:
        // "700 ft" cut in two by a tag would count 0, and a leftover copy would count 2.
        for (const char *replaced : {"700 ft", "8 mph", "1 Bar", "59 Deg. F"})
            QCOMPARE(html.count(replaced), 1);
    }

    // The form's own places, as a plain dialog takes them.
    void delayForm()
    {
        // Setting the form up on a plain QDialog shows its raw geometry, before
        // CSimulationDelayDlg has had a chance to adjust anything.
        QDialog dialog;
        Ui_CSimulationDelayDlg_gui d;
        d.setupUi(&dialog);
        QCOMPARE(dialog.objectName(), QString("CSimulationDelayDlg_gui"));
        QCOMPARE(dialog.windowTitle(), QString("Dialog"));
        QCOMPARE(dialog.size(), QSize(254, 147));
        QVERIFY(dialog.isModal());
        // Without a layout nothing moves the widgets, so the exact rectangles below hold whatever
        // the font or style.
        QVERIFY(!dialog.layout());
        QCOMPARE(dialog.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(dialog.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(d.label->geometry(), QRect(50, 20, 141, 31));
        QCOMPARE(d.label->text(), QString("Custom Delay"));
        QCOMPARE(d.label->font().pointSize(), 14);
        QVERIFY(d.label->font().bold());
        QCOMPARE(d.label->alignment(), Qt::AlignCenter);
        QCOMPARE(d.doubleSpinBox->geometry(), QRect(70, 70, 51, 21));
        QCOMPARE(d.doubleSpinBox->buttonSymbols(), QAbstractSpinBox::PlusMinus);
        QCOMPARE(d.label_2->geometry(), QRect(130, 70, 61, 21));
        QCOMPARE(d.label_2->text(), QString("seconds"));
        QCOMPARE(d.useCustomDelay->geometry(), QRect(60, 110, 61, 32));
        QCOMPARE(d.useCustomDelay->text(), QString("Use"));
        QCOMPARE(d.cancelCustomDelay->geometry(), QRect(120, 110, 71, 32));
        QCOMPARE(d.cancelCustomDelay->text(), QString("Cancel"));
    }

    // The dialog gives each text the room it needs and keeps everything inside itself.
    void theDelayDialogShowsItsTextsWhole()
    {
        CSimulationDelayDlg d(nullptr, "simDelayDlg");
        QCOMPARE(d.objectName(), QString("CSimulationDelayDlg_gui"));
        // The largest value gives the field one of its longest texts, five characters.
        d.doubleSpinBox->setValue(99.99);
        for (QWidget *widget : d.findChildren<QWidget *>()) {
            // findChildren also returns nested widgets, such as the spin box's line edit. Their
            // geometry is relative to their own parent, so only direct children can be measured
            // against the dialog.
            if (widget->parentWidget() != &d)
                continue;
            // A button must be wider than its bare text, which leaves some room for the frame;
            // other widgets must reach their size hint.
            if (auto *button = qobject_cast<QPushButton *>(widget))
                QVERIFY(button->width() > button->fontMetrics().horizontalAdvance(button->text()));
            else
                QVERIFY2(widget->width() >= widget->sizeHint().width(), qPrintable(widget->objectName()));
            QVERIFY2(d.rect().contains(widget->geometry()), qPrintable(widget->objectName()));
        }
        QVERIFY(d.label_2->x() > d.doubleSpinBox->geometry().right());
        // The label may grow but must stay centred where the form put it: the form's rectangle
        // runs from x 50 to 190, so its centre is 120, and 119 to 121 pass because of whole-pixel
        // rounding.
        QVERIFY(qAbs(d.label->geometry().center().x() - QRect(50, 20, 141, 31).center().x()) <= 1);
        QCOMPARE(d.height(), 147);
        QVERIFY(d.width() >= 254);
    }

    void theDelayRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("two decimals") << "4.25" << 4.25;
        QTest::newRow("a third decimal is rounded") << "4.257" << 4.26;
        QTest::newRow("the largest") << "99.99" << 99.99;
    }
    void theDelayRange()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        CSimulationDelayDlg d;
        QCOMPARE(d.doubleSpinBox->minimum(), 0.0);
        QCOMPARE(d.doubleSpinBox->maximum(), 99.99);
        QCOMPARE(d.doubleSpinBox->decimals(), 2);
        // Selecting everything first makes the typed keys replace the old value instead of being
        // inserted into it.
        d.doubleSpinBox->selectAll();
        QTest::keyClicks(d.doubleSpinBox, typed);
        // Turns the typed text into the value at once, without waiting for the field to lose the
        // focus. This is where 4.257 becomes 4.26.
        d.doubleSpinBox->interpretText();
        QCOMPARE(d.doubleSpinBox->value(), value);
    }

    // The custom delay is typed in the form 9.5 under every language setting; any other text, or a
    // delay beyond the field's range, stays in the field, marked, and Use refuses it with a message
    // naming the field.
    void aDelayIsTakenOnlyInTheNumberForm_data()
    {
        // An empty refusal marks a row that must be accepted. In refused rows the seconds column
        // is a filler that the test does not read.
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("refusal");
        const QString notANumber = QStringLiteral("Custom Delay: \"%1\" is not a number (numbers are written as "
                                                  "1250.5, with a point and without thousands separators).");
        for (const char *language : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
            QTest::addRow("9.5 %s", language) << QByteArray(language) << "9.5" << 9.5 << QString();
            QTest::addRow("12 %s", language) << QByteArray(language) << "12" << 12.0 << QString();
            // These texts mean different numbers in different places: "1,250" is 1250 to an
            // English reader and 1.25 to a German one. All are refused under every language, so
            // none is silently misread.
            for (const char *text : {"9,5", "25,4", "1,250", "1.250,5"})
                QTest::addRow("%s %s", text, language)
                    << QByteArray(language) << QString::fromLatin1(text) << -1.0 << notANumber.arg(text);
            // A well-formed number beyond the maximum gets a different message from text that is
            // no number; the message quotes the range with two decimals, like the field.
            QTest::addRow("150 %s", language) << QByteArray(language) << "150" << -1.0
                                              << "Custom Delay: 150 is outside its range (0.00 to 99.99).";
        }
    }
    void aDelayIsTakenOnlyInTheNumberForm()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, typed);
        QFETCH(double, seconds);
        QFETCH(QString, refusal);
        // The language is set before the dialog is built, so the field is created under it as well
        // as read under it.
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, language.constData());
        ScriptedPrompts prompts;
        CSimulationDelayDlg d;
        // No row types 4, so a field that fell back to its earlier value would show 4.00 and fail
        // the text checks below.
        d.doubleSpinBox->setValue(4);
        d.doubleSpinBox->selectAll();
        QTest::keyClicks(d.doubleSpinBox, typed);
        // Leaving the field keeps what was typed.
        QFocusEvent leave(QEvent::FocusOut);
        // Sent directly, the event is handled before the next line and needs no shown window or
        // real focus.
        QCoreApplication::sendEvent(d.doubleSpinBox, &leave);
        // A marker that no accepted delay can equal, the field's minimum being 0. After a refusal
        // it must still be there, which proves that takeDelay did not write to it.
        double taken = -1;
        QCOMPARE(d.takeDelay(taken), refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(taken, seconds);
            // An accepted number is shown with two decimals: 9.5 reads back as 9.50 and 12 as
            // 12.00.
            QCOMPARE(d.doubleSpinBox->cleanText(), QString::number(seconds, 'f', 2));
            QVERIFY(prompts.calls().isEmpty());
            return;
        }
        QCOMPARE(taken, -1.0);
        QCOMPARE(d.doubleSpinBox->cleanText(), typed);
        QCOMPARE(prompts.texts("message"), QStringList{refusal});
        QCOMPARE(d.doubleSpinBox->toolTip(), refusal);
        // One refused row is enough for the picture, and it is picked by its tag. Renaming that
        // row in the data function would stop the picture without failing the test.
        if (QTest::currentDataTag() == QLatin1String("9,5 de_DE.UTF-8")) {
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QVERIFY(d.grab().save(screenshotFolder() + "/CSimulationDelayDlg-refused.png"));
        }
    }

    // Inside the modal loop the whole value is selected, so the first key replaces it; also the
    // second time the dialog opens.
    void execSelectsTheWholeValue()
    {
        CSimulationDelayDlg d;
        d.doubleSpinBox->setValue(4.5);
        QString selected;
        // The timer must be set before exec, which blocks; with a delay of 0 it fires once the
        // dialog's own event loop is running. The captured locals outlive it, because exec returns
        // first.
        QTimer::singleShot(0, &d, [&] {
            selected = selectedTextOf(d.doubleSpinBox);
            QTest::keyClicks(d.doubleSpinBox, "7");
            d.doubleSpinBox->interpretText();
            QTest::mouseClick(d.cancelCustomDelay, Qt::LeftButton);
        });
        // The click on Cancel has to end the modal loop, or exec would not return and the test
        // would hang.
        QObject::connect(d.cancelCustomDelay, &QPushButton::clicked, &d, &QDialog::reject);
        // exec gives 0 for a rejected dialog and 1 for an accepted one, so the two openings also
        // show which way each ended.
        QCOMPARE(d.exec(), 0);
        QCOMPARE(selected, QString("4.50"));
        QCOMPARE(d.doubleSpinBox->value(), 7.0);

        // The same dialog object is opened again. Its value is now 7, so a selection made only at
        // the first opening would not give "7.00" here.
        QTimer::singleShot(0, &d, [&] {
            selected = selectedTextOf(d.doubleSpinBox);
            d.accept();
        });
        QCOMPARE(d.exec(), 1);
        QCOMPARE(selected, QString("7.00"));
    }

    void theTextsUseTheFormsContexts()
    {
        CSimulationRecDlg recommend;
        CSimulationDelayDlg delay;
        {
            // The recorder lives in its own block, so the contexts of the first dialog are not
            // mixed with those of the second. Both dialogs are built beforehand, which leaves
            // their construction out of the record.
            TranslationContexts contexts;
            recommend.retranslateUi(&recommend);
            QCOMPARE(contexts.ownContexts(), QSet<QString>({"CSimulationRecDlg"}));
        }
        TranslationContexts contexts;
        delay.retranslateUi(&delay);
        QCOMPARE(contexts.ownContexts(), QSet<QString>({"CSimulationDelayDlg_gui"}));
    }

    void screenshots()
    {
        CSimulationRecDlg recommend;
        recommend.show();
        QVERIFY(QTest::qWaitForWindowExposed(&recommend));
        // The text must fit the width of the scroll area; vertical scrolling is allowed.
        QVERIFY(!recommend.scrollArea->horizontalScrollBar()->isVisible());
        QVERIFY(recommend.grab().save(screenshotFolder() + "/CSimulationRecDlg.png"));
        CSimulationDelayDlg delay;
        delay.doubleSpinBox->setValue(4.5);
        delay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&delay));
        QVERIFY(delay.grab().save(screenshotFolder() + "/CSimulationDelayDlg.png"));
    }
};

ORVEX_TEST(TestRecommendAndDelayDialogs)
#include "tst_RecommendAndDelayDialogs.moc"
