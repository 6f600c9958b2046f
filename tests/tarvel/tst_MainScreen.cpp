/*
 * Checks the main window as it is built, on a new MainScreen with no file open: size, title, tabs,
 * actions, menu entries, caption buddies and tab order. Actions and fields are compared by object
 * name, so renaming one in the form breaks these tests even when the window looks the same. The
 * action checks are data driven: actions() runs once for each row of actions_data(). The last two
 * tests open a motor file written for them through an Editor, measure how readable the thrust
 * graph is, and take screenshots.
 */
#include "common/EventCount.h"
#include "common/ScriptedPrompts.h"
#include "foundation/widgets/GraphPaper.h"
#include "TarvelTestSupport.h"

#include <QMenuBar>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tarveltest;

// The main window's form: actions, menus, buddies and tab order.
class TestMainScreen : public QObject
{
    Q_OBJECT

    static QStringList menuEntries(QMenu *menu)
    {
        // A separator stands as "-", so that one comparison covers both the order and the
        // grouping. An action without an object name gives an empty entry, which matches no
        // expected name.
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return entries;
    }

private slots:
    void theFormIsTheMainScreen()
    {
        MainScreen window;
        QCOMPARE(window.objectName(), QStringLiteral("MainScreen_gui"));
        // The window is not shown here, so this is the size it is built with, before a window
        // manager or a layout for the screen can change it.
        QCOMPARE(window.size(), QSize(774, 681));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarvel"));
        QVERIFY(window.statusBar());
        QVERIFY(window.acceptDrops());
        // For a QSplitter, Qt::Vertical means that its panes lie one above the other.
        QCOMPARE(window.horzSplitter->orientation(), Qt::Vertical);
        QCOMPARE(window.tabData->count(), 4);
        QCOMPARE(window.tabData->tabText(0), QStringLiteral("Basic information"));
        QCOMPARE(window.tabData->tabText(3), QStringLiteral("Advanced data"));
    }

    void actions_data()
    {
        // The values of a row follow the order in which the columns are added. The text keeps its
        // "&", which marks the mnemonic, and an empty shortcut means that the action must have
        // none.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("icon");
        QTest::newRow("new") << "fileNewAction" << "&New" << "Ctrl+N" << true;
        QTest::newRow("open") << "fileOpenAction" << "&Open..." << "Ctrl+O" << true;
        QTest::newRow("save") << "fileSaveAction" << "&Save" << "Ctrl+S" << true;
        QTest::newRow("save as") << "fileSaveAsAction" << "Save &As..." << "" << true;
        QTest::newRow("reset") << "factoryReset" << "Factory Reset" << "" << false;
        QTest::newRow("append") << "fileAppendAction" << "&Append..." << "Ctrl+A" << false;
        QTest::newRow("split") << "fileSplitAction" << "Split..." << "" << false;
        QTest::newRow("print") << "filePrintAction" << "&Print..." << "Ctrl+P" << true;
        QTest::newRow("exit") << "fileExitAction" << "E&xit" << "" << false;
        QTest::newRow("undo") << "editUndoAction" << "&Undo" << "Ctrl+Z" << true;
        QTest::newRow("redo") << "editRedoAction" << "&Redo" << "Ctrl+Y" << true;
        QTest::newRow("cut") << "editCutAction" << "&Cut" << "Ctrl+X" << true;
        QTest::newRow("copy") << "editCopyAction" << "C&opy" << "Ctrl+C" << true;
        QTest::newRow("paste") << "editPasteAction" << "&Paste" << "Ctrl+V" << true;
        QTest::newRow("find") << "editFindAction" << "&Find..." << "Ctrl+F" << true;
        QTest::newRow("sort") << "editSortAction" << "Sort..." << "" << false;
        QTest::newRow("manufacturer") << "editReplaceManufacturerAction" << "Replace manufacturer..." << "" << false;
        QTest::newRow("data") << "viewTime_ordered_dataAction" << "&Time ordered data..." << "" << false;
        QTest::newRow("contents") << "helpContentsAction" << "&Contents..." << "" << false;
        QTest::newRow("index") << "helpIndexAction" << "&Index..." << "" << false;
        QTest::newRow("about") << "helpAboutAction" << "&About" << "" << false;
        QTest::newRow("what's this") << "whatsThisAction" << "What's this ?" << "" << false;
    }

