/*
 * Checks the simulation preparation dialog against a description of its form: which objects it
 * holds, their texts, sizes, tab order, policies and translation context. Qt Test calls init()
 * before and cleanup() after each test function and each data row, so a test may resize the
 * dialog, remove a tab or retype a field without disturbing the next one. A slot ending in _data
 * fills a table, and the slot of the same name runs once per row and reads it with QFETCH. What
 * PrepFormContract.h lists is compared by loops; the remaining expectations stand as literals in
 * the tests.
 */
#include "PrepFormContract.h"
#include "TranslationContexts.h"
#include "common/TestMain.h"
#include "simsetup/C6DOFPrepDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QSignalSpy>
#include <QCheckBox>
#include <QDial>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <iterator>
#include <memory>

class TestC6DOFPrepDlg : public QObject
{
    Q_OBJECT
private slots:
    // The dialog gets no parent, so the unique_ptr is its only owner and cleanup() really destroys
    // it.
    void init() { m_dialog = std::make_unique<C6DOFPrepDlg>(nullptr, "simPrepDlg", true); }
    void cleanup() { m_dialog.reset(); }

    void everyObjectOfTheForm_data()
    {
        QTest::addColumn<int>("row");
        // Only the index goes into the data table; a column of the entry type itself would need
        // that type to be known to Qt's meta-type system. Naming the row after the object makes a
        // failure report say which object differs.
        for (int row = 0; row < int(std::size(kPrepFormObjects)); ++row)
            QTest::newRow(kPrepFormObjects[row].name) << row;
    }
    void everyObjectOfTheForm()
    {
        QFETCH(int, row);
        // The helper answers with a text, and an empty one means no difference, so a failing
        // comparison prints what is wrong with the object.
        QCOMPARE(formObjectDifference(m_dialog.get(), kPrepFormObjects[row]), QString());
    }

