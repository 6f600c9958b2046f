/*
 * Checks the main window against the tables kFormObjects, kFormLayouts and kFormMenus, and against
 * values written out in the tests. Three table-driven tests share addFormObjectRows for their rows
 * and checkFormObject for the comparison, each taking one group of the objects. The other tests
 * cover names, menus, keys, tabs, the dock and the splitters. Each test and row gets a new
 * COrvexGlobal and a new MainForm, so a test may move tabs or open menus without putting them
 * back.
 */
#include "FormObjectTexts.h"
#include "MainWindowContract.h"
#include "appstate/COrvexGlobal.h"
#include "common/TestMain.h"
#include "mainwindow/MainForm.h"
#include "view3d/View3DWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QSet>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// Turns a menu into a list of names that can be compared with a table. A separator becomes the
// word "separator", a submenu gives the name of its menu and not of the action that opens it, and
// any other entry gives its action's name.
QStringList entriesOf(const QMenu *menu)
{
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries << "separator";
        else if (action->menu())
            entries << action->menu()->objectName();
        else
            entries << action->objectName();
    }
    return entries;
}

} // namespace

// The helpers stand outside the private slots, because Qt Test would run them as tests there. It
// calls the _data functions before init, so those can use the tables but not m_form.
class TestMainForm : public QObject
{
    Q_OBJECT

    // The form's objects in three groups, a test function each: actions and menus, buttons, the rest.
    enum class Group { Actions, Buttons, Others };
    static Group groupOf(const FormObject &object)
    {
        // Classes are matched by their exact name, and one that isn't listed falls into Others.
        // Each row of the table thus lands in exactly one group, and a new class is still tested
        // without a change here.
        static const QHash<QString, Group> groups = {
            {"QAction", Group::Actions},    {"QMenu", Group::Actions},      {"QToolButton", Group::Buttons},
            {"QPushButton", Group::Buttons}, {"QCheckBox", Group::Buttons},
        };
        return groups.value(QString::fromLatin1(object.className), Group::Others);
    }

    // A row per object of the group.
    static void addFormObjectRows(Group group)
    {
        QTest::addColumn<int>("row");
        // The number stored is the index in the whole table and not within the group, so
        // checkFormObject can use it directly.
        for (int row = 0; row < int(std::size(kFormObjects)); ++row) {
            if (groupOf(kFormObjects[row]) == group)
                QTest::newRow(kFormObjects[row].name) << row;
        }
    }

    // The row's object, found in the form by its name, as the table describes it.
    void checkFormObject()
    {
        // QFETCH reads the row of whichever test is running, so one helper serves all three. A
        // failed check returns from this helper only, which is enough because its callers do
        // nothing after it.
        QFETCH(int, row);
        const FormObject &expected = kFormObjects[row];
        QObject *object = nullptr;
        // findChildren doesn't return the object it is called on, so the window itself has to be
        // taken directly.
        if (QLatin1String(expected.name) == QLatin1String("MainForm_gui")) {
            object = m_form.get();
        } else {
            const QList<QObject *> found = m_form->findChildren<QObject *>(expected.name);
            QCOMPARE(found.size(), 1);
            object = found.first();
        }
        // With the 3D view disabled, a plain QWidget is expected in place of the VTK widget, while
        // its name and the other columns stay the same.
        QString className = expected.className;
        if (className == "QVTKOpenGLNativeWidget" && !View3DWidgets::isEnabled())
            className = "QWidget";
        // The window is the form's subclass.
        if (object == m_form.get())
            QVERIFY(object->inherits(expected.className));
        else
            QCOMPARE(QString(object->metaObject()->className()), className);
        // The container column is never null, and an empty string there means that it isn't
        // checked. For the columns below, null means unchecked, except for whatsThis.
        if (*expected.container)
            QCOMPARE(containerOf(object), QString(expected.container));
        if (expected.text)
            QCOMPARE(textOf(object), QString(expected.text));
        if (expected.title)
            QCOMPARE(titleOf(object), QString(expected.title));
        if (expected.toolTip)
            QCOMPARE(object->property("toolTip").toString(), QString(expected.toolTip));
        if (expected.statusTip)
            QCOMPARE(object->property("statusTip").toString(), QString(expected.statusTip));
        // A null whatsThis is a demand and not a gap: a widget or action must then have no such
        // text. Layouts and other plain objects are left out, as they have no such property.
        if (expected.whatsThis)
            QCOMPARE(object->property("whatsThis").toString(), QString(expected.whatsThis));
        else if (object->isWidgetType() || qobject_cast<QAction *>(object))
            QVERIFY2(object->property("whatsThis").toString().isEmpty(), expected.name);
        if (auto *action = qobject_cast<QAction *>(object)) {
            QCOMPARE(action->shortcut(), QKeySequence(expected.shortcut ? expected.shortcut : ""));
            QVERIFY(!action->isCheckable());
            // The icon column holds a file path. An icon made from a path isn't null even when the
            // file is missing, so the file's existence is checked separately.
            QCOMPARE(action->icon().isNull(), !expected.icon);
            if (expected.icon)
                QVERIFY(QFile::exists(expected.icon));
        }
    }

