#include "ApplicationObject.h"
#include "LanguageSetting.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTest>

#include <clocale>
#include <cstdio>

namespace {

const char kLanguage[] = "de_DE.UTF-8";

} // namespace

void ApplicationObjectProbe::theCLibraryWritesNumbersInC()
{
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
    QCOMPARE(QByteArray(std::setlocale(LC_CTYPE, nullptr)), QByteArray(kLanguage));
    QCOMPARE(QByteArray(std::setlocale(LC_TIME, nullptr)), QByteArray(kLanguage));
    char written[32];
    std::snprintf(written, sizeof written, "%.2f", 1.5);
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
    window.show();
    QCOMPARE(label->buddy(), static_cast<QWidget *>(field));
    QCOMPARE(units->accessibleName(), QStringLiteral("Height unit"));
}

void ApplicationObjectProbe::aTableCellTakesNumbersAsWritten()
{
    QTableWidget table(1, 1);
    auto *cell = new QTableWidgetItem;
    cell->setData(Qt::EditRole, 2.25);
    table.setItem(0, 0, cell);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QApplication::setActiveWindow(&table);
    table.editItem(cell);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    QCOMPARE(editor->text(), QStringLiteral("2.25"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("1.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(cell->data(Qt::EditRole), QVariant(1.5));
}

namespace orvextest {

void verifyApplicationObject(const char *application, const char *file, int line)
{
    {
        const LanguageSetting german(LC_ALL, kLanguage);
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
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(kLanguage));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--application"), QString::fromLatin1(application), QStringLiteral("--class"),
                 QStringLiteral("ApplicationObjectProbe")});
    const bool finished = child.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0
        || !output.contains(QStringLiteral("PASS   : ApplicationObjectProbe::theCLibraryWritesNumbersInC()"))
        || !output.contains(QStringLiteral("PASS   : ApplicationObjectProbe::aShownWindowNamesItsFields()"))
        || !output.contains(QStringLiteral("PASS   : ApplicationObjectProbe::aTableCellTakesNumbersAsWritten()")))
        QTest::qFail(qPrintable(QStringLiteral("Under %1:\n%2").arg(QString::fromLatin1(application), output)), file,
                     line);
}

} // namespace orvextest
