#include "ControllerFixture.h"

#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/WriteFailure.h"
#include "foundation/widgets/QzanDialogPrompts.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "tarvel/MainScreen.h"
#include "tarvel/TarvelController.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A motor file of one invented motor of the shipped data's maker.
const QByteArray kMotorFile = "; Invented motor of the editor's save test.\n"
                              "TW-2B6 18 70 3-6 0.0062 0.0181 TLW\n"
                              "0.1 12.0\n"
                              "0.5 8.0\n"
                              "1.2 0.0\n";

// The text the user's change writes into the file.
const QString kUsersChange = QStringLiteral("Changed by Ilse Varga");

QString scratchFile(const QString &name)
{
    return orvextest::scratchDir(QStringLiteral("changed-on-disk")) + QLatin1Char('/') + name;
}

// One of the two programs with a file open, driven as a user drives it.
class ProgramWithFile
{
public:
    virtual ~ProgramWithFile() = default;
    // The file the program opens: its name and bytes.
    virtual QString fileName() const = 0;
    virtual QByteArray fileBytes() const = 0;
    // A text of the file that another program changes, and what it changes it to (as long).
    virtual QByteArray outsideFrom() const = 0;
    virtual QByteArray outsideTo() const = 0;
    // The program's title on its questions.
    virtual QString title() const = 0;

    virtual bool open(const QString &path) = 0;
    // Changes the open file as a user does: a save writes kUsersChange into it.
    virtual void change() = 0;
    // File > Save.
    virtual void save() = 0;
    // Queues the name a save dialog is answered with.
    virtual void answerSaveDialog(const QString &path) = 0;
    virtual ScriptedPrompts &prompts() = 0;
};

class Orvex : public ProgramWithFile
{
public:
    Orvex()
    {
        ControllerFixture().removeSettings();
        m_fixture = std::make_unique<ControllerFixture>();
        m_fixture->start();
    }
    QString fileName() const override { return QStringLiteral("design.rkt"); }
    QByteArray fileBytes() const override
    {
        QFile design(ControllerFixture::design(QStringLiteral("tube_fins.rkt")));
        return design.open(QIODevice::ReadOnly) ? design.readAll() : QByteArray();
    }
    QByteArray outsideFrom() const override { return "<LaunchGuideLength>914.4<"; }
    QByteArray outsideTo() const override { return "<LaunchGuideLength>1500.<"; }
    QString title() const override { return QStringLiteral("Orvex"); }

    bool open(const QString &path) override
    {
        m_fixture->controller->fileRead(path);
        return m_fixture->controller->lastFileResult() == 0;
    }
    void change() override { m_fixture->rocket().setName(kUsersChange); }
    void save() override { m_fixture->controller->fileSave(); }
    void answerSaveDialog(const QString &path) override { m_fixture->prompts.answer(path); }
    ScriptedPrompts &prompts() override { return m_fixture->prompts; }

private:
    std::unique_ptr<ControllerFixture> m_fixture;
};

class Tarvel : public ProgramWithFile
{
public:
    Tarvel()
    {
        m_window->show();
        m_controller->attach(qApp, m_window.get());
    }
    ~Tarvel() override
    {
        m_window.reset();
        m_controller.reset();
    }
    QString fileName() const override { return QStringLiteral("motors.eng"); }
    QByteArray fileBytes() const override { return kMotorFile; }
    QByteArray outsideFrom() const override { return "0.1 12.0"; }
    QByteArray outsideTo() const override { return "0.1 18.0"; }
    QString title() const override { return QStringLiteral("Tarvel"); }

    bool open(const QString &path) override { return m_controller->openFile(path); }
    void change() override
    {
        m_controller->workingEngine()->setComments(kUsersChange);
        m_controller->storeEngineEdits();
    }
    void save() override { m_controller->FileSave(); }
    void answerSaveDialog(const QString &path) override
    {
        m_prompts.answer(QStringList{path, QStringLiteral("RASP (*.eng)")});
    }
    ScriptedPrompts &prompts() override { return m_prompts; }

private:
    ScriptedPrompts m_prompts;
    std::unique_ptr<TarvelController> m_controller = std::make_unique<TarvelController>();
    std::unique_ptr<MainScreen> m_window = std::make_unique<MainScreen>();
};