    void actions()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(bool, icon);
        MainScreen window;
        // The search also goes through nested objects and gives null when no action has the name;
        // the check after it ends the row before the pointer is used.
        auto *action = window.findChild<QAction *>(name);
        QVERIFY(action);
        QCOMPARE(action->parent(), &window);
        QCOMPARE(action->text(), text);
        // toString() gives the portable form by default, so "Ctrl+N" is expected on any platform
        // and in any language.
        QCOMPARE(action->shortcut().toString(), shortcut);
        // This holds both ways: a row with false fails when its action gains an icon.
        QCOMPARE(!action->icon().isNull(), icon);
        // An icon made from a file that cannot be read may still not be null. Asking for a 16 x 16
        // pixmap shows that there is a picture behind it.
        if (icon)
            QVERIFY(!action->icon().pixmap(16, 16).isNull());
    }

    void menus()
    {
        MainScreen window;
        // The two literals are joined before the split, so the space at the end of the first one
        // keeps two names apart.
        QCOMPARE(menuEntries(window.fileMenu),
                 QString("fileNewAction fileOpenAction fileSaveAction fileSaveAsAction factoryReset - fileAppendAction "
                         "fileSplitAction - filePrintAction - fileExitAction")
                     .split(' '));
        QCOMPARE(menuEntries(window.editMenu),
                 QString("editUndoAction editRedoAction - editCutAction editCopyAction editPasteAction - "
                         "editFindAction - editSortAction editReplaceManufacturerAction")
                     .split(' '));
        QCOMPARE(menuEntries(window.ViewMenu), QStringList{QStringLiteral("viewTime_ordered_dataAction")});
        QCOMPARE(menuEntries(window.helpMenu),
                 QString("helpContentsAction helpIndexAction - helpAboutAction whatsThisAction").split(' '));
        // In the menu bar each entry that is no separator must carry a menu, whose own name is
        // compared.
        QStringList bar;
        for (QAction *action : window.MenuBar->actions())
            bar << (action->isSeparator() ? QStringLiteral("-") : action->menu()->objectName());
        QCOMPARE(bar, QString("fileMenu editMenu ViewMenu - helpMenu").split(' '));
    }

    void captionsMoveTheFocusToTheirFields()
    {
        MainScreen window;
        QCOMPARE(window.lengthLabel->buddy(), window.lengthEdit);
        QCOMPARE(window.engMfgLabel->buddy(), window.engMfgCombo);
        QCOMPARE(window.propWtLabel->buddy(), window.propWtEdit);
        // This caption is expected to have no buddy, so giving it one fails here.
        QVERIFY(!window.engTypeLabel->buddy());
    }

    void tabOrder()
    {
        MainScreen window;
        // These are object names, from the first field to the last. The way from the last back to
        // the first is not checked.
        const QStringList order =
            QString("m_EngineTable m_AddEngineButton m_DeleteEngineButton engMfgCombo engCodeEdit engTypeCombo "
                    "ejectionEdit diameterEdit diameterUnits lengthEdit lengthUnits initWtEdit initWtUnits propWtEdit "
                    "propWtUnits avgThrustEdit avgThrustUnits peakThrustEdit peakThrustUnits burnTimeEdit "
                    "totImpulseEdit totalImpulseUnits ispEdit massFractionEdit m_GraphPaperControl "
                    "SetNewGraphLimitsButton SetGraphDisplayProperties autoCalcMassCurve massUnits autoCalcCGCurve "
                    "cgUnits engThroatDiaEdit engThroatDiaUnits engExitDiaEdit engExitDiaUnits tabData")
                .split(' ');
        for (int i = 0; i + 1 < order.size(); ++i) {
            auto *from = window.findChild<QWidget *>(order[i]);
            auto *to = window.findChild<QWidget *>(order[i + 1]);
            QVERIFY2(from && to, qPrintable(order[i]));
            // The focus chain is a ring that also holds widgets that take no focus. The walk ends
            // at the expected field, at another widget that takes focus, or back where it started,
            // so it cannot go round forever.
            QWidget *next = from->nextInFocusChain();
            // Composite widgets put their own parts between; the next field of the order follows them.
            while (next != to && next != from && (next->parent() == from || next->focusPolicy() == Qt::NoFocus))
                next = next->nextInFocusChain();
            QVERIFY2(next == to, qPrintable(order[i] + QStringLiteral(" -> ") + next->objectName()));
        }
    }

    // The thrust graph of a motor: a curve that stands out from its sheet, grid labels that each name
    // another value and lie on the paper clear of the axis label, and a graph that takes the room a
    // larger window gives.
    void theThrustGraphIsReadable()
    {
        // A short burn: its time grid steps by hundredths.
        const QString path = writeFile(freshDir("readable") + "/short.eng",
                                       raspMotor("SB-1", 5, 12, {{0.05, 8.0}, {0.2, 6.0}, {0.45, 0.0}}));
        // Declared before the editor, so it is destroyed after it.
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        GraphPaper *graph = editor.window->m_GraphPaperControl;
        const GraphPaperStyle &style = graph->paperStyle();
        // WCAG contrast ratio of the curve, its points and the labels against the sheet.
        const auto luminance = [](const QColor &colour) {
            // Each channel, from 0 to 1, is turned into linear light before it is weighted. The
            // three weights add up to 1, so white has luminance 1 and black 0.
            const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
        };
        // The lighter colour goes above the line, so the order of the arguments does not matter.
        // Black and white give 1.05 / 0.05 = 21, two equal colours give 1.
        const auto contrast = [&](const QColor &a, const QColor &b) {
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        for (const QColor &colour : {style.lineColor, style.pointColor, style.labelTextColor})
            QVERIFY2(contrast(colour, style.backgroundColor) >= 3, qPrintable(colour.name()));

        for (const QVector<GraphPaperLabel> &labels : {graph->xGridLabels(), graph->yGridLabels()}) {
            // With an empty list the loop below would pass without having checked a label.
            QVERIFY(labels.size() >= 3);
            QSet<QString> texts;
            for (const GraphPaperLabel &label : labels) {
                // Labels rounded to too few decimals fail here: at one decimal, 0.02 and 0.04
                // would both read "0.0".
                QVERIFY2(!texts.contains(label.text), qPrintable(label.text));
                texts.insert(label.text);
                QVERIFY2(graph->rect().contains(label.box), qPrintable(label.text));
            }
        }
        // The axis label's box is worked out here from the font and the paper's top left corner,
        // not asked of the graph. If the graph draws the label elsewhere, this rectangle has to
        // follow.
        const QFontMetrics metrics(style.labelFont);
        const QRect axisLabel(0, 0, metrics.horizontalAdvance(graph->yAxisLabel()), metrics.height());
        for (const GraphPaperLabel &label : graph->yGridLabels())
            QVERIFY2(!label.box.intersects(axisLabel), qPrintable(label.text));

        const int height = graph->height();
        // The layout pass that follows the window's resize ends with the graph's own resize.
        const orvextest::EventCount graphResizes(graph, QEvent::Resize);
        editor.window->resize(editor.window->width(), editor.window->height() + 300);
        // The wait runs the event loop and gives false at its time limit. Reading the height right
        // after resize() could still give the old one.
        QVERIFY(QTest::qWaitFor([&graphResizes] { return graphResizes.count > 0; }));
        // At least 250 of the 300 added pixels must reach the graph; the rest of the window may
        // take up to 50.
        QVERIFY2(graph->height() >= height + 250, qPrintable(QStringLiteral("%1 -> %2").arg(height).arg(graph->height())));
        QVERIFY(screenshot(editor.window.get(), QStringLiteral("MainScreen-taller")));
    }

    void screenshotWithAMotorOpen()
    {
        const QString path = writeFile(freshDir("screenshot") + "/motors.eng", raspMotors(3));
        ScriptedPrompts prompts;
        Editor editor;
        QVERIFY(editor->openFile(path));
        QCOMPARE(editor.window->windowTitle(), QStringLiteral("Tarvel - ") + path);
        QVERIFY(screenshot(editor.window.get(), QStringLiteral("MainScreen")));
    }
};

// The test class is declared in a .cpp file, so the moc output is included after it; without that
// include its meta-object code would be missing.
ORVEX_TEST(TestMainScreen)
#include "tst_MainScreen.moc"