    // Menu keys work only in the active window, so the form is shown, activated and waited for
    // before a test sends any.
    void showActive()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QApplication::setActiveWindow(m_form.get());
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

private slots:
    // The global object is made before the form and destroyed after it, so the form never exists
    // without it. Keep cleanup in the reverse order of init.
    void init()
    {
        m_global = std::make_unique<COrvexGlobal>();
        m_form = std::make_unique<MainForm>();
    }
    void cleanup()
    {
        m_form.reset();
        m_global.reset();
    }

    void everyActionOfTheForm_data() { addFormObjectRows(Group::Actions); }
    void everyActionOfTheForm() { checkFormObject(); }

    void everyButtonOfTheForm_data() { addFormObjectRows(Group::Buttons); }
    void everyButtonOfTheForm() { checkFormObject(); }

    void everyOtherObjectOfTheForm_data() { addFormObjectRows(Group::Others); }
    void everyOtherObjectOfTheForm() { checkFormObject(); }

    void everyLayoutOfTheForm()
    {
        // Only the presence of these layouts is checked here. noTwoObjectsShareAName uses the same
        // list as names that are allowed.
        for (const char *name : kFormLayouts)
            QVERIFY2(m_form->findChild<QLayout *>(name), name);
    }

    void noTwoObjectsShareAName()
    {
        QSet<QString> seen;
        QStringList twice;
        // The view tool bar's own form names its children as it likes, and so do Qt's tab bars and
        // the main window's layout.
        QList<QObject *> ownNames = m_form->viewButtonBar->findChildren<QObject *>();
        ownNames << m_form->layout();
        for (QTabBar *bar : m_form->findChildren<QTabBar *>())
            ownNames += bar->findChildren<QObject *>();
        // Exclusion goes by object and not by name, so viewButtonBar itself is still checked
        // although its children are not. Unnamed objects and Qt's own qt_ names are passed over as
        // well.
        for (QObject *object : m_form->findChildren<QObject *>()) {
            const QString name = object->objectName();
            if (name.isEmpty() || name.startsWith("qt_") || ownNames.contains(object))
                continue;
            if (seen.contains(name))
                twice << name;
            seen.insert(name);
        }
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(", ")));
        // Every name is one of the form's.
        QSet<QString> known;
        for (const FormObject &object : kFormObjects)
            known.insert(object.name);
        for (const char *name : kFormLayouts)
            known.insert(name);
        // This finds names that the form has and neither table lists, so a new named object needs
        // a table entry. The other direction, an entry with no object, is caught by
        // checkFormObject and everyLayoutOfTheForm.
        const QSet<QString> unknown = seen - known;
        QVERIFY2(unknown.isEmpty(), qPrintable(QStringList(unknown.begin(), unknown.end()).join(", ")));
    }

    void menusInTheirOrder()
    {
        QStringList titles;
        QStringList names;
        for (QAction *action : m_form->menubar->actions()) {
            titles << action->text();
            names << action->menu()->objectName();
        }
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Rocket", "&Simulation", "&Help"}));
        // The menus are compared entry by entry through entriesOf, so the place of each separator
        // counts too.
        for (const MenuEntries &menu : kFormMenus) {
            auto *widget = m_form->findChild<QMenu *>(menu.menu);
            QVERIFY2(widget, menu.menu);
            QCOMPARE(entriesOf(widget), menu.entries);
        }
        QCOMPARE(names, QStringList({"fileMenu", "menuEdit", "menuView", "menuRocket", "menuSimulation", "menuHelp"}));
    }


    // Alt and the underlined letter of a menu's title opens it.
    void altAndALetterOpensTheMenu_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("key");
        QTest::newRow("File") << "fileMenu" << int(Qt::Key_F);
        QTest::newRow("Edit") << "menuEdit" << int(Qt::Key_E);
        QTest::newRow("View") << "menuView" << int(Qt::Key_V);
        QTest::newRow("Rocket") << "menuRocket" << int(Qt::Key_R);
        QTest::newRow("Simulation") << "menuSimulation" << int(Qt::Key_S);
        QTest::newRow("Help") << "menuHelp" << int(Qt::Key_H);
    }
    void altAndALetterOpensTheMenu()
    {
        QFETCH(QString, menu);
        QFETCH(int, key);
        auto *opened = m_form->findChild<QMenu *>(menu);
        QVERIFY(opened);
        showActive();
        QTest::keyClick(m_form.get(), Qt::Key(key), Qt::AltModifier);
        // The menu may open only after some events have been handled, hence the retrying check. It
        // is closed again so that no popup is left open when cleanup destroys the form.
        QTRY_VERIFY(opened->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(opened));
        opened->close();
    }

    // F10 opens the first menu, as on the desktops where it reaches the menu bar.
    void f10OpensTheFileMenu()
    {
        showActive();
        QTest::keyClick(m_form.get(), Qt::Key_F10);
        QTRY_VERIFY(m_form->fileMenu->isVisible());
        m_form->fileMenu->close();
    }

    // Within each menu every entry underlines a letter of its own.
    void everyEntryHasALetterOfItsOwn()
    {
        for (const QMenu *menu : m_form->findChildren<QMenu *>()) {
            QMap<QKeySequence, QString> taken;
            for (QAction *entry : menu->actions()) {
                if (entry->isSeparator())
                    continue;
                // mnemonic turns the marked letter into a key sequence, or an empty one if none is
                // marked. "&Open" and "Z&oom" would both give Alt+O and clash. The map starts
                // empty for each menu, so two menus may use the same letter.
                const QKeySequence letter = QKeySequence::mnemonic(entry->text());
                QVERIFY2(!letter.isEmpty(), qPrintable(menu->objectName() + ": " + entry->text()));
                QVERIFY2(!taken.contains(letter), qPrintable(taken.value(letter) + " and " + entry->text()));
                taken.insert(letter, entry->text());
            }
        }
    }

    // An entry that opens a window ends in three dots, not four.
    void entriesEndInThreeDotsAtMost()
    {
        for (const QAction *action : m_form->findChildren<QAction *>())
            QVERIFY2(!action->text().endsWith(QLatin1String("....")), qPrintable(action->text()));
    }

    void helpContentsIsReachableWithF1()
    {
        QVERIFY(m_form->menuHelp->actions().contains(m_form->helpContentsAction));
        QCOMPARE(m_form->helpContentsAction->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(entriesOf(m_form->menuHelp),
                 QStringList({"helpContentsAction", "helpAboutAction", "helpWhats_thisAction", "separator",
                              "helpCheckForUpdatesAction", "separator", "tutorialVideosAction"}));
    }

    void shortcutsAreDistinct()
    {
        QStringList shortcuts;
        for (QAction *action : m_form->findChildren<QAction *>()) {
            if (!action->shortcut().isEmpty())
                shortcuts << action->shortcut().toString();
        }
        // The first count fixes how many actions have a shortcut, and the second shows that no two
        // are alike, since a set drops duplicates. Adding a shortcut means raising both numbers.
        QCOMPARE(shortcuts.size(), 17);
        QCOMPARE(QSet<QString>(shortcuts.begin(), shortcuts.end()).size(), 17);
    }

    void toolBarShowsTheFileCommands()
    {
        QCOMPARE(m_form->toolBar->iconSize(), QSize(34, 34));
        QCOMPARE(m_form->toolBarArea(m_form->toolBar), Qt::TopToolBarArea);
        QCOMPARE(m_form->toolBar->font().pointSize(), 13);
        const QList<QAction *> actions = m_form->toolBar->actions();
        QCOMPARE(actions.size(), 5);
        QCOMPARE(actions.at(0), m_form->fileNewAction);
        QCOMPARE(actions.at(1), m_form->fileOpenAction);
        QCOMPARE(actions.at(2), m_form->fileSaveAction);
        QCOMPARE(actions.at(3), m_form->filePrintAction);
        QVERIFY(actions.at(4)->isSeparator());
        // Drawing a pixmap goes further than the icon check in checkFormObject, as it needs a file
        // that can be read as an image. The loop stops before index 4, the separator.
        for (int i = 0; i < 4; ++i)
            QVERIFY(!actions.at(i)->icon().pixmap(34, 34).isNull());
    }

    void tabsInTheirOrder()
    {
        const QStringList titles{"Rocket design attributes", "Rocket design components", "Mass override", "Cd override",
                                 "Cd, Cb override", "CNa, CP override", "Flight simulations", "Recommended Motors"};
        const QList<QWidget *> pages{m_form->design, m_form->components, m_form->massOverride, m_form->CdOverride,
                                     m_form->proCdOverride, m_form->proCNaOverride, m_form->simulations,
                                     m_form->recommended_motors};
        QCOMPARE(m_form->mainTabForm->count(), 8);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(m_form->mainTabForm->widget(i), pages.at(i));
            QCOMPARE(m_form->mainTabForm->tabText(i), titles.at(i));
        }
        const QStringList stageTitles{"Sustainer alone", "Sustainer and one booster", "Sustainer and two boosters"};
        const QList<QWidget *> cdPages{m_form->cdTabPage3, m_form->cdTabPage32, m_form->cdTabPage321};
        const QList<QWidget *> cnaPages{m_form->cnaTabPage3, m_form->cnaTabPage32, m_form->cnaTabPage321};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(m_form->cdTabWidget->widget(i), cdPages.at(i));
            QCOMPARE(m_form->cnaTabWidget->widget(i), cnaPages.at(i));
            QCOMPARE(m_form->cdTabWidget->tabText(i), stageTitles.at(i));
            QCOMPARE(m_form->cnaTabWidget->tabText(i), stageTitles.at(i));
        }
    }

    void tabTitlesFollowTheirPages()
    {
        // Moving tab 0 to place 5 takes the design page there and lets the components page slide
        // to 0. The title at 5 is then cleared, so that retranslateUi has to restore it. If it set
        // titles by fixed index, tab 0 would be called "Rocket design attributes"; it has to find
        // each page's present index first.
        m_form->mainTabForm->tabBar()->moveTab(0, 5);
        m_form->mainTabForm->setTabText(5, QString());
        m_form->retranslateUi(m_form.get());
        QCOMPARE(m_form->mainTabForm->indexOf(m_form->design), 5);
        QCOMPARE(m_form->mainTabForm->tabText(5), QString("Rocket design attributes"));
        QCOMPARE(m_form->mainTabForm->tabText(0), QString("Rocket design components"));
    }

    void startsOnTheFirstPages()
    {
        QCOMPARE(m_form->mainTabForm->currentIndex(), 0);
        QCOMPARE(m_form->cdTabWidget->currentIndex(), 0);
        QCOMPARE(m_form->cnaTabWidget->currentIndex(), 0);
        QCOMPARE(m_form->mainViewStack->currentIndex(), 0);
        QCOMPARE(m_form->mainViewStack->count(), 4);
        // The 3D page has index 1 in the stack, and view3DWidget may lie at any depth inside it.
        QCOMPARE(m_form->mainViewStack->widget(1), m_form->page3D);
        QVERIFY(m_form->page3D->isAncestorOf(m_form->view3DWidget));
        QVERIFY(m_form->rocket_Name_edit->text().isEmpty());
        QCOMPARE(m_form->rocket_stages_combo->count(), 0);
        QCOMPARE(m_form->simulation_list->rowCount(), 0);
        QCOMPARE(m_form->windowTitle(), QString("MainWindow"));
    }

    void windowProperties()
    {
        QCOMPARE(m_form->objectName(), QString("MainForm_gui"));
        QCOMPARE(m_form->size(), QSize(1500, 878));
        QCOMPARE(m_form->minimumWidth(), 1100);
        QVERIFY(m_form->acceptDrops());
        QCOMPARE(m_form->centralWidget(), m_form->centralwidget);
        QCOMPARE(m_form->statusBar(), m_form->statusbar);
        QCOMPARE(m_form->menuBar(), m_form->menubar);
        QCOMPARE(m_form->rocket_stages_label->buddy(), m_form->rocket_stages_combo);
        QCOMPARE(m_form->rocket_stage2mass_label->buddy(), m_form->rocket_stage2mass_edit);
        QCOMPARE(m_form->vboxLayout->contentsMargins().left(), 12);
        // These two cells must stay empty, while comp_sleeve keeps its place in row 6, column 1.
        QCOMPARE(m_form->gridLayout2->itemAtPosition(5, 2), nullptr);
        QCOMPARE(m_form->gridLayout2->itemAtPosition(6, 2), nullptr);
        QCOMPARE(m_form->gridLayout2->itemAtPosition(6, 1)->widget(), m_form->comp_sleeve);
    }

    void aNamedWindowKeepsItsName()
    {
        QMainWindow window;
        // The name is set before setupUi, which may name only a window that has none.
        // windowProperties covers the name the form gives.
        window.setObjectName("named");
        Ui_MainForm_gui ui;
        ui.setupUi(&window);
        QCOMPARE(window.objectName(), QString("named"));
    }

    void theDockMovesAndFloatsButStays()
    {
        QDockWidget *dock = m_form->viewDocWidget;
        // The parent is the central widget, whereas addDockWidget would make the main window the
        // parent.
        QCOMPARE(dock->parentWidget(), m_form->centralwidget);
        QCOMPARE(dock->minimumSize(), QSize(385, 193));
        // The features are compared as a whole, so the missing DockWidgetClosable matters: with it
        // the user could close the dock.
        QCOMPARE(dock->features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        QCOMPARE(dock->allowedAreas(), Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
        QCOMPARE(dock->widget(), m_form->dockWidgetContents);
    }

    void splitViewsKeepTheirMinimumSize()
    {
        // The split page is made current and the window shown first, because a splitter reports 0
        // for hidden widgets.
        m_form->mainViewStack->setCurrentWidget(m_form->pageSplit);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        for (QSplitter *splitter : {m_form->splitter, m_form->splitter_2, m_form->splitter_3}) {
            // Each side in turn is asked to shrink to nothing while the other takes all the room.
            // A side that could collapse would go to 0, so at least 20 pixels must remain. The
            // 10000 is only a weight, as setSizes shares out the splitter's actual size.
            splitter->setSizes({0, 10000});
            QVERIFY(splitter->sizes().at(0) >= 20);
            splitter->setSizes({10000, 0});
            QVERIFY(splitter->sizes().at(1) >= 20);
        }
    }

private:
    // Members are destroyed in reverse order, so declaring the global object first lets it outlive
    // the form here too.
    std::unique_ptr<COrvexGlobal> m_global;
    std::unique_ptr<MainForm> m_form;
};

ORVEX_TEST(TestMainForm)
#include "tst_MainForm.moc"
