/*
 * Sends close, drag and drop events to the main window and checks what the controller, the prompts
 * and the recorded exit codes show afterwards. Each test starts its own controller after init()
 * has removed the stored settings, so the list of recent files begins empty. Answers to questions
 * are queued before the event that asks them.
 */
#include "ControllerFixture.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// The caller owns the result. Paths are turned into file URLs, the form in which a file manager
// hands over dragged files.
QMimeData *filesData(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// A drag that enters the window and is dropped on it, as the application delivers it.
void dragAndDrop(QWidget &window, const QMimeData *data)
{
    // The events only borrow the data, so it must outlive both calls. Enter comes before drop, as
    // in a real drag.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

} // namespace

// Closing the window goes through the exit command; dropped files open as designs.
class TestMainWindowBehaviour : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so neither recent files nor a settings file carry
    // over from the one before.
    void init()
    {
        ControllerFixture cleaner;
        cleaner.removeSettings();
    }

    void closingTheWindowAsksAboutChangesAndCancelKeepsIt()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        controller.fileRead(ControllerFixture::design("tube_fins.rkt"));
        // The rename makes the design differ from its file, which is why closing has to ask.
        f.rocket().setName("edited");
        f.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));

        f.prompts.answer(QzanPromptService::Cancel);
        // close() returns false when the window refuses the close event, here because the question
        // was cancelled.
        QVERIFY(!f.window().close());
        QCOMPARE(f.prompts.texts("question").size(), 1);
        QVERIFY(f.window().isVisible());
        QVERIFY(f.platform.exitCodes.isEmpty());

        f.prompts.answer(QzanPromptService::No);
        f.window().close();
        // Exactly one exit with code 0: the cancelled attempt must not have added one.
        QCOMPARE(f.platform.exitCodes, QList<int>{0});
        // init() removed the settings, so this file was written during this test.
        QVERIFY(QFileInfo::exists(f.settingsPath()));
    }

    void dragsOfFilesAreAcceptedAndOthersRefused_data()
    {
        QTest::addColumn<bool>("withUrls");
        QTest::newRow("files") << true;
        QTest::newRow("text") << false;
    }
    void dragsOfFilesAreAcceptedAndOthersRefused()
    {
        QFETCH(bool, withUrls);
        ControllerFixture f;
        f.start();
        std::unique_ptr<QMimeData> data(withUrls ? filesData({ControllerFixture::design("tube_fins.rkt")})
                                                 : new QMimeData);
        if (!withUrls)
            data->setText("tube_fins.rkt");
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // The event starts as ignored, so an accepted state can only come from the window's own
        // handling.
        enter.ignore();
        QCoreApplication::sendEvent(&f.window(), &enter);
        QCOMPARE(enter.isAccepted(), withUrls);
        // Ends the drag properly, so the window is not left with an open one.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&f.window(), &leave);
    }

    void aDropOpensOnlyTheFirstFile()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        const QString first = ControllerFixture::design("two_stage_boattail.rkt");
        std::unique_ptr<QMimeData> data(filesData(
            {first, ControllerFixture::design("tube_fins.rkt"), ControllerFixture::design("cluster_mount.rkt")}));
        dragAndDrop(f.window(), data.get());
        QCOMPARE(controller.designFileName(), first);
        // The recent files are held in one string separated by bars. One entry shows that the
        // other two files were not opened and then replaced.
        QCOMPARE(f.global->mruList.split(QLatin1Char('|'), Qt::SkipEmptyParts), QStringList{first});
        QCOMPARE(f.rocket().stageCount(), 2);
    }

    void aDroppedNameWithSpacesAndAccentsReachesTheFile()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        const QString path = orvextest::scratchDir(QString::fromUtf8("d\u00e9p\u00f4t avec espace"))
                             + QString::fromUtf8("/fus\u00e9e.rkt");
        // QFile::copy does not overwrite, so a copy left by an earlier run would make it fail.
        QFile::remove(path);
        QVERIFY(QFile::copy(ControllerFixture::design("tube_fins.rkt"), path));
        // The path travels as a URL, where spaces and accents are percent-encoded, and must come
        // back as the same file name.
        std::unique_ptr<QMimeData> data(filesData({path}));
        dragAndDrop(f.window(), data.get());
        QCOMPARE(controller.designFileName(), path);
        QCOMPARE(controller.lastFileResult(), 0);
    }

    void aDropOfSomethingElseThanAFileOpensNothing()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        auto data = std::make_unique<QMimeData>();
        // A web address has no local path, so there is no file to open, and the drop must pass
        // without a message.
        data->setUrls({QUrl("https://example.org/design.rkt")});
        dragAndDrop(f.window(), data.get());
        QCOMPARE(controller.designFileName(), QString());
        QVERIFY(f.prompts.calls().isEmpty());
    }
};

ORVEX_TEST(TestMainWindowBehaviour)
#include "tst_MainWindowBehaviour.moc"