using MakeProgram = std::function<std::unique_ptr<ProgramWithFile>()>;

// How the file changes on the disk while the program holds it open.
enum class OnDisk {
    Unchanged,
    // Another program writes one value in place: the same size, and the time set back as it was,
    // as when both writes fall within one tick of the file system's clock.
    ValueInPlace,
    // Another program puts a new file of the same size and time in its place.
    ReplacedByRename,
    // The file is deleted: nothing on the disk is lost by the save.
    Removed,
};

// The answers to the question; None: no question is asked.
enum Answer { Overwrite = 0, SaveAs = 1, Cancel = 2, None = -1 };

// Changes the file as another program does; the bytes it then holds.
QByteArray changeOnDisk(const QString &path, OnDisk change, const QByteArray &from, const QByteArray &to)
{
    QByteArray bytes = orvextest::fileBytes(path);
    if (change == OnDisk::Unchanged)
        return bytes;
    if (change == OnDisk::Removed) {
        QFile::remove(path);
        return QByteArray();
    }
    struct stat before;
    if (::stat(QFile::encodeName(path).constData(), &before) != 0)
        return QByteArray();
    const int at = bytes.indexOf(from);
    if (at < 0 || from.size() != to.size())
        return QByteArray();
    bytes.replace(at, to.size(), to);
    if (change == OnDisk::ValueInPlace) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || !file.seek(at) || file.write(to) != to.size())
            return QByteArray();
    } else {
        const QString other = path + QStringLiteral(".outside");
        if (!orvextest::putFileBytes(other, bytes) || std::rename(QFile::encodeName(other).constData(),
                                                                  QFile::encodeName(path).constData())
                                                           != 0)
            return QByteArray();
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        return QByteArray();
    return bytes;
}

// The first call of the kind, or an empty call.
ScriptedPrompts::Call firstCall(const ScriptedPrompts &prompts, const QString &kind)
{
    for (const ScriptedPrompts::Call &call : prompts.calls()) {
        if (call.kind == kind)
            return call;
    }
    return {};
}

struct NamedProgram
{
    const char *name;
    MakeProgram make;
};

const std::vector<NamedProgram> &programs()
{
    static const std::vector<NamedProgram> all = {
        {"orvex", [] { return std::unique_ptr<ProgramWithFile>(std::make_unique<Orvex>()); }},
        {"tarvel", [] { return std::unique_ptr<ProgramWithFile>(std::make_unique<Tarvel>()); }},
    };
    return all;
}

} // namespace

Q_DECLARE_METATYPE(MakeProgram)
Q_DECLARE_METATYPE(OnDisk)

