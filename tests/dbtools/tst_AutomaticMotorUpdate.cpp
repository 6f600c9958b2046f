#include "SelectorFixture.h"
#include "common/FileSizeLimit.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"

#include "foundation/QzanConfigFile.h"
#include "motors/CEngineDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QLabel>
#include <QTest>

namespace {

const QString kSearchPath = QStringLiteral("/servlets/search");
const QString kDownloadPath = QStringLiteral("/servlets/download");

const QByteArray kMotorText = "; invented test motor\n"
                              "OX-Q 18 70 5 0.0100 0.0200 Orvex_Test\n"
                              "0.10 6.0\n0.50 5.0\n0.90 0.0\n";

// A motor file of its own for each motor id.
QByteArray motorText(int id)
{
    return QByteArray(kMotorText).replace("OX-Q", "OX-Q" + QByteArray::number(id));
}

QList<ReplyFile> raspFiles(const QList<int> &ids)
{
    QList<ReplyFile> files;
    for (const int id : ids)
        files.append({id, "RASP", motorText(id)});
    return files;
}

// The date of the last update as the settings file on disk holds it.
QString storedUpdateDate(const QString &settingsPath)
{
    QzanConfigFile stored(settingsPath);
    QString date = "<not stored>";
    if (stored.load())
        stored.getString("AutoEngineUpdate", "aeu_tcoLastEngineUpdatedDate", "<not stored>", date);
    return date;
}

} // namespace