    // Nothing named stands in the form that its description does not list.
    void noOtherNamedWidgets()
    {
        // Both lists of the contract feed one set: the described objects and the plain containers.
        // A name found in neither is reported below.
        QSet<QString> listed;
        for (const FormObject &object : kPrepFormObjects)
            listed.insert(object.name);
        for (const char *container : kPrepFormContainers)
            listed.insert(container);
        QStringList others;
        for (QWidget *widget : m_dialog->findChildren<QWidget *>()) {
            // window() yields the nearest ancestor that is a window, and a dialog yields itself. A
            // child dialog therefore drops out here together with everything inside it, although
            // findChildren() descends into it.
            if (widget->parentWidget() == m_dialog->tabWidget->tabBar() || widget->window() != m_dialog.get())
                continue; // the tab bar's own scroll buttons, and the tables' own dialogs
            const QString name = widget->objectName();
            // Qt gives internal helper widgets names that begin with qt_, and many others have no
            // name at all; neither kind belongs to the form's description.
            if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !listed.contains(name))
                others << name;
        }
        QCOMPARE(others, QStringList());
    }

    void theFrame()
    {
        // The name handed to the constructor in init() does not become the object name; the form's
        // own name does.
        QCOMPARE(m_dialog->objectName(), QString("C6DOFPrepDlg_gui"));
        QCOMPARE(m_dialog->windowTitle(), QString("Orvex simulation properties"));
        QCOMPARE(m_dialog->height(), 697);
        QVERIFY(m_dialog->width() >= 1000);
        QVERIFY(m_dialog->minimumWidth() >= 1000);
        QVERIFY(m_dialog->isSizeGripEnabled());
        QCOMPARE(m_dialog->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
        QCOMPARE(m_dialog->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QVERIFY(!m_dialog->isModal());
        // Qt raises a requested size to the minimum, so asking for 400 must still leave at least
        // 1000. Without an enforced minimum the width would drop to 400.
        m_dialog->resize(400, 300);
        QVERIFY(m_dialog->width() >= 1000);
    }

    // The tab bar scrolls nothing away: every title is shown whole, also at the smallest width.
    void everyTabTitleIsShownWhole()
    {
        m_dialog->show();
        // Tab rectangles are meaningful only after the layout has run, hence the wait before
        // anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        // The request lies below the minimum, so the dialog ends at the smallest width a user can
        // drag it to, which is the hardest case for the titles.
        m_dialog->resize(400, 300);
        QTabBar *bar = m_dialog->tabWidget->tabBar();
        QVERIFY(!bar->usesScrollButtons());
        for (int index = 0; index < bar->count(); ++index) {
            const QRect tab = bar->tabRect(index);
            QVERIFY(bar->rect().contains(tab));
            // A title shortened with an ellipsis would sit in a tab narrower than its full text;
            // measuring with the bar's own font catches that.
            QVERIFY(tab.width() >= bar->fontMetrics().horizontalAdvance(bar->tabText(index)));
        }
    }

    void aNamedDialogKeepsItsName()
    {
        // Uses the bare form on a plain QDialog, so the name and the size checked here come from
        // setupUi() alone and not from the dialog class. setupUi() may supply a name only where
        // none was set before.
        QDialog dialog;
        dialog.setObjectName("alreadyNamed");
        Ui_C6DOFPrepDlg_gui form;
        form.setupUi(&dialog);
        QCOMPARE(dialog.objectName(), QString("alreadyNamed"));
        QCOMPARE(dialog.minimumWidth(), 1000);
        QCOMPARE(dialog.size(), QSize(1000, 697));
    }

    void sevenTabsTitledByTheirPages()
    {
        // Each pair is the object name of a page and its title, in the order of the tabs.
        const char *const pages[][2] = {
            {"engineSelectionTab", "Engine selection"}, {"flightEventsTab", "Flight events"},
            {"TabPage", "Starting state"},              {"simulationControlsTab", "Simulation controls"},
            {"launchConditionsTab", "Launch conditions"}, {"windTab", "Wind table"},
            {"uncertaintySettingsTab", "Uncertainties"},
        };
        QTabWidget *tabs = m_dialog->tabWidget;
        // The pointer is declared as a QTabWidget, so the meta-object is asked for the class that
        // was really created.
        QCOMPARE(QString(tabs->metaObject()->className()), QString("AmbrixTabWidget"));
        QVERIFY(!tabs->documentMode());
        QCOMPARE(tabs->count(), 7);
        for (int index = 0; index < 7; ++index) {
            QCOMPARE(tabs->widget(index)->objectName(), QString(pages[index][0]));
            QCOMPARE(tabs->tabText(index), QString(pages[index][1]));
        }
        QCOMPARE(tabs->currentWidget(), m_dialog->engineSelectionTab);
        // The titles follow the pages, not the positions.
        tabs->removeTab(0);
        // removeTab() takes the page out without deleting it, so the form's pointer to it stays
        // valid here. The other pages move down by one: old index 1 is now 0 and old index 6 is
        // now 5. Titles set by position would put "Engine selection" back at index 0.
        m_dialog->retranslateUi(m_dialog.get());
        QCOMPARE(tabs->tabText(0), QString("Flight events"));
        QCOMPARE(tabs->tabText(5), QString("Uncertainties"));
    }


    // Alt and a letter presses each button of the row below the pages and of the loadout page.
    void altAndALetterPressesTheButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        QTest::newRow("Choose engine") << "engineChoose" << int(Qt::Key_E);
        QTest::newRow("Load all") << "engineLoadAll" << int(Qt::Key_A);
        QTest::newRow("Flight profile") << "flightProfileButton" << int(Qt::Key_P);
        QTest::newRow("Launch") << "launchButton" << int(Qt::Key_L);
        QTest::newRow("Help") << "helpButton" << int(Qt::Key_H);
        QTest::newRow("OK") << "okButton" << int(Qt::Key_O);
        QTest::newRow("Cancel") << "cancelButton" << int(Qt::Key_C);
    }
    void altAndALetterPressesTheButton()
    {
        QFETCH(QString, name);
        QFETCH(int, key);
        auto *button = m_dialog->findChild<QAbstractButton *>(name);
        QVERIFY(button);
        // The spy has to be connected before the key is sent, or the click would go uncounted.
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QVERIFY(clicked.isValid());
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        // Qt delivers shortcuts only within the active window, so being exposed is not enough and
        // the test also waits for activation.
        QApplication::setActiveWindow(m_dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        QTest::keyClick(m_dialog.get(), Qt::Key(key), Qt::AltModifier);
        // A button pressed through its shortcut is animated and emits clicked() a moment later.
        // Comparing at once could still read 0, so the check is repeated until it holds or times
        // out.
        QTRY_COMPARE(clicked.count(), 1);
    }

    // No two buttons shown together answer the same Alt and letter.
    void noTwoButtonsShareALetter()
    {
        m_dialog->show();
        for (int page = 0; page < m_dialog->tabWidget->count(); ++page) {
            m_dialog->tabWidget->setCurrentIndex(page);
            // A new map for each page lets buttons on different pages share a letter, while the
            // buttons outside the pages are compared anew with every page.
            QMap<QKeySequence, QString> taken;
            for (QAbstractButton *button : m_dialog->findChildren<QAbstractButton *>()) {
                const QKeySequence letter = QKeySequence::mnemonic(button->text());
                // isVisibleTo() is false for buttons on pages that are not current, which limits
                // the comparison to what a user sees at one time. A text without a marked letter
                // gives an empty sequence and cannot collide.
                if (letter.isEmpty() || !button->isVisibleTo(m_dialog.get()))
                    continue;
                QVERIFY2(!taken.contains(letter), qPrintable(taken.value(letter) + " and " + button->objectName()));
                taken.insert(letter, button->objectName());
            }
        }
    }

    void theTabOrder()
    {
        QStringList expected;
        for (const char *name : kPrepTabOrder)
            expected << name;
        // Comparing whole lists fixes the length of the chain as well as its order, so an extra
        // stop fails just like a swapped one.
        QCOMPARE(tabChainFrom(m_dialog->tabWidget->tabBar()), expected);
    }

    void statesAndPolicies()
    {
        C6DOFPrepDlg &d = *m_dialog;
        for (QCheckBox *box : {d.simCalcResolution, d.outputSimDataAsCSVCheck, d.outputAtMaxResolutionCheck})
            QVERIFY(!box->isChecked());
        QVERIFY(d.launchGuideElevationDial->wrapping());
        QVERIFY(d.launchGuideAzimuthDial->wrapping());
        QVERIFY(d.launchGuideElevationLabel->wordWrap());
        QVERIFY(!d.launchGuideLengthLabel->wordWrap());
        QCOMPARE(d.simSamplesPerSecondLabel->buddy(), d.simSamplesPerSecondEdit);
        QCOMPARE(d.eng_splitter->orientation(), Qt::Vertical);
        QCOMPARE(d.eng_splitter->count(), 2);
        // The casts give the initializer list one common element type, which the range-based loop
        // needs in order to deduce it.
        for (QWidget *view : {static_cast<QWidget *>(d.viewStages1), static_cast<QWidget *>(d.viewStages2),
                              static_cast<QWidget *>(d.viewStages3)}) {
            QCOMPARE(view->minimumSize(), QSize(0, 100));
            QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
        }
        QCOMPARE(d.viewStages3->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(d.viewStages3->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(d.engineSetTable->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(d.simulationEventTable->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(d.windPresetEdit->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(d.windPresetEdit->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(d.windTable->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(d.windTable->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QVERIFY(d.engineLoadAll->autoDefault());
        QVERIFY(!d.engineLoadAll->isDefault());
        // The default button is the one Enter presses while no auto-default button has the focus;
        // otherwise the focused one is pressed. OK is therefore default, and Cancel and Load all
        // are only auto-default.
        QVERIFY(d.okButton->autoDefault());
        QVERIFY(d.okButton->isDefault());
        QVERIFY(d.cancelButton->autoDefault());
        QVERIFY(!d.cancelButton->isDefault());
        QCOMPARE(d.helpButton->shortcut(), QKeySequence("Alt+H"));
        QVERIFY(d.helpButton->autoDefault());
        QVERIFY(d.okButton->shortcut().isEmpty());
        QVERIFY(d.cancelButton->shortcut().isEmpty());
        // Every widget is enabled; the controller alone disables OK and the recommendation.
        for (QWidget *widget : d.findChildren<QWidget *>())
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
        // The catastrophic-failure field is emptied whenever the texts are set.
        d.catoUncEdit->setText("5");
        d.retranslateUi(&d);
        QCOMPARE(d.catoUncEdit->text(), QString());
    }

    void theToolButtonsShowIconsOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("strongFocus");
        QTest::newRow("add") << "addWindEntryButton" << ":/images/AddButton.png" << true;
        QTest::newRow("remove") << "removeWindEntryButton" << ":/images/DelButton.png" << true;
        QTest::newRow("what's this") << "whatsThisButton" << ":/images/whats_this.png" << false;
    }
    void theToolButtonsShowIconsOnly()
    {
        QFETCH(QString, name);
        QFETCH(QString, picture);
        QFETCH(bool, strongFocus);
        auto *button = m_dialog->findChild<QToolButton *>(name);
        QVERIFY(button);
        QVERIFY(button->text().isEmpty());
        QVERIFY(!button->icon().isNull());
        // Without this check a wrong resource path could go unnoticed: both pixmaps below would be
        // empty and would compare equal.
        QVERIFY(QFile::exists(picture));
        // QIcon has no comparison operator, so both icons are rendered at the same size and
        // compared as images.
        const QImage expected = QIcon(picture).pixmap(16, 16).toImage();
        QCOMPARE(button->icon().pixmap(16, 16).toImage(), expected);
        // Compares two truth values, so the rows with false demand a policy other than strong
        // focus instead of accepting either.
        QCOMPARE(button->focusPolicy() == Qt::StrongFocus, strongFocus);
    }

    void labelAlignment_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("alignment");
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("label-value row") << "launchGuideLengthLabel" << right;
        QTest::newRow("wrapping label") << "launchGuideElevationLabel" << right;
        QTest::newRow("azimuth, left") << "launchGuideAzimuthLabel" << left;
        QTest::newRow("qualifier") << "rollRateUnitsQualifier" << left;
        QTest::newRow("samples unit") << "simSamplesPerSecondUnits" << left;
        QTest::newRow("launch grid") << "launchLongitudeLabel" << right;
        QTest::newRow("name row") << "launchSitePresetLabel" << right;
        QTest::newRow("uncertainty") << "recoverydeviceUncLabel" << right;
        QTest::newRow("percent unit") << "massUncUnits" << left;
        QTest::newRow("caliber unit") << "cpUncUnits" << left;
        QTest::newRow("comments") << "simulationCommentsLabel" << right;
    }
    void labelAlignment()
    {
        QFETCH(QString, name);
        QFETCH(int, alignment);
        auto *label = m_dialog->findChild<QLabel *>(name);
        QVERIFY(label);
        // The whole set of flags is compared, so a label with the right horizontal but another
        // vertical alignment fails too.
        QCOMPARE(int(label->alignment()), alignment);
    }

    // Section headings stand alone without alignment of their own.
    void headingsAreNotAligned_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"massUncertaintiesLabel", "aerodynamicUncertaintiesLabel",
                                 "propulsionUncertaintiesLabel", "windUncertaintiesLabel",
                                 "launchguideUncertaintiesLabel", "failureUncertainties"})
            QTest::newRow(name) << QString(name);
    }
    void headingsAreNotAligned()
    {
        QFETCH(QString, name);
        // A newly made QLabel supplies the expected value, so the test follows Qt's default
        // instead of spelling it out.
        QCOMPARE(m_dialog->findChild<QLabel *>(name)->alignment(), QLabel().alignment());
    }

    void theHumidityRowHasNoUnits()
    {
        QGridLayout *grid = m_dialog->gridLayout2;
        // itemAtPosition() returns null for an unoccupied cell. The test thus demands a real
        // spacer in row 2, column 2, where a units label could otherwise stand.
        QLayoutItem *cell = grid->itemAtPosition(2, 2);
        QVERIFY(cell);
        QVERIFY(cell->spacerItem());
        QVERIFY(!m_dialog->findChild<QWidget *>("launchHumidityUnits"));
    }

    void theTextsUseTheFormsContext()
    {
        // The dialog was already built in init(), before this object existed, so the texts are set
        // once more while it is alive. Exactly one context may turn up.
        TranslationContexts contexts;
        m_dialog->retranslateUi(m_dialog.get());
        QCOMPARE(contexts.ownContexts(), QSet<QString>({"C6DOFPrepDlg_gui"}));
    }

    void screenshotsOfEveryTab()
    {
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        const QString folder = screenshotFolder();
        for (int index = 0; index < m_dialog->tabWidget->count(); ++index) {
            m_dialog->tabWidget->setCurrentIndex(index);
            const QString name = m_dialog->tabWidget->widget(index)->objectName();
            // Only the saving is checked, not the picture. The index in the file name keeps the
            // images in tab order.
            QVERIFY(m_dialog->grab().save(QStringLiteral("%1/C6DOFPrepDlg-%2-%3.png").arg(folder).arg(index).arg(name)));
        }
    }

private:
    std::unique_ptr<C6DOFPrepDlg> m_dialog;
};

ORVEX_TEST(TestC6DOFPrepDlg)
#include "tst_C6DOFPrepDlg.moc"
