#include "SimulationFixture.h"

#include "foundation/QzanTexture.h"
#include "simulation/CSimulation.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The current folder moved into a folder of the test until destruction.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString &folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }
    CurrentFolder(const CurrentFolder &) = delete;
    CurrentFolder &operator=(const CurrentFolder &) = delete;

private:
    QString m_previous;
};

const QColor kTextureColour(40, 160, 90);

// A picture of one colour, 8 by 4 pixels.
bool writeTexture(const QString &path)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(kTextureColour);
    return image.save(path, "PNG");
}

// An empty file at the path, with its folders.
bool placeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// The single-stage design saved under its name in a folder of the test, which is the current folder
// meanwhile; the visualiser installed in an installation of its own in that folder, and a program of
// its name planted in the current folder.
struct ProfileFixture
{
    explicit ProfileFixture(const QString &design)
    {
        // The design is found from the folder the test started in.
        if (!f.openSingleStage())
            return;
        current = std::make_unique<CurrentFolder>(folder.path());
        f.prompts.answer(folder.filePath(design));
        f.controller->fileSaveAs();
        f.global->installRoot = folder.filePath("installation") + QLatin1Char('/');
        program = f.global->installRoot + "visualizer/Skytrace.exe";
        ready = placeFile(program) && placeFile("visualizer/Skytrace.exe");
    }

    SimulationFixture f;
    QTemporaryDir folder;
    std::unique_ptr<CurrentFolder> current;
    QString program;
    bool ready = false;
};

QStringList linesStartingWith(const QString &path, const QString &start)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QString &line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(start))
            found << line;
    return found;
}

} // namespace

// Simulation > Flight profile ... in the running program: the flight data for the outside visualiser
// go into the user data folder, and the visualiser is started with them.
class TestFlightProfileCommand : public QObject
{
    Q_OBJECT
private slots:
    void theFlightProfileWritesTheFlightDataAndStartsTheVisualiser()
    {
        ProfileFixture p("textured.rkt");
        QVERIFY(p.ready);
        SimulationFixture &f = p.f;
        // The body tube of this copy of the design wears a picture, which lies beside the design.
        const QString picture = p.folder.filePath("hull.png");
        QVERIFY(writeTexture(picture));
        CRocketPart *tube = SimulationFixture::tubeNamed(f.rocket().stage3Parts(), "Body tube");
        QVERIFY(tube);
        QzanTexture texture = tube->texture();
        texture.setFile(picture);
        tube->setTexture(texture);
        f.global->setOption(OrvexOption::EnableTexture, true);
        const QString data = f.global->userDataFolder;
        for (const QString &stale : QDir(data).entryList({"*.png", "*.obj", "*.mtl", "*.json", "*.csv"}, QDir::Files))
            QFile::remove(data + stale);
        CSimulation *simulation = f.addSimulation("profile");
        f.table().selectSimulation(simulation);
        const int calls = f.prompts.calls().size();

        f.window().findChild<QAction *>("simulation_flight_profileAction")->trigger();

        QCOMPARE(f.prompts.texts("message").mid(calls), QStringList());
        const QString json = data + "visualizerData.json";
        QCOMPARE(f.platform.executed,
                 (QList<QStringList>{{p.program, "-jsonData", json, "--enable-webgl-software-rendering"}}));
        QFile file(json);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject index = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonObject sustainer = index.value("Stages").toArray().at(0).toObject();
        QCOMPARE(sustainer.value("Model").toString(), QStringLiteral("sustainer.obj"));
        QCOMPARE(sustainer.value("SimData").toString(), QStringLiteral("sustainer.csv"));
        for (const char *name : {"sustainer.csv", "sustainer.obj", "sustainer.mtl"})
            QVERIFY2(QFileInfo(data + name).size() > 100, name);
        // One picture, the body tube's, named by the material that shows it.
        const QStringList pictures = QDir(data).entryList({"*.png"}, QDir::Files);
        QCOMPARE(pictures.size(), 1);
        const QStringList maps = linesStartingWith(data + "sustainer.mtl", "map_Kd ");
        QCOMPARE(maps, QStringList{"map_Kd " + pictures.first()});
        const QImage written(data + pictures.first());
        QCOMPARE(written.size(), QSize(8, 4));
        QCOMPARE(written.pixelColor(3, 2), kTextureColour);
    }

    void anUnwritableDataFolderIsNamedAndStartsNothing()
    {
        ProfileFixture p("profile.rkt");
        QVERIFY(p.ready);
        SimulationFixture &f = p.f;
        const QString json = f.global->userDataFolder + "visualizerData.json";
        QFile::remove(json);
        // A folder stands where the sustainer's model goes.
        const QString model = f.global->userDataFolder + "sustainer.obj";
        QFile::remove(model);
        QVERIFY(QDir().mkpath(model + "/inside"));
        CSimulation *simulation = f.addSimulation("profile");
        f.table().selectSimulation(simulation);
        f.global->exportSelectedColumnsOnly = 1;

        f.controller->simulationFlightProfile();

        QVERIFY(f.platform.executed.isEmpty());
        const QStringList messages = f.prompts.texts("message").filter("sustainer.obj");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(model), qPrintable(messages.first()));
        QVERIFY(!QFile::exists(json));
        QCOMPARE(f.global->exportSelectedColumnsOnly, 1);
        QDir(model).removeRecursively();
    }

    // A program of the visualiser's name in the folder the program was started from never runs: the
    // visualiser is looked for where the installation lies, and its absence there is named.
    void aVisualiserInTheCurrentFolderIsNeverStarted()
    {
        ProfileFixture p("planted.rkt");
        QVERIFY(p.ready);
        SimulationFixture &f = p.f;
        QVERIFY(QFile::remove(p.program));
        QVERIFY(QFile::exists("visualizer/Skytrace.exe"));
        CSimulation *simulation = f.addSimulation("profile");
        f.table().selectSimulation(simulation);

        f.controller->simulationFlightProfile();

        QVERIFY(f.platform.executed.isEmpty());
        QCOMPARE(f.prompts.texts("message").filter("Skytrace"),
                 QStringList("The flight visualiser Skytrace is not installed:\n" + p.program));
    }
};

ORVEX_TEST(TestFlightProfileCommand)
#include "tst_FlightProfileCommand.moc"
