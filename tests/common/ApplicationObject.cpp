/*
 * Tests an application object by running this executable a second time as a child process. The
 * parent side, verifyApplicationObject, prepares the child's environment, names the application
 * object and the probe class on the command line, and judges the child by its exit and its printed
 * results. The probe's functions do their work in that child, on plain Qt widgets, so behaviour
 * that Qt doesn't have by itself must come from the application object.
 */
#include "ApplicationObject.h"
#include "LanguageSetting.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <cstdio>

namespace {

// Used on both sides: the parent hands it to the child as LC_ALL, and the probe compares it letter
// by letter with what setlocale reports.
const char kLanguage[] = "de_DE.UTF-8";

} // namespace

void ApplicationObjectProbe::theCLibraryWritesNumbersInC()
{
    // With a null pointer setlocale only reports the current setting and changes nothing.
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
    QCOMPARE(QByteArray(std::setlocale(LC_CTYPE, nullptr)), QByteArray(kLanguage));
    QCOMPARE(QByteArray(std::setlocale(LC_TIME, nullptr)), QByteArray(kLanguage));
    char written[32];
    std::snprintf(written, sizeof written, "%.2f", 1.5);
    // German number rules would give "1,50".
    QCOMPARE(QByteArray(written), QByteArray("1.50"));
}

void ApplicationObjectProbe::aShownWindowNamesItsFields()
{
    QWidget window;
    auto *grid = new QGridLayout(&window);
    auto *label = new QLabel(QStringLiteral("Height:"), &window);
    auto *field = new QLineEdit(&window);
    auto *units = new QComboBox(&window);
    units->setObjectName(QStringLiteral("heightUnits"));
    grid->addWidget(label, 0, 0);
    grid->addWidget(field, 0, 1);
    grid->addWidget(units, 0, 2);
    // The fields are complete before this, because the names are expected to be given on showing.
    // No buddy or accessible name is set here.
    window.show();
    QCOMPARE(label->buddy(), static_cast<QWidget *>(field));
    QCOMPARE(units->accessibleName(), QStringLiteral("Height unit"));
}

void ApplicationObjectProbe::aTableCellTakesNumbersAsWritten()
{
    QTableWidget table(1, 1);
    auto *cell = new QTableWidgetItem;
    // A double makes Qt's standard delegate open a spin box, which would fail the cast to
    // QLineEdit below.
    cell->setData(Qt::EditRole, 2.25);
    table.setItem(0, 0, cell);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The editor is found through the focus, so the window has to be active before editing begins.
    QApplication::setActiveWindow(&table);
    table.editItem(cell);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    QCOMPARE(editor->text(), QStringLiteral("2.25"));
    // Typing then replaces 2.25 instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("1.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits after Return through a queued call, so the cell changes only once
    // events are processed.
    QCoreApplication::processEvents();
    QCOMPARE(cell->data(Qt::EditRole), QVariant(1.5));
}

namespace {

// A message handler is a plain function and can't capture anything, so the lines are kept in a
// static list.
QStringList &loggedLines()
{
    static QStringList lines;
    return lines;
}

void keepLine(QtMsgType, const QMessageLogContext &, const QString &line)
{
    loggedLines() << line;
}

} // namespace

void ApplicationObjectProbe::aQuestionNoOneSeesIsLoggedAndClosed()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Offer"), QStringLiteral("Shall the data be merged?"),
                    QMessageBox::Yes | QMessageBox::No);
    // Only ends a hang where nothing closes the box.
    bool closedByTheTest = false;
    QTimer failSafe;
    failSafe.setSingleShot(true);
    QObject::connect(&failSafe, &QTimer::timeout, &box, [&box, &closedByTheTest] {
        closedByTheTest = true;
        box.done(QMessageBox::Yes);
    });
    failSafe.start(30000);
    loggedLines().clear();
    // Replaced only while the box runs. It is restored before the checks, so that messages go to
    // the earlier handler again.
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);
    box.exec();
    qInstallMessageHandler(previous);
    QVERIFY(!closedByTheTest);
    // No button counts as clicked: the box was closed without an answer being chosen for the user.
    QCOMPARE(box.clickedButton(), nullptr);
    QVERIFY(!box.isVisible());
    // Title and text have to stand in the same line, and in one line only.
    QCOMPARE(loggedLines().filter(QStringLiteral("\"Offer\"")).filter(QStringLiteral("Shall the data be merged?")).size(), 1);
}

void ApplicationObjectProbe::aShownWindowFitsItsScreen()
{
    QWidget window;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(room.size() * 2);
    // The top left corner lands on the screen's bottom right one, so both size and position must
    // be corrected.
    window.move(room.bottomRight());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(room.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1 x %2 at (%3, %4)")
                                                                   .arg(window.width()).arg(window.height())
                                                                   .arg(window.x()).arg(window.y())));
}

void ApplicationObjectProbe::anUnderlinedLetterPressesItsButton()
{
    QDialog dialog;
    auto *help = new QPushButton(QStringLiteral("&Help"), &dialog);
    // A button has a single shortcut, so F1 replaces the Alt+H that "&Help" had set. Plain Qt
    // would no longer react to the key below.
    help->setShortcut(QKeySequence(Qt::Key_F1));
    QSignalSpy clicks(help, &QPushButton::clicked);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    // Shortcuts work only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_H, Qt::AltModifier);
    QTRY_COMPARE(clicks.count(), 1);
}

namespace orvextest {

void verifyApplicationObject(const char *application, const char *file, int line)
{
    {
        const LanguageSetting german(LC_ALL, kLanguage);
        // Without the language's data the child's checks of the locale could not hold. Under CI
        // this is a failure, so that a missing language doesn't go unnoticed there.
        if (!german.isSet()) {
            const QString message = LanguageSetting::missing(kLanguage);
            if (qEnvironmentVariableIsSet("CI"))
                QTest::qFail(qPrintable(message), file, line);
            else
                QTest::qSkip(qPrintable(message), file, line);
            return;
        }
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the single LC_ variables inherited from the parent.
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(kLanguage));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--application"), QString::fromLatin1(application), QStringLiteral("--class"),
                 QStringLiteral("ApplicationObjectProbe")});
    // Waits without a time limit, so a probe function must end by itself, as the fail-safe timer
    // of the question does.
    const bool finished = child.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(child.readAll());
    // Every function of the probe passed.
    bool passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    const QMetaObject &probe = ApplicationObjectProbe::staticMetaObject;
    // The exit code alone is not enough, as a skipped function leaves it at 0. Each private slot
    // must have its PASS line; starting at methodOffset leaves out QObject's own slots. A slot
    // added to the probe is demanded without a change here, but one with data rows would print the
    // row's name between the parentheses and not match.
    for (int i = probe.methodOffset(); i < probe.methodCount(); ++i) {
        const QMetaMethod function = probe.method(i);
        if (function.methodType() == QMetaMethod::Slot && function.access() == QMetaMethod::Private)
            passed = passed
                && output.contains(QStringLiteral("PASS   : ApplicationObjectProbe::%1()")
                                       .arg(QString::fromLatin1(function.name())));
    }
    if (!passed)
        QTest::qFail(qPrintable(QStringLiteral("Under %1:\n%2").arg(QString::fromLatin1(application), output)), file,
                     line);
}

} // namespace orvextest