// orvex and tarvel remember a file as they read or wrote it; Save onto a file that changed on the
// disk since asks first, and only Overwrite writes over it.
class TestSaveOverChangedFile : public QObject
{
    Q_OBJECT
private slots:
    void saveAsksBeforeWritingOverAFileChangedOnDisk_data()
    {
        QTest::addColumn<MakeProgram>("program");
        QTest::addColumn<OnDisk>("change");
        QTest::addColumn<int>("answer");
        const struct
        {
            const char *name;
            OnDisk change;
            int answer;
        } cases[] = {
            {"unchanged", OnDisk::Unchanged, None},
            {"a value in place, Cancel", OnDisk::ValueInPlace, Cancel},
            {"a value in place, Overwrite", OnDisk::ValueInPlace, Overwrite},
            {"a value in place, Save As", OnDisk::ValueInPlace, SaveAs},
            {"replaced by a rename, Cancel", OnDisk::ReplacedByRename, Cancel},
            {"removed", OnDisk::Removed, None},
        };
        for (const NamedProgram &program : programs()) {
            for (const auto &row : cases)
                QTest::addRow("%s: %s", program.name, row.name) << program.make << row.change << row.answer;
        }
    }
    void saveAsksBeforeWritingOverAFileChangedOnDisk()
    {
        QFETCH(MakeProgram, program);
        QFETCH(OnDisk, change);
        QFETCH(int, answer);
        const std::unique_ptr<ProgramWithFile> running = program();
        const QString path = scratchFile(running->fileName());
        const QString otherPath = scratchFile(QStringLiteral("saved-as-") + running->fileName());
        QFile::remove(otherPath);
        QVERIFY(orvextest::putFileBytes(path, running->fileBytes()));
        QVERIFY(running->open(path));
        running->change();
        const QByteArray outside = changeOnDisk(path, change, running->outsideFrom(), running->outsideTo());
        QVERIFY(change == OnDisk::Removed || !outside.isEmpty());
        QVERIFY(change == OnDisk::Unchanged || change == OnDisk::Removed
                || outside.contains(running->outsideTo()));
        ScriptedPrompts &prompts = running->prompts();
        if (answer != None)
            prompts.answer(answer);
        if (answer == SaveAs)
            running->answerSaveDialog(otherPath);
        running->save();

        const QStringList questions = prompts.texts("choice");
        if (answer == None) {
            QCOMPARE(questions, QStringList());
        } else {
            QCOMPARE(questions.size(), 1);
            const ScriptedPrompts::Call question = firstCall(prompts, "choice");
            QCOMPARE(question.title, running->title());
            QVERIFY2(question.text.contains(path), qPrintable(question.text));
            QCOMPARE(question.initial.toStringList(),
                     QStringList({"Overwrite", QString::fromUtf8("Save As\u2026"), "Cancel"}));
        }
        QCOMPARE(prompts.pendingAnswers(), 0);
        QCOMPARE(prompts.texts("message"), QStringList());
        const QByteArray onDisk = orvextest::fileBytes(path);
        const QByteArray users = kUsersChange.toUtf8();
        if (answer == Cancel || answer == SaveAs) {
            QCOMPARE(onDisk, outside);
        } else {
            QVERIFY2(onDisk.contains(users), onDisk.constData());
            QVERIFY(!onDisk.contains(running->outsideTo()));
        }
        if (answer == SaveAs) {
            QVERIFY(orvextest::fileBytes(otherPath).contains(users));
        } else {
            QVERIFY(!QFileInfo::exists(otherPath));
        }
    }

    // The question as the program shows it, named by its program; Cancel leaves the file as the
    // other program wrote it.
    void theQuestionNamesTheFileAndItsChoices_data()
    {
        QTest::addColumn<MakeProgram>("program");
        for (const NamedProgram &program : programs())
            QTest::newRow(program.name) << program.make;
    }
    void theQuestionNamesTheFileAndItsChoices()
    {
        QFETCH(MakeProgram, program);
        const std::unique_ptr<ProgramWithFile> running = program();
        const QString path = scratchFile(running->fileName());
        QVERIFY(orvextest::putFileBytes(path, running->fileBytes()));
        QVERIFY(running->open(path));
        running->change();
        const QByteArray outside =
            changeOnDisk(path, OnDisk::ValueInPlace, running->outsideFrom(), running->outsideTo());
        QVERIFY(!outside.isEmpty());
        QStringList buttons;
        QString title;
        {
            auto driver = ModalDriver::on<QMessageBox>([&](QMessageBox &box) {
                title = box.windowTitle();
                QVERIFY(orvextest::saveScreenshot(box.grab().toImage(),
                                                  QStringLiteral("changed-on-disk-%1.png").arg(QTest::currentDataTag())));
                QAbstractButton *cancel = nullptr;
                for (QAbstractButton *button : box.buttons()) {
                    buttons << button->text();
                    if (button->text() == QLatin1String("Cancel"))
                        cancel = button;
                }
                QVERIFY(cancel);
                cancel->click();
            });
            QzanDialogPrompts dialogs;
            QzanPromptService *previous = QzanPromptService::install(&dialogs);
            running->save();
            QzanPromptService::install(previous);
        }
        QCOMPARE(title, running->title());
        QCOMPARE(buttons, QStringList({"Overwrite", QString::fromUtf8("Save As\u2026"), "Cancel"}));
        QCOMPARE(orvextest::fileBytes(path), outside);
    }
};

ORVEX_TEST(TestSaveOverChangedFile)
#include "tst_SaveOverChangedFile.moc"