// The automatic motor update through the motor data selector, against a server of the test.
class TestAutomaticMotorUpdate : public QObject
{
    Q_OBJECT
private slots:
    // Changed motors since the stored date, certified ones only, saved into the motor folder without
    // any dialog and loaded.
    void theUpdateDownloadsTheChangedCertifiedMotors()
    {
        UpdateFixture f;
        f.server.serve(kSearchPath, searchReply({{21, "Acme", "Q1", "18", "Uncertified"},
                                                 {22, "Acme", "Q2", "18", "uncertified"},
                                                 {23, "Acme", "Q/3", "18", "Testing Board"}}));
        f.server.serve(kDownloadPath, downloadReply({{23, "RASP", kMotorText}}));
        f.global.forceAutoEngineUpdate();

        const QByteArray search = f.body(kSearchPath);
        QVERIFY2(search.contains("<info-updated-since>2024-05-01</info-updated-since>"), search);
        QVERIFY2(search.contains("<max-results>10000</max-results>"), search);
        QVERIFY2(search.contains("<availability>available</availability>"), search);
        QVERIFY2(!search.contains("<diameter>") && !search.contains("has-data-files"), search);
        const QByteArray download = f.body(kDownloadPath);
        QVERIFY2(download.contains("<motor-id>23</motor-id>") && !download.contains("<motor-ids>"), download);
        QCOMPARE(orvextest::fileBytes(f.motor("Acme_Q_by_3.eng")), kMotorText);
        QCOMPARE(f.prompts.texts("saveFileName"), QStringList());
        QCOMPARE(f.prompts.titles(), QStringList{"Auto Engine Update"});
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QDate::currentDate().toString("yyyy-MM-dd"));
        QStringList codes;
        for (const CEngine *engine : f.global.engineDatabase()->engines())
            codes << engine->code();
        QVERIFY2(codes.contains("OX-Q"), qPrintable(codes.join(',')));
        QVERIFY(!f.global.engineUpdateRunning);
    }

    void withoutTheFilterUncertifiedMotorsCome()
    {
        UpdateFixture f;
        f.global.aeu_tcoCertifiedEnginesFilterCheck = false;
        f.server.serve(kSearchPath, searchReply({{21, "Acme", "Q1", "18", "Uncertified"},
                                                 {22, "Acme", "Q2", "18", "Testing Board"}}));
        f.server.serve(kDownloadPath, downloadReply({}));
        f.global.forceAutoEngineUpdate();
        const QByteArray download = f.body(kDownloadPath);
        QVERIFY2(download.contains("<motor-ids>\n<id>21</id>\n<id>22</id>\n</motor-ids>"), download);
    }

    void noCollectedMotorSendsNoDownload()
    {
        UpdateFixture f;
        f.server.serve(kSearchPath, searchReply({{21, "Acme", "Q1", "18", "UNCERTIFIED"}}));
        f.global.forceAutoEngineUpdate();
        QCOMPARE(f.requestCount(kSearchPath), 1);
        QCOMPARE(f.requestCount(kDownloadPath), 0);
    }

    // A failed search or download keeps the date, also in the settings file, so the update runs again
    // at the next start.
    void aFailedUpdateKeepsTheDate_data()
    {
        QTest::addColumn<int>("searchStatus");
        QTest::addColumn<int>("downloadStatus");
        QTest::newRow("search fails") << 500 << 200;
        QTest::newRow("download fails") << 200 << 500;
    }
    void aFailedUpdateKeepsTheDate()
    {
        QFETCH(int, searchStatus);
        QFETCH(int, downloadStatus);
        UpdateFixture f;
        f.server.serve(kSearchPath, searchReply({{23, "Acme", "Q3", "18", "Testing Board"}}), searchStatus);
        f.server.serve(kDownloadPath, downloadReply({{23, "RASP", kMotorText}}), downloadStatus);
        f.global.forceAutoEngineUpdate();
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QString("2024-05-01"));
        QCOMPARE(storedUpdateDate(f.global.settingsPath()), QString("2024-05-01"));
        QCOMPARE(f.prompts.titles(), QStringList{"Auto Engine Update"});
        QVERIFY(f.prompts.texts("message").first().startsWith("Auto engine update"));
        QVERIFY(!f.prompts.texts("message").first().contains("completed"));
        QVERIFY(!QFile::exists(f.motor("Acme_Q3.eng")));
    }

    // A reply that declares an entity fails the update with the reader's error. The date of the update
    // is on disk before the server is asked, so a reply that ended the program would not be asked for
    // at every start; a failure the program lives through puts the last update's date back, on disk
    // too.
    void theDateIsOnDiskWhileTheServerIsAsked()
    {
        UpdateFixture f;
        QString dateOnDisk = "<not read>";
        f.global.setEngineUpdateSelectorFactory([&f, &dateOnDisk] {
            dateOnDisk = storedUpdateDate(f.global.settingsPath());
            return std::make_unique<CEngineDatabaseSelectorController>(true);
        });
        f.server.serve(kSearchPath, "<!DOCTYPE search-response [<!ENTITY flood \"Acme\">]>\n"
                                    + searchReply({{23, "Acme", "Q3", "18", "Testing Board"}}).replace("Acme", "&flood;"));
        f.global.forceAutoEngineUpdate();

        QCOMPARE(dateOnDisk, QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(f.prompts.titles(), QStringList{"Auto Engine Update"});
        const QString message = f.prompts.texts("message").value(0);
        QVERIFY2(message.contains("\"flood\""), qPrintable(message));
        QCOMPARE(f.requestCount(kDownloadPath), 0);
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QString("2024-05-01"));
        QCOMPARE(storedUpdateDate(f.global.settingsPath()), QString("2024-05-01"));
    }

    // Motors whose safe names collide, in the download or (letter case aside) with an entry of the
    // folder, are all written: a taken name gets the motor id; the summary names every file.
    void collidingNamesAreAllWritten()
    {
        UpdateFixture f;
        const QByteArray usersOwn = "; a motor file of the user's own\n";
        f.put("acme_f10n.eng", usersOwn);
        f.server.serve(kSearchPath, searchReply({{31, "Acme", "F10N", "18", ""},
                                                 {32, "Acme", "F10N", "18", ""},
                                                 {33, "Acme", "G/5", "18", ""},
                                                 {34, "Acme", "G_by_5", "18", ""},
                                                 {35, "Acme", "H?1", "18", ""},
                                                 {36, "Acme", "H*1", "18", ""}}));
        f.server.serve(kDownloadPath, downloadReply(raspFiles({31, 32, 33, 34, 35, 36})));
        f.global.forceAutoEngineUpdate();

        const QList<QPair<QString, int>> written{{"Acme_F10N_31.eng", 31},  {"Acme_F10N_32.eng", 32},
                                                 {"Acme_G_by_5.eng", 33},  {"Acme_G_by_5_34.eng", 34},
                                                 {"Acme_H_1.eng", 35},     {"Acme_H_1_36.eng", 36}};
        QStringList names;
        for (const auto &file : written) {
            QCOMPARE(orvextest::fileBytes(f.motor(file.first)), motorText(file.second));
            names << file.first;
        }
        QCOMPARE(orvextest::fileBytes(f.motor("acme_f10n.eng")), usersOwn);
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QDate::currentDate().toString("yyyy-MM-dd"));
        // The six motors have the same numbers, so the collection keeps one of them; the count is of
        // the motors written.
        const QString summary = f.prompts.texts("message").last();
        QVERIFY2(summary.startsWith("Auto engine update check completed.\n6 new engines were updated"),
                 qPrintable(summary));
        QVERIFY2(summary.endsWith("\n\nEngine files written (6): " + names.join(", ")), qPrintable(summary));
    }

    // A downloaded motor never replaces a file of the folder not known to hold that motor: the user's
    // own file, or another motor's of an earlier update; it takes the next free name.
    void aDownloadReplacesNoOtherFile_data()
    {
        QTest::addColumn<int>("earlierMotor"); // 0: the user's own file holds the motor id's name
        QTest::newRow("the user's file") << 0;
        QTest::newRow("another motor's file") << 77;
    }
    void aDownloadReplacesNoOtherFile()
    {
        QFETCH(int, earlierMotor);
        UpdateFixture f;
        const QByteArray usersOwn = "; a motor file of the user's own\n";
        f.put("Acme_F10N.eng", usersOwn);
        // The server answers each path with its replies in turn.
        if (earlierMotor) {
            f.server.serve(kSearchPath, searchReply({{earlierMotor, "Acme", "F10N_31", "18", ""}}));
            f.server.serve(kDownloadPath, downloadReply(raspFiles({earlierMotor})));
        }
        f.server.serve(kSearchPath, searchReply({{31, "Acme", "F10N", "18", ""}}));
        f.server.serve(kDownloadPath, downloadReply(raspFiles({31})));
        QByteArray taken = usersOwn;
        if (earlierMotor) {
            f.global.forceAutoEngineUpdate();
            taken = motorText(earlierMotor);
        } else {
            f.put("Acme_F10N_31.eng", usersOwn);
        }
        QCOMPARE(orvextest::fileBytes(f.motor("Acme_F10N_31.eng")), taken);

        f.global.forceAutoEngineUpdate();
        QCOMPARE(orvextest::fileBytes(f.motor("Acme_F10N.eng")), usersOwn);
        QCOMPARE(orvextest::fileBytes(f.motor("Acme_F10N_31.eng")), taken);
        QCOMPARE(orvextest::fileBytes(f.motor("Acme_F10N_31_2.eng")), motorText(31));
        const QString summary = f.prompts.texts("message").last();
        QVERIFY2(summary.endsWith("\n\nEngine files written (1): Acme_F10N_31_2.eng"), qPrintable(summary));
    }

    // A motor's file of an earlier update is written again while it is as that update wrote it; once
    // the user changed it, it stays and the motor takes the next free name.
    void anEarlierFileOfTheMotorIsReplacedUnlessChanged_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("as written") << false;
        QTest::newRow("changed by the user") << true;
    }
    void anEarlierFileOfTheMotorIsReplacedUnlessChanged()
    {
        QFETCH(bool, changed);
        UpdateFixture f;
        f.put("Acme_F10N.eng", "; a motor file of the user's own\n");
        const QByteArray updated = motorText(31) + "; data of a later test firing\n";
        f.server.serve(kSearchPath, searchReply({{31, "Acme", "F10N", "18", ""}}));
        f.server.serve(kDownloadPath, downloadReply(raspFiles({31})));
        f.server.serve(kDownloadPath, downloadReply({{31, "RASP", updated}}));
        f.global.forceAutoEngineUpdate();
        QCOMPARE(orvextest::fileBytes(f.motor("Acme_F10N_31.eng")), motorText(31));
        // Of the same size: only the content tells.
        const QByteArray edited = QByteArray(motorText(31)).replace("0.10 6.0", "0.10 7.0");
        QCOMPARE(edited.size(), motorText(31).size());
        if (changed)
            f.put("Acme_F10N_31.eng", edited);

        f.global.forceAutoEngineUpdate();
        QCOMPARE(orvextest::fileBytes(f.motor("Acme_F10N_31.eng")), changed ? edited : updated);
        QCOMPARE(QFile::exists(f.motor("Acme_F10N_31_2.eng")), changed);
        if (changed)
            QCOMPARE(orvextest::fileBytes(f.motor("Acme_F10N_31_2.eng")), updated);
    }

    // The record of an earlier update vouches for the file of its exact name only: a file of the
    // user's whose name differs in letter case keeps its bytes, and the motor takes a new name.
    void aFileOfAnotherLetterCaseIsTheUsers()
    {
        UpdateFixture f;
        const QByteArray updated = motorText(31) + "; data of a later test firing\n";
        f.server.serve(kSearchPath, searchReply({{31, "Foo", "X", "18", ""}}));
        f.server.serve(kDownloadPath, downloadReply(raspFiles({31})));
        f.server.serve(kSearchPath, searchReply({{31, "foo", "x", "18", ""}}));
        f.server.serve(kDownloadPath, downloadReply({{31, "RASP", updated}}));
        f.global.forceAutoEngineUpdate();
        QCOMPARE(orvextest::fileBytes(f.motor("Foo_X.eng")), motorText(31));
        const QByteArray usersOwn = "; a motor file of the user's own\nFOO-X 18 70 5 0.0100 0.0200 Home\n";
        f.put("foo_x.eng", usersOwn);
        const QByteArray usersDigest = QCryptographicHash::hash(usersOwn, QCryptographicHash::Md5);

        f.global.forceAutoEngineUpdate();
        QCOMPARE(QCryptographicHash::hash(orvextest::fileBytes(f.motor("foo_x.eng")), QCryptographicHash::Md5).toHex(),
                 usersDigest.toHex());
        QCOMPARE(orvextest::fileBytes(f.motor("foo_x_31.eng")), updated);
        QCOMPARE(orvextest::fileBytes(f.motor("Foo_X.eng")), motorText(31));
        const QString summary = f.prompts.texts("message").last();
        QVERIFY2(summary.endsWith("\n\nEngine files written (1): foo_x_31.eng"), qPrintable(summary));
    }

    // Names without letters or digits read "motor_<id>"; no file name starts with a dot.
    void namesWithoutLettersGetTheMotorId()
    {
        UpdateFixture f;
        f.server.serve(kSearchPath, searchReply({{61, "", "", "18", ""},
                                                 {62, "..", "", "18", ""},
                                                 {63, ".Acme", "F1", "18", ""}}));
        f.server.serve(kDownloadPath, downloadReply(raspFiles({61, 62, 63})));
        f.global.forceAutoEngineUpdate();
        QCOMPARE(orvextest::fileBytes(f.motor("motor_61.eng")), motorText(61));
        QCOMPARE(orvextest::fileBytes(f.motor("motor_62.eng")), motorText(62));
        QCOMPARE(orvextest::fileBytes(f.motor("_Acme_F1.eng")), motorText(63));
        QCOMPARE(QDir(f.motors.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // The closing box names why the search or the download failed.
    void theFailureBoxNamesTheReason_data()
    {
        QTest::addColumn<QString>("failingPath");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("firstLine");
        const QString search = "Auto engine update check failed: the online engine database could not be searched: ";
        const QString download = "Auto engine update failed: the engine data could not be downloaded and saved: ";
        QTest::newRow("search reply too large") << kSearchPath << 200 << search + "reply too large (more than 1 MB).";
        QTest::newRow("download reply too large")
            << kDownloadPath << 200 << download + "reply too large (more than 1 MB).";
        QTest::newRow("search with a server error")
            << kSearchPath << 500 << search + "Error transferring " + kSearchPath + " - server replied: Status.";
    }
    void theFailureBoxNamesTheReason()
    {
        QFETCH(QString, failingPath);
        QFETCH(int, status);
        QFETCH(QString, firstLine);
        UpdateFixture f;
        // A client that takes replies of up to 1 MB (32 MB take their time on a loaded machine), with a
        // deadline that only ends a hang.
        f.global.setEngineUpdateSelectorFactory([] {
            auto selector = std::make_unique<CEngineDatabaseSelectorController>(true);
            selector->client().setReplyLimit(1024 * 1024);
            selector->client().setTimeout(10 * 60 * 1000);
            return selector;
        });
        // The failing path gets 1 MB and one byte, its length not announced, or an error.
        const QByteArray failing = status == 200 ? QByteArray(1024 * 1024 + 1, ' ') : QByteArray("oops");
        f.server.serve(kSearchPath,
                       failingPath == kSearchPath ? failing : searchReply({{23, "Acme", "Q3", "18", "Testing Board"}}),
                       status, LoopbackHttpServer::Unannounced);
        f.server.serve(kDownloadPath,
                       failingPath == kDownloadPath ? failing : downloadReply({{23, "RASP", kMotorText}}), status,
                       LoopbackHttpServer::Unannounced);
        f.global.forceAutoEngineUpdate();
        const QString message = f.prompts.texts("message").value(0);
        QVERIFY2(message.startsWith(firstLine.replace(kSearchPath, f.server.url() + kSearchPath) + "\n"),
                 qPrintable(message));
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QString("2024-05-01"));
        QVERIFY(!QFile::exists(f.motor("Acme_Q3.eng")));
    }

    // Names too long for a file system are shortened, the motor id keeping two of them apart.
    void longNamesAreShortenedAndWritten()
    {
        UpdateFixture f;
        const QByteArray designation(300, 'K');
        const QByteArray accents = QString(150, QChar(0xe9)).toUtf8();
        f.server.serve(kSearchPath, searchReply({{41, "Acme", designation.constData(), "18", ""},
                                                 {42, "Acme", designation.constData(), "18", ""},
                                                 {43, "Zenith", accents.constData(), "18", ""}}));
        f.server.serve(kDownloadPath, downloadReply(raspFiles({41, 42, 43})));
        f.global.forceAutoEngineUpdate();

        // 120 bytes at most: "Acme_" 5, ".eng" 4, "_42" 3, "Zenith_" 7, an accented letter 2.
        const QString first = "Acme_" + QString(120 - 5 - 4, 'K') + ".eng";
        const QString second = "Acme_" + QString(120 - 5 - 3 - 4, 'K') + "_42.eng";
        const QString third = "Zenith_" + QString((120 - 7 - 4) / 2, QChar(0xe9)) + ".eng";
        QCOMPARE(orvextest::fileBytes(f.motor(first)), motorText(41));
        QCOMPARE(orvextest::fileBytes(f.motor(second)), motorText(42));
        QCOMPARE(orvextest::fileBytes(f.motor(third)), motorText(43));
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QDate::currentDate().toString("yyyy-MM-dd"));
    }

    // A motor that cannot be written is named in the summary; the others are saved and the date moves.
    void aMotorThatCannotBeWrittenIsNamedAndTheRestSaved()
    {
        UpdateFixture f;
        f.server.serve(kSearchPath, searchReply({{51, "Acme", "Big", "18", ""}, {52, "Acme", "Small", "18", ""}}));
        const QByteArray big = motorText(51) + QByteArray("; padding\n").repeated(2000);
        f.server.serve(kDownloadPath, downloadReply({{51, "RASP", big}, {52, "RASP", motorText(52)}}));
        {
            // Files of this process may not grow beyond 8 KB while the update runs.
            FileSizeLimit limit(8192);
            QVERIFY(limit.active());
            f.global.forceAutoEngineUpdate();
        }
        QVERIFY(!QFile::exists(f.motor("Acme_Big.eng")));
        QCOMPARE(orvextest::fileBytes(f.motor("Acme_Small.eng")), motorText(52));
        QCOMPARE(f.global.aeu_tcoLastEngineUpdatedDate, QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(f.prompts.titles(), QStringList{"Auto Engine Update"});
        const QString summary = f.prompts.texts("message").last();
        QVERIFY2(summary.contains("\n\nEngine files written (1): Acme_Small.eng\n\nEngines not written (1):\n"
                                  "Acme Big (motor 51): "
                                  + orvextest::systemReason(orvextest::WriteFailure::FileSizeLimit)),
                 qPrintable(summary));
    }

    // With the reserved default address the search tab says that none is set and which setting names
    // it, and offers no search; an address of the user's is searched as before.
    void theSearchTabNamesAMissingAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("set");
        QTest::newRow("reserved default") << "http://motors.orvex.invalid" << false;
        QTest::newRow("documentation domain") << "http://motors.example" << false;
        QTest::newRow("loopback") << QString() << true;
    }
    void theSearchTabNamesAMissingAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, set);
        SelectorFixture f;
        if (!address.isEmpty())
            f.global.onlineMotorDatabaseURL = address;
        f.server.serve(kSearchPath, searchReply({{61, "Acme", "Q1", "18", ""}}));
        CEngineDatabaseSelectorController selector;
        bool noticeShown = !set;
        QString notice;
        bool searchOffered = set;
        ModalDriver driver([&](QDialog &dialog) {
            CEngineDatabaseSelectorDlg &form = *selector.dialog();
            form.tabWidget->setCurrentWidget(form.tab_2);
            dialog.resize(760, 560);
            QCoreApplication::processEvents();
            noticeShown = form.tcoServiceAddressLabel->isVisible();
            notice = form.tcoServiceAddressLabel->text();
            searchOffered = form.tcoStartSearchButton->isEnabled();
            if (!set)
                QVERIFY(saveScreenshot(dialog, "EngineDataSearchWithoutAddress"));
            form.tcoStartSearchButton->click();
            dialog.reject();
        });
        selector.execDialog(nullptr);
        QCOMPARE(noticeShown, !set);
        QCOMPARE(searchOffered, set);
        QCOMPARE(f.requestCount(kSearchPath), set ? 1 : 0);
        if (!set) {
            QVERIFY2(notice.contains("No address of the online motor database is set")
                         && notice.contains("\"OnlineMotorDatabaseURL\"") && notice.contains("\"EngineDatabase\""),
                     qPrintable(notice));
        }
    }

    // A selector the user opens saves through its dialogs even while the automatic update runs.
    void anOpenedSelectorAsksWhileTheUpdateRuns()
    {
        SelectorFixture f;
        f.global.engineUpdateRunning = true;
        CEngineDatabaseSelectorController selector;
        QVERIFY(!selector.isAutomaticUpdate());
        f.server.serve(kSearchPath, searchReply({{23, "Acme", "Q3", "18", ""}}));
        f.server.serve(kDownloadPath, downloadReply({{23, "RASP", kMotorText}}));
        f.prompts.cancel();
        QTimer::singleShot(0, [&] {
            auto *dialog = selector.dialog();
            dialog->tcoStartSearchButton->click();
            dialog->searchResultsList->selectAll();
            dialog->tcoDownloadEnginesButton->click();
            dialog->reject();
        });
        selector.execDialog(nullptr);
        QCOMPARE(f.prompts.texts("saveFileName"), QStringList{f.motor("Acme_Q3.eng")});
        QVERIFY(!QFile::exists(f.motor("Acme_Q3.eng")));
    }
};

ORVEX_TEST(TestAutomaticMotorUpdate)
#include "tst_AutomaticMotorUpdate.moc"
