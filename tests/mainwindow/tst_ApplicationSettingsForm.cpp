/*
 * Checks the settings dialog against the tables kSettingsFormObjects, kSettingsWhatsThis and
 * kSettingsTabOrder, and against values written out in the tests. A fresh dialog is made in
 * m_dialog for every test and row and destroyed afterwards, so a changed combo box or result can't
 * leak into the next one. In the table-driven pairs the _data function lists the rows, and its
 * partner finds a widget by object name and compares it. Other tests show the dialog and send it
 * keys, or call setupUi or retranslateUi themselves.
 */
#include "ApplicationSettingsContract.h"
#include "FormObjectTexts.h"
#include "common/TestMain.h"
#include "mainwindow/applicationSettingsDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace {

// The whats-this texts given in full, by object name.
QHash<QString, QString> givenWhatsThisTexts()
{
    QHash<QString, QString> texts;
    // Both markers are filled in one arg call, so a percent sign and digit inside a heading are
    // not taken for a marker.
    for (const SettingsWhatsThis &entry : kSettingsWhatsThis)
        texts.insert(entry.name, QStringLiteral("<h1>%1</h1>\n<p>%2</p>").arg(entry.heading, entry.paragraph));
    return texts;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and the _data functions. It
// calls a _data function first, while m_dialog is still null, then init, the test and cleanup once
// per row.
class TestApplicationSettingsForm : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_dialog = std::make_unique<applicationSettingsDlg>(); }
    void cleanup() { m_dialog.reset(); }

    void everyObjectOfTheForm_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(kSettingsFormObjects)); ++row)
            QTest::newRow(kSettingsFormObjects[row].name) << row;
    }
    void everyObjectOfTheForm()
    {
        QFETCH(int, row);
        const SettingsFormObject &expected = kSettingsFormObjects[row];
        // The search covers all levels of children, and asking for exactly one match catches both
        // a missing widget and a name used twice.
        const QList<QWidget *> found = m_dialog->findChildren<QWidget *>(expected.name);
        QCOMPARE(found.size(), 1);
        QWidget *widget = found.first();
        QCOMPARE(QString(widget->metaObject()->className()), QString(expected.className));
        QCOMPARE(containerOf(widget), QString(expected.container));
        // A null text or tool tip in the table leaves that property unchecked, while an empty
        // string demands an empty one.
        if (expected.text)
            QCOMPARE(qobject_cast<QGroupBox *>(widget) ? titleOf(widget) : textOf(widget), QString(expected.text));
        if (expected.toolTip)
            QCOMPARE(widget->toolTip(), QString(expected.toolTip));
    }

    void whatsThisTexts_data()
    {
        QTest::addColumn<QString>("name");
        // A dialog of its own is needed here because init has not run yet. The rows keep copies of
        // the names and outlive it.
        const applicationSettingsDlg dialog;
        for (QWidget *widget : dialog.findChildren<QWidget *>()) {
            // Unnamed widgets can't be found again by name, and the qt_ prefix marks inner widgets
            // that Qt makes for itself.
            if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_"))
                QTest::newRow(qPrintable(widget->objectName())) << widget->objectName();
        }
    }
    void whatsThisTexts()
    {
        QFETCH(QString, name);
        const QString text = m_dialog->findChild<QWidget *>(name)->whatsThis();
        const QHash<QString, QString> given = givenWhatsThisTexts();
        // A name in the table must match in full, three others are checked by a heading or phrase,
        // and the rest must have no text. A whats-this text added to another widget fails here
        // until the table or a branch covers it.
        if (given.contains(name))
            QCOMPARE(text, given.value(name));
        else if (name == "rocket_cpsim_combo")
            QVERIFY(text.startsWith("<h1>Static stability simulation method</h1>"));
        else if (name == "DatabasePathEdit")
            QVERIFY(text.startsWith("<h1>Database path</h1>"));
        else if (name == "AllowGlideCPCheck")
            QVERIFY(text.contains("Allow glide mode CP display"));
        else
            QVERIFY(text.isEmpty());
    }

    void dialogProperties()
    {
        QCOMPARE(m_dialog->objectName(), QString("applicationSettingsDlg_gui"));
        QCOMPARE(m_dialog->size(), QSize(859, 718));
        QVERIFY(m_dialog->isSizeGripEnabled());
        QCOMPARE(m_dialog->windowTitle(), QString("Orvex - Application preferences"));
        QVERIFY(m_dialog->buttonOk->isDefault());
        QCOMPARE(m_dialog->buttonHelp->shortcut(), QKeySequence(Qt::Key_F1));
        // OK and Cancel hold no shortcut of their own, yet theUnderlinedLettersPressTheButtons
        // expects Alt+O and Alt+C to press them, so the letters must work by other means than this
        // property. In Qt, setText on a button replaces its shortcut.
        QVERIFY(m_dialog->buttonOk->shortcut().isEmpty());
        QVERIFY(m_dialog->buttonCancel->shortcut().isEmpty());
        QCOMPARE(m_dialog->whatsThisButton->iconSize(), QSize(25, 25));
        QVERIFY(!m_dialog->AllowGlideCPCheck->isEnabled());
        QVERIFY(m_dialog->roSideViewHeadingGroup->isCheckable());
        QVERIFY(m_dialog->roBaseViewHeadingGroup->isCheckable());
        QVERIFY(!m_dialog->roCommonGroup->isCheckable());
        QCOMPARE(m_dialog->summaryAvailableList->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(m_dialog->aeu_tcoResetEngineDatabaseButton->maximumWidth(), 300);
        QVERIFY(m_dialog->aeu_tcoAutoEngineUpdateWarningLabel->font().bold());
    }

    // Each underlined letter presses its button, as F1 presses Help.
    void theUnderlinedLettersPressTheButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Help by Alt+H") << "buttonHelp" << int(Qt::Key_H) << int(Qt::AltModifier);
        QTest::newRow("Help by F1") << "buttonHelp" << int(Qt::Key_F1) << int(Qt::NoModifier);
        QTest::newRow("OK by Alt+O") << "buttonOk" << int(Qt::Key_O) << int(Qt::AltModifier);
        QTest::newRow("Cancel by Alt+C") << "buttonCancel" << int(Qt::Key_C) << int(Qt::AltModifier);
    }
    void theUnderlinedLettersPressTheButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        // Shortcuts work only in the active window, so the dialog is activated and waited for
        // before the key is sent.
        QApplication::setActiveWindow(m_dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        QPushButton *pressed = m_dialog->findChild<QPushButton *>(button);
        QVERIFY(pressed);
        QSignalSpy clicks(pressed, &QPushButton::clicked);
        QTest::keyClick(m_dialog.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(clicks.count(), 1);
    }

    void tabsInTheirOrder()
    {
        const QStringList titles{"Simulaton settings", "Simulation summary", "Units", "2D drawing",
                                 "3D Rendering", "Miscellaneous", "Auto Engine Update"};
        const QList<QWidget *> pages{m_dialog->simulationPage, m_dialog->TabPage, m_dialog->unitsPage,
                                     m_dialog->render2DPage, m_dialog->render3DPage, m_dialog->miscPage,
                                     m_dialog->autoEngineUpdate};
        QCOMPARE(m_dialog->settingsTabs->count(), 7);
        QCOMPARE(m_dialog->settingsTabs->currentIndex(), 0);
        QCOMPARE(m_dialog->settingsTabs->tabShape(), QTabWidget::Rounded);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(m_dialog->settingsTabs->widget(i), pages.at(i));
            QCOMPARE(m_dialog->settingsTabs->tabText(i), titles.at(i));
        }
    }

    void frequencyEntries()
    {
        QComboBox *combo = m_dialog->aeu_tcoCheckingFrequencyComboBox;
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        QCOMPARE(entries, QStringList({"Day", "Week", "Month", "3 months", "6 months", "Year"}));
        QCOMPARE(combo->currentText(), QString("Month"));
    }

    void retranslationKeepsTheChosenFrequency()
    {
        // Index 5 is Year, away from the starting Month. Clearing and refilling the list in
        // retranslateUi would lose the choice, and adding the entries again would make the count
        // 12.
        m_dialog->aeu_tcoCheckingFrequencyComboBox->setCurrentIndex(5);
        m_dialog->retranslateUi(m_dialog.get());
        QCOMPARE(m_dialog->aeu_tcoCheckingFrequencyComboBox->currentText(), QString("Year"));
        QCOMPARE(m_dialog->aeu_tcoCheckingFrequencyComboBox->count(), 6);
    }

    void tabOrderIsOneChain()
    {
        QSet<QWidget *> chain;
        for (const char *name : kSettingsTabOrder)
            chain.insert(m_dialog->findChild<QWidget *>(name));
        for (int i = 0; i + 1 < int(std::size(kSettingsTabOrder)); ++i) {
            // The focus chain may hold widgets the table doesn't list, and the inner loop steps
            // over them: with X unlisted between A and B, the walk from A passes X and stops at B.
            // The chain is a ring, so the loop ends at its starting widget at the latest.
            QWidget *next = m_dialog->findChild<QWidget *>(kSettingsTabOrder[i])->nextInFocusChain();
            while (!chain.contains(next))
                next = next->nextInFocusChain();
            QCOMPARE(next->objectName(), QString(kSettingsTabOrder[i + 1]));
        }
    }

    void labelsNameTheirFields()
    {
        QCOMPARE(m_dialog->simMinStableVelocityLabel->buddy(), m_dialog->simMinStableVelocityEdit);
        QCOMPARE(m_dialog->simMinCdVelcoityLabel->buddy(), m_dialog->simMinCdVelcoityEdit);
        const QList<QLabel *> labels = m_dialog->unitsPage->findChildren<QLabel *>();
        // The count keeps the loop from passing on an empty list. A label's name gives its field's
        // name by one replacement, as lengthLabel would give lengthCombo, so new units must follow
        // that pattern.
        QCOMPARE(labels.size(), 9);
        for (QLabel *label : labels) {
            QCOMPARE(label->buddy()->objectName(), label->objectName().replace("Label", "Combo"));
            QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    void layoutsKeepTheirSpacing()
    {
        for (const char *name : {"vboxLayout", "vboxLayout1", "vboxLayout2", "vboxLayout6", "gridLayout2",
                                 "hboxLayout3", "gridLayout8", "gridLayout_2", "vboxLayout10", "gridLayout4"}) {
            QLayout *layout = m_dialog->findChild<QLayout *>(name);
            QVERIFY2(layout, name);
            QCOMPARE(layout->spacing(), 6);
            QCOMPARE(layout->contentsMargins(), QMargins(11, 11, 11, 11));
        }
        // itemAtPosition takes the row, then the column, and gives null for an empty cell.
        QCOMPARE(m_dialog->gridLayout->itemAtPosition(0, 0), nullptr);
        QCOMPARE(m_dialog->gridLayout->itemAtPosition(3, 2)->widget(), m_dialog->simMinStableVelocityEdit);
        QCOMPARE(m_dialog->gridLayout8->itemAtPosition(8, 1)->widget(), m_dialog->rocket_cpsim_combo);
        QCOMPARE(m_dialog->gridLayout_2->itemAtPosition(6, 1)->widget(), m_dialog->aeu_tcoResetEngineDatabaseButton);
    }

    void aNamedDialogKeepsItsName()
    {
        // setupUi may name a dialog only if it has no name yet, so a bare QDialog is named
        // beforehand. dialogProperties covers the name the form gives.
        QDialog dialog;
        dialog.setObjectName("named");
        Ui_applicationSettingsDlg_gui ui;
        ui.setupUi(&dialog);
        QCOMPARE(dialog.objectName(), QString("named"));
    }

    void escapeRejectsAndReturnAccepts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
        QTest::newRow("return") << int(Qt::Key_Return) << int(QDialog::Accepted);
    }
    void escapeRejectsAndReturnAccepts()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        // Rejected is 0, which is also a new dialog's result, and Accepted is 1. Starting from -1
        // proves that the key set the result.
        m_dialog->setResult(-1);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        // Return clicks the default button, which dialogProperties expects to be buttonOk.
        QTest::keyClick(m_dialog.get(), Qt::Key(key));
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), result);
    }

private:
    std::unique_ptr<applicationSettingsDlg> m_dialog;
};

ORVEX_TEST(TestApplicationSettingsForm)
#include "tst_ApplicationSettingsForm.moc"
