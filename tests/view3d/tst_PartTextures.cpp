#include "PartDesigns.h"
#include "common/CraftedPictures.h"
#include "common/HeapPeak.h"
#include "common/PictureSamples.h"
#include "common/StoppedReaders.h"
#include "common/WatchedPipe.h"
#include "common/TestMain.h"
#include "common/UnhurriedReader.h"

#include "appstate/COrvexGlobal.h"
#include "components/CFinSet.h"
#include "foundation/QzanTexture.h"
#include "view3d/PartTexture.h"
#include "view3d/RktBodyActors.h"
#include "view3d/RktConsRender.h"
#include "view3d/RktFinActors.h"
#include "view3d/RktWing.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkImageData.h>
#include <vtkImageImport.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkProperty.h>
#include <vtkTexture.h>
#include <vtkTextureMapToCylinder.h>
#include <vtkTransformTextureCoords.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>

using namespace partdesign;

namespace {

const QColor kPartColour(51, 102, 153); // the tube's diffuse colour rgb(51,102,153)
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);

// A 4 × 2 picture, every pixel different or transparent, so that a turn or a mirror shows:
//   red   -     blue  green
//   -     yellow -    white
QImage asymmetricImage()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, kRed);
    image.setPixelColor(2, 0, kBlue);
    image.setPixelColor(3, 0, kGreen);
    image.setPixelColor(1, 1, kYellow);
    image.setPixelColor(3, 1, Qt::white);
    return image;
}

// Transparent on the left half, red on the right half.
QImage halfRedImage()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y) {
        image.setPixelColor(2, y, kRed);
        image.setPixelColor(3, y, kRed);
    }
    return image;
}

// A body tube with the texture in a design of its own folder.
struct TexturedTube
{
    QTemporaryDir dir;
    CRocket rocket;
    RktConsRender builder;
    CRender3DOptions options;
    vtkNew<vtkAssembly> assembly;
    CBodyTube *body = tube(41.6, 40.5, 300);
    std::unique_ptr<RktBodyTubeActor> actor;

    TexturedTube()
    {
        rocket.setFileName(dir.filePath("design.rkt"));
        body->setSimpleColorModel(true);
        body->setDiffuseColor(QzanColor("rgb(51,102,153)"));
        rocket.stage3Parts() << body;
        settle(rocket);
    }

    void setTexture(const QString &file, double rotate = 0)
    {
        QzanTexture texture;
        texture.setFile(file);
        texture.rotate = rotate;
        body->setTexture(texture);
    }

    // Builds the tube's actor, its texture come.
    void build()
    {
        actor = std::make_unique<RktBodyTubeActor>(body, &builder);
        actor->build(assembly, options);
        builder.awaitTextures();
    }

    // A fin set of the count on the tube.
    CFinSet *addFins(int count)
    {
        auto *fins = new CFinSet;
        fins->setFinCount(count);
        fins->setRootChord(60);
        fins->setTipChord(30);
        fins->setSemiSpan(40);
        fins->setThickness(3);
        body->attachedParts() << fins;
        settle(rocket);
        return fins;
    }

    // The pixel of the texture image; row 0 is the picture's top row.
    QColor texel(int x, int y) const
    {
        vtkImageData *image = vtkImageData::SafeDownCast(actor->texture()->GetInput());
        const auto *rgba = static_cast<const unsigned char *>(image->GetScalarPointer(x, y, 0));
        return QColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
};

// Builds the actor of a part of the tube's design textured with the named file beside the design;
// true when the part shows the texture.
using TexturedBuild = std::function<bool(TexturedTube &design, const QString &file)>;

QStringList *g_decodes = nullptr;
QtMessageHandler g_otherMessages = nullptr;
// The pictures are read on the threads of the readers' pool.
std::mutex g_recordMutex;

void recordDecode(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const std::lock_guard<std::mutex> lock(g_recordMutex);
    if (type == QtDebugMsg && g_decodes && QLatin1String(context.category) == QLatin1String("orvex.pictures"))
        *g_decodes << message;
    else if (type != QtDebugMsg && g_otherMessages)
        g_otherMessages(type, context, message);
}

// The debug lines of the pictures decoded while the function runs; its other messages but debug
// lines go on as they would.
void recordPictureDecodes(QStringList &decodes, const std::function<void()> &run)
{
    g_decodes = &decodes;
    QLoggingCategory::setFilterRules(QStringLiteral("orvex.pictures.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(recordDecode);
    g_otherMessages = previous;
    run();
    qInstallMessageHandler(previous);
    g_otherMessages = nullptr;
    QLoggingCategory::setFilterRules(QString());
    g_decodes = nullptr;
}

QStringList *g_warnings = nullptr;

void recordWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const std::lock_guard<std::mutex> lock(g_recordMutex);
    if (type == QtWarningMsg && g_warnings && QLatin1String(context.category) == QLatin1String("orvex.view3d"))
        *g_warnings << message;
    else if (g_otherMessages)
        g_otherMessages(type, context, message);
}

// The warnings of the 3-D view raised while the function runs; its other messages go on as they
// would.
QStringList viewWarningsOf(const std::function<void()> &run)
{
    QStringList warnings;
    g_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    g_otherMessages = previous;
    run();
    qInstallMessageHandler(previous);
    g_otherMessages = nullptr;
    g_warnings = nullptr;
    return warnings;
}

// A scene that counts the textures that came after their parts were built.
class ArrivalsCounted : public RktConsRender
{
public:
    void textureArrived(qint64, std::function<void()> show) override
    {
        ++arrivals;
        show();
    }
    int arrivals = 0;
};

} // namespace

Q_DECLARE_METATYPE(TexturedBuild)

class TestPartTextures : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_global = std::make_unique<COrvexGlobal>();
        m_global->setOption(OrvexOption::EnableTexture, true);
    }
    void cleanup() { m_global.reset(); }

    void imageOverThePartColour()
    {
        TexturedTube t;
        QVERIFY(asymmetricImage().save(t.dir.filePath("stripes.png")));
        t.setTexture(t.dir.filePath("stripes.png"));
        t.build();
        QVERIFY(t.actor->isBuilt());
        QVERIFY(t.actor->texture());
        vtkImageData *image = vtkImageData::SafeDownCast(t.actor->texture()->GetInput());
        int dims[3];
        image->GetDimensions(dims);
        QCOMPARE(dims[0], 4);
        QCOMPARE(dims[1], 2);
        QCOMPARE(image->GetNumberOfScalarComponents(), 4);
        // The canvas rows go in top row first; the coordinates are flipped in s to match.
        const QColor expected[2][4] = {{kRed, kPartColour, kBlue, kGreen}, {kPartColour, kYellow, kPartColour, Qt::white}};
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x)
                QCOMPARE(t.texel(x, y), expected[y][x]);
        }
        QCOMPARE(t.actor->textureCoordinates()->GetFlipS(), 1);
        QCOMPARE(t.actor->actor()->GetProperty()->GetTexture("mytexture"), t.actor->texture());
        // Under the simple colour model a textured part is white, so the picture shows unchanged.
        const double *colour = t.actor->actor()->GetProperty()->GetDiffuseColor();
        QCOMPARE(colour[0], 1.0);
        QCOMPARE(colour[2], 1.0);
    }

    // The texture reads the canvas's own pixels, and they stay while the texture does, after the
    // painter's image and the caller's reference to the import have gone.
    void aTextureReadsItsCanvasInPlaceWhileItLives()
    {
        QImage canvas(3, 2, QImage::Format_RGBA8888);
        canvas.fill(kBlue);
        canvas.setPixelColor(2, 1, kYellow);
        vtkImageImport *import = PartTexture::newImport(canvas);
        vtkImageData *image = import->GetOutput();
        QCOMPARE(static_cast<const void *>(image->GetScalarPointer()), static_cast<const void *>(canvas.constBits()));
        canvas = QImage();
        vtkTexture *texture = PartTexture::sharedTexture(import, {false, false, true});
        import->Delete();
        texture->Update();
        const auto *rgba = static_cast<const unsigned char *>(
            vtkImageData::SafeDownCast(texture->GetInput())->GetScalarPointer(2, 1, 0));
        QCOMPARE(QColor(rgba[0], rgba[1], rgba[2], rgba[3]), kYellow);
        texture->Delete();
    }

    // Turned clockwise by 90 degrees the picture stands 2 wide and 4 high, scales into 1 × 2 and is
    // drawn one row up: only the red of its lower half, the right half of the picture, is left on the
    // canvas, in the top left corner.
    void turnedImage()
    {
        TexturedTube t;
        QVERIFY(halfRedImage().save(t.dir.filePath("half.png")));
        t.setTexture(t.dir.filePath("half.png"), 90);
        t.build();
        QVERIFY(t.actor->texture());
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x)
                QCOMPARE(t.texel(x, y), x == 0 && y == 0 ? kRed : kPartColour);
        }
    }

    void undecodableImageLeavesThePartUntextured()
    {
        TexturedTube t;
        QFile file(t.dir.filePath("broken.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is no picture");
        file.close();
        t.setTexture(file.fileName());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("broken.png .* cannot be read"));
        t.build();
        QVERIFY(t.actor->isBuilt());
        QVERIFY(!t.actor->texture());
        QVERIFY(t.actor->actor()->GetMapper());
    }

    // A picture whose headers hide more pixels than a texture takes, whatever its format and name, is
    // refused before it is decoded: the part is drawn without it, with the warning naming the picture
    // and the bound, in a heap of less than one texture at the bound. An SVG picture is drawn by the
    // program's own reader, the file its image names read through the gate (a pipe never opened).
    void aPicturePastThePixelBoundIsNotDecoded_data()
    {
        QTest::addColumn<TexturedBuild>("build");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<orvextest::PictureSample>("sample");
        QTest::addColumn<QString>("fileName");
        const TexturedBuild bodyTube = [](TexturedTube &t, const QString &file) {
            t.setTexture(file);
            t.build();
            return t.actor->isBuilt() && t.actor->texture() != nullptr;
        };
        const TexturedBuild finSet = [](TexturedTube &t, const QString &file) {
            CFinSet *fins = t.addFins(3);
            QzanTexture texture;
            texture.setFile(file);
            fins->setTexture(texture);
            RktFinSetActor actor(fins, &t.builder);
            actor.build(t.assembly, t.options);
            t.builder.awaitTextures();
            return actor.finCount() == 3 && actor.fin(0).texture() != nullptr;
        };
        for (const orvextest::PictureSampleRow &row : orvextest::kPictureSampleRows) {
            for (const char *name : {row.ownName, row.otherName}) {
                QTest::addRow("a body tube, %s, as %s", row.name, name)
                    << bodyTube << "the part is shown without it" << row.sample << QString::fromLatin1(name);
                QTest::addRow("a fin set, %s, as %s", row.name, name)
                    << finSet << "the fins are shown without it" << row.sample << QString::fromLatin1(name);
            }
        }
    }
    void aPicturePastThePixelBoundIsNotDecoded()
    {
        QFETCH(TexturedBuild, build);
        QFETCH(QString, shown);
        QFETCH(orvextest::PictureSample, sample);
        QFETCH(QString, fileName);
        TexturedTube t;
        orvextest::PictureSamples samples(t.dir.path());
        const QString file = samples.write(sample, fileName);
        QVERIFY(!file.isEmpty() && samples.pipeIsReady());
        const bool drawn = samples.expectNamedFileLeftOut(sample);
        if (!drawn)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(fileName) + " of .* cannot be read "
                                                                  + QRegularExpression::escape(QStringLiteral("(%1); %2").arg(
                                                                      orvextest::PictureSamples::refusal(sample, PartTexture::MostPixels),
                                                                      shown))));
        orvextest::heap::startCounting();
        const bool textured = build(t, fileName);
        orvextest::heap::stopCounting();
        QCOMPARE(textured, drawn);
        QVERIFY2(!samples.pipeWasOpened(), "the pipe was opened");
        if (orvextest::heap::isCounted())
            QVERIFY2(orvextest::heap::peakBytes() < 4 * PartTexture::MostPixels,
                     qPrintable(QString::number(orvextest::heap::peakBytes())));
    }

    // A texture within every bound its headers give whose decoder would read it larger, or work on it
    // for minutes or gigabytes, is refused by the picture reader's limits, named in the warning with
    // the limit; the part is drawn without it, and the program holds no more than a texture at the
    // bound meanwhile.
    void aTexturePastTheReadersLimitsIsRefusedNamed_data()
    {
        orvextest::addCraftedPictureRows(orvextest::CraftedRows::StoppedBeforeProcessorTime);
    }
    void aTexturePastTheReadersLimitsIsRefusedNamed() { refuseCraftedTexture(); }
    // The same, for the textures that only the limit of processor time stops.
    void aTextureWorkedOnTooLongIsRefusedNamed_data()
    {
        orvextest::addCraftedPictureRows(orvextest::CraftedRows::StoppedByProcessorTime);
    }
    void aTextureWorkedOnTooLongIsRefusedNamed() { refuseCraftedTexture(); }

    // A texture whose name leads to no plain file (a pipe, a folder, a link to /dev/zero) is not
    // read, and named in the warning as any refused picture.
    void aTextureThatIsNoPlainFileIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fins");
        for (const char *kind : {"pipe", "folder", "device"}) {
            QTest::addRow("%s, a body tube", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, a fin set", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void aTextureThatIsNoPlainFileIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(bool, fins);
        TexturedTube t;
        const QString path = t.dir.filePath(QStringLiteral("odd.png"));
        std::unique_ptr<orvextest::WatchedPipe> pipe;
        if (kind == QLatin1String("pipe"))
            pipe = std::make_unique<orvextest::WatchedPipe>(path);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        QVERIFY(!pipe || pipe->isReady());
        QzanTexture texture;
        texture.setFile(QStringLiteral("odd.png"));
        const QString warning = QStringLiteral("The texture image %1 of %2 cannot be read (It is not a plain file.); %3");
        if (fins) {
            CFinSet *finSet = t.addFins(2);
            finSet->setTexture(texture);
            for (int i = 0; i < 2; ++i)
                QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.arg(path, finSet->name(), "the fins are shown without it.")));
            RktFinSetActor actor(finSet, &t.builder);
            actor.build(t.assembly, t.options);
            t.builder.awaitTextures();
            QCOMPARE(actor.finCount(), 2);
            QVERIFY(!actor.fin(0).texture());
        } else {
            t.body->setTexture(texture);
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.arg(path, t.body->name(), "the part is shown without it.")));
            t.build();
            QVERIFY(t.actor->isBuilt());
            QVERIFY(!t.actor->texture());
        }
        QVERIFY2(!pipe || !pipe->wasOpened(), "the pipe was opened");
    }

    // A texture chosen in a folder where no texture is looked for (one below the design's) is not drawn,
    // and the warning names the file chosen and the name it was looked for beside the design.
    void aTextureOutsideTheFoldersLookedInIsNamed_data()
    {
        QTest::addColumn<bool>("fins");
        QTest::newRow("a body tube") << false;
        QTest::newRow("a fin set") << true;
    }
    void aTextureOutsideTheFoldersLookedInIsNamed()
    {
        QFETCH(bool, fins);
        TexturedTube t;
        QVERIFY(QDir(t.dir.path()).mkpath(QStringLiteral("pictures")));
        const QString chosen = t.dir.filePath(QStringLiteral("pictures/nose_art.png"));
        QVERIFY(asymmetricImage().save(chosen));
        QzanTexture texture;
        texture.setFile(chosen);
        const auto warning = [&chosen, &t](const QString &name, const char *shown) {
            return QRegularExpression(QStringLiteral("^The texture image %1 of %2 cannot be read \\(.*beside the design.*%3.*\\); %4$")
                                          .arg(QRegularExpression::escape(chosen), QRegularExpression::escape(name),
                                               QRegularExpression::escape(t.dir.filePath(QStringLiteral("nose_art.png"))),
                                               QRegularExpression::escape(QLatin1String(shown))));
        };
        if (fins) {
            CFinSet *finSet = t.addFins(2);
            finSet->setTexture(texture);
            for (int i = 0; i < 2; ++i)
                QTest::ignoreMessage(QtWarningMsg, warning(finSet->name(), "the fins are shown without it."));
            RktFinSetActor actor(finSet, &t.builder);
            actor.build(t.assembly, t.options);
            t.builder.awaitTextures();
            QVERIFY(!actor.fin(0).texture());
        } else {
            t.body->setTexture(texture);
            QTest::ignoreMessage(QtWarningMsg, warning(t.body->name(), "the part is shown without it."));
            t.build();
            QVERIFY(t.actor->isBuilt());
            QVERIFY(!t.actor->texture());
        }
    }

    // A texture refused by the picture reader is read once for the whole scene: every part that shows
    // it is drawn without it, each named in a warning.
    void aRefusedTextureIsReadOnceForTheScene()
    {
        QTemporaryDir dir;
        CRocket rocket;
        rocket.setFileName(dir.filePath("design.rkt"));
        const QString path = dir.filePath("stuffed.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(orvextest::crafted::jpegBehindStuffedPair()) > 0);
        file.close();
        QzanTexture texture;
        texture.setFile("stuffed.jpg");
        constexpr int kParts = 3;
        for (int i = 0; i < kParts; ++i) {
            CBodyTube *part = tube(41.6, 40.5, 10, 10 * i);
            part->setTexture(texture);
            rocket.stage3Parts() << part;
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("The texture image %1 of %2 cannot be read (%3); the part is shown without it.")
                                                              .arg(path, part->name(), orvextest::craftedRefusal(orvextest::CraftedStop::DecodersSize, 0, 16384))));
        }
        settle(rocket);
        RktConsRender scene;
        scene.setRocket(&rocket);
        QStringList reads;
        recordPictureDecodes(reads, [&] {
            scene.regenerateScene(false);
            scene.awaitTextures();
        });
        QCOMPARE(scene.drawnPartCount(), kParts);
        QCOMPARE(reads.filter(QRegularExpression("^(Decoded|Refused) the picture ")).size(), 1);
    }

    // One picture on a hundred parts of a design is decoded once for the whole scene, and the parts
    // that paint it alike hold one canvas of it: an opaque picture looks the same over any part
    // colour, a picture with transparency shows each colour.
    void onePictureOnManyPartsIsDecodedOnce_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<int>("canvases");
        QTest::newRow("opaque") << QImage::Format_RGB32 << 1;
        QTest::newRow("with transparency") << QImage::Format_ARGB32 << 2;
    }
    void onePictureOnManyPartsIsDecodedOnce()
    {
        QFETCH(QImage::Format, format);
        QFETCH(int, canvases);
        QTemporaryDir dir;
        CRocket rocket;
        rocket.setFileName(dir.filePath("design.rkt"));
        QImage picture(64, 64, format);
        picture.fill(Qt::red);
        QVERIFY(picture.save(dir.filePath("shared.png")));
        QzanTexture texture;
        texture.setFile("shared.png");
        for (int i = 0; i < 100; ++i) {
            CBodyTube *part = tube(41.6, 40.5, 10, 10 * i);
            part->setSimpleColorModel(true);
            part->setDiffuseColor(QzanColor(i % 2 ? "rgb(51,102,153)" : "rgb(200,30,30)"));
            part->setTexture(texture);
            rocket.stage3Parts() << part;
        }
        settle(rocket);
        RktConsRender scene;
        scene.setRocket(&rocket);
        QStringList decodes;
        recordPictureDecodes(decodes, [&] {
            scene.regenerateScene(false);
            scene.awaitTextures();
        });
        QCOMPARE(scene.drawnPartCount(), 100);
        QCOMPARE(decodes.size(), 1);
        QVERIFY2(decodes.first().contains("shared.png"), qPrintable(decodes.first()));
        QSet<vtkDataObject *> painted;
        for (const auto &actor : scene.stageActors(1)) {
            auto *tube = dynamic_cast<RktExtrusionActor *>(actor.get());
            QVERIFY(tube && tube->texture());
            painted.insert(tube->texture()->GetInput());
        }
        QCOMPARE(painted.size(), canvases);
    }

    // The 3-D scene of a design of many distinct textures shows its parts at once, plain, while every
    // picture reader is stopped: the build asks for each texture and waits for none. Each texture comes
    // as its reader replies, and the scene is told, to draw again; a scene built again then shows the
    // textures kept at once.
    void aSceneOfManyTexturesIsShownAtOnce()
    {
        constexpr int kParts = 8;
        QTemporaryDir dir;
        CRocket rocket;
        rocket.setFileName(dir.filePath("design.rkt"));
        for (int i = 0; i < kParts; ++i) {
            QImage picture(64, 64, QImage::Format_RGB32);
            picture.fill(QColor(30 * i, 100, 200));
            const QString name = QStringLiteral("texture-%1.png").arg(i);
            QVERIFY(picture.save(dir.filePath(name)));
            QzanTexture texture;
            texture.setFile(name);
            CBodyTube *part = tube(41.6, 40.5, 10, 10 * i);
            part->setTexture(texture);
            rocket.stage3Parts() << part;
        }
        settle(rocket);
        ArrivalsCounted scene;
        scene.setRocket(&rocket);
        const auto texturedParts = [&scene] {
            return int(std::count_if(scene.stageActors(1).begin(), scene.stageActors(1).end(), [](const auto &actor) {
                const auto *part = dynamic_cast<const RktExtrusionActor *>(actor.get());
                return part && part->texture() != nullptr;
            }));
        };
        orvextest::StoppedReaders readers;
        const QStringList warnings = viewWarningsOf([&] { scene.regenerateScene(false); });
        QCOMPARE(scene.drawnPartCount(), kParts);
        QCOMPARE(warnings, QStringList());
        for (const auto &actor : scene.stageActors(1)) {
            auto *part = dynamic_cast<RktExtrusionActor *>(actor.get());
            QVERIFY(part && part->isBuilt() && part->mainActor() && part->mainActor()->GetMapper());
        }
        QCOMPARE(texturedParts(), 0);
        QCOMPARE(scene.pendingTextures(), kParts);
        readers.goOn();
        scene.awaitTextures();
        QCOMPARE(scene.pendingTextures(), 0);
        QCOMPARE(texturedParts(), kParts);
        QCOMPARE(scene.arrivals, kParts);
        for (const auto &actor : scene.stageActors(1)) {
            auto *part = dynamic_cast<RktExtrusionActor *>(actor.get());
            QCOMPARE(part->mainActor()->GetProperty()->GetTexture("mytexture"), part->texture());
        }
        scene.regenerateScene(false);
        QCOMPARE(scene.pendingTextures(), 0);
        QCOMPARE(texturedParts(), kParts);
        QCOMPARE(scene.arrivals, kParts);
    }

    // The canvases of a scene's textures, of a tube and of fins, are painted on the readers' threads,
    // none on the thread that shows the scene: when a picture is read, and when a picture kept is
    // shown by a new scene after the canvases of the earlier one went.
    void texturesArePaintedOffTheScenesThread()
    {
        TexturedTube t;
        QVERIFY(asymmetricImage().save(t.dir.filePath("stripes.png")));
        t.setTexture(t.dir.filePath("stripes.png"));
        CFinSet *fins = t.addFins(3);
        fins->setTexture(t.body->texture());
        const int paintedBefore = PartTexture::canvasesPaintedHere();
        const auto texturedActors = [](const RktConsRender &scene) {
            int textured = 0;
            for (const auto &actor : scene.stageActors(1)) {
                if (const auto *tube = dynamic_cast<const RktExtrusionActor *>(actor.get()))
                    textured += tube->texture() != nullptr;
                if (const auto *finSet = dynamic_cast<const RktFinSetActor *>(actor.get())) {
                    for (int fin = 0; fin < finSet->finCount(); ++fin)
                        textured += finSet->fin(fin).texture() != nullptr;
                }
            }
            return textured;
        };
        for (int round = 0; round < 2; ++round) {
            RktConsRender scene;
            scene.setRocket(&t.rocket);
            scene.regenerateScene(false);
            QVERIFY2(scene.pendingTextures() > 0, qPrintable(QString::number(round)));
            scene.awaitTextures();
            QCOMPARE(texturedActors(scene), 4);
        }
        QCOMPARE(PartTexture::canvasesPaintedHere(), paintedBefore);
    }

    // A fin set is built at once, its fins plain, while the reader of its texture is stopped; each fin
    // wears the texture when the picture comes.
    void finsAreShownAtOnceAndTexturedWhenThePictureComes()
    {
        TexturedTube t;
        QVERIFY(asymmetricImage().save(t.dir.filePath("fins.png")));
        CFinSet *fins = t.addFins(3);
        QzanTexture texture;
        texture.setFile("fins.png");
        fins->setTexture(texture);
        RktFinSetActor actor(fins, &t.builder);
        {
            orvextest::StoppedReaders readers;
            actor.build(t.assembly, t.options);
            QCOMPARE(actor.finCount(), 3);
            for (int fin = 0; fin < 3; ++fin) {
                QVERIFY(actor.finActor(fin)->GetMapper());
                QVERIFY(!actor.fin(fin).texture());
            }
            QCOMPARE(t.builder.pendingTextures(), 3);
        }
        t.builder.awaitTextures();
        for (int fin = 0; fin < 3; ++fin) {
            QVERIFY(actor.fin(fin).texture());
            QCOMPARE(actor.finActor(fin)->GetProperty()->GetTexture("mytexture"), actor.fin(fin).texture());
        }
    }

    // The pictures of a scene built again before they came are the later build's: the earlier
    // actors, gone, are given nothing.
    void aSceneBuiltAgainTakesItsOwnTextures()
    {
        TexturedTube t;
        QVERIFY(asymmetricImage().save(t.dir.filePath("stripes.png")));
        t.setTexture(t.dir.filePath("stripes.png"));
        RktConsRender scene;
        scene.setRocket(&t.rocket);
        {
            orvextest::StoppedReaders readers;
            scene.regenerateScene(false);
            QCOMPARE(scene.pendingTextures(), 1);
            scene.regenerateScene(false);
            QCOMPARE(scene.pendingTextures(), 1);
        }
        scene.awaitTextures();
        auto *actor = dynamic_cast<RktExtrusionActor *>(scene.stageActors(1).front().get());
        QVERIFY(actor && actor->texture());
    }

    void backslashesSeparateFolders()
    {
        TexturedTube t;
        QVERIFY(asymmetricImage().save(t.dir.filePath("stripes.png")));
        // Saved on another system, found by its name in the design's folder.
        t.setTexture("textures\\stripes.png");
        t.build();
        QVERIFY(t.actor->texture());
    }

    void texturesOffDrawsNone()
    {
        m_global->setOption(OrvexOption::EnableTexture, false);
        TexturedTube t;
        QVERIFY(asymmetricImage().save(t.dir.filePath("stripes.png")));
        t.setTexture(t.dir.filePath("stripes.png"));
        t.build();
        QVERIFY(!t.actor->texture());
        QCOMPARE(t.actor->actor()->GetProperty()->GetDiffuseColor()[0], 0.2);
    }

    void refreshAppliesTheSettings()
    {
        TexturedTube t;
        QVERIFY(asymmetricImage().save(t.dir.filePath("stripes.png")));
        t.setTexture(t.dir.filePath("stripes.png"));
        t.build();
        QCOMPARE(t.actor->texture()->GetRepeat(), 1);
        QCOMPARE(t.actor->texture()->GetEdgeClamp(), 0);

        QzanTexture texture = t.body->texture();
        texture.repeat = 0;
        texture.flips = 1;
        texture.preventseam = 0;
        texture.scale[0] = 0;
        texture.scale[1] = 4;
        texture.position[2] = 0.25;
        texture.setFile("elsewhere.png");
        t.body->setTexture(texture);
        vtkImageData *image = vtkImageData::SafeDownCast(t.actor->texture()->GetInput());
        t.actor->refresh();
        QCOMPARE(t.actor->texture()->GetRepeat(), 0);
        QCOMPARE(t.actor->texture()->GetEdgeClamp(), 1);
        QCOMPARE(t.actor->textureMap()->GetPreventSeam(), 0);
        QCOMPARE(t.actor->textureCoordinates()->GetFlipS(), 0);
        QCOMPARE(t.actor->textureCoordinates()->GetScale()[0], 0.0);
        QCOMPARE(t.actor->textureCoordinates()->GetScale()[1], 0.25);
        QCOMPARE(t.actor->textureCoordinates()->GetPosition()[2], 0.25);
        // The image is not loaded again.
        QCOMPARE(vtkImageData::SafeDownCast(t.actor->texture()->GetInput()), image);
    }

    // Parts that show one picture alike share its texture; a refresh that changes one part's settings
    // gives that part a texture of its own settings over the same image, and leaves the others' as
    // they were. Fins sample their texture interpolated after a refresh, whatever the part says.
    void aRefreshOfOnePartLeavesTheOthersTexture()
    {
        TexturedTube t;
        QVERIFY(asymmetricImage().save(t.dir.filePath("stripes.png")));
        t.setTexture(t.dir.filePath("stripes.png"));
        t.build();
        RktBodyTubeActor other(t.body, &t.builder);
        other.build(t.assembly, t.options);
        t.builder.awaitTextures();
        QCOMPARE(other.texture(), t.actor->texture());
        QzanTexture texture = t.body->texture();
        texture.repeat = 0;
        t.body->setTexture(texture);
        t.actor->refresh();
        QCOMPARE(t.actor->texture()->GetRepeat(), 0);
        QCOMPARE(t.actor->actor()->GetProperty()->GetTexture("mytexture"), t.actor->texture());
        QCOMPARE(other.texture()->GetRepeat(), 1);
        QCOMPARE(other.texture()->GetEdgeClamp(), 0);
        QCOMPARE(t.actor->texture()->GetInput(), other.texture()->GetInput());

        CFinSet *fins = t.addFins(2);
        fins->setTexture(texture);
        RktFinSetActor finActor(fins, &t.builder);
        finActor.build(t.assembly, t.options);
        t.builder.awaitTextures();
        QCOMPARE(finActor.fin(0).texture(), finActor.fin(1).texture());
        QCOMPARE(finActor.fin(0).texture()->GetInterpolate(), 0);
        finActor.refresh();
        QCOMPARE(finActor.fin(0).texture()->GetInterpolate(), 1);
        QCOMPARE(finActor.fin(0).texture()->GetRepeat(), 0);
        QCOMPARE(finActor.finActor(0)->GetProperty()->GetTexture("mytexture"), finActor.fin(0).texture());
    }

private:
    // A row of aTexturePastTheReadersLimitsIsRefusedNamed or of
    // aTextureWorkedOnTooLongIsRefusedNamed.
    void refuseCraftedTexture()
    {
        QFETCH(orvextest::CraftedPicture, picture);
        QFETCH(QString, fileName);
        QFETCH(orvextest::CraftedStop, stop);
        QFETCH(int, decodedSide);
        TexturedTube t;
        const QByteArray bytes = orvextest::craftedBytes(picture);
        QFile file(t.dir.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        t.setTexture(fileName);
        const orvextest::UnhurriedReader unhurried;
        const double readerStart = orvextest::collectedChildrenSeconds();
        const QStringList warnings = viewWarningsOf([&] {
            orvextest::heap::startCounting();
            t.build();
            orvextest::heap::stopCounting();
        });
        const double readerSeconds = orvextest::collectedChildrenSeconds() - readerStart;
        QCOMPARE(warnings.size(), 1);
        const QRegularExpressionMatch warning =
            QRegularExpression(QStringLiteral("^The texture image %1 of %2 cannot be read \\((.*)\\); the part is shown without it\\.$")
                                   .arg(QRegularExpression::escape(file.fileName()), QRegularExpression::escape(t.body->name())))
                .match(warnings.first());
        QVERIFY2(warning.hasMatch(), qPrintable(warnings.first()));
        QVERIFY2(orvextest::isCraftedRefusal(warning.captured(1), stop, bytes.size(), decodedSide, readerSeconds),
                 qPrintable(QStringLiteral("%1 (the reader used %2 s of processor time)").arg(warnings.first()).arg(readerSeconds)));
        QVERIFY(t.actor->isBuilt());
        QVERIFY(!t.actor->texture());
        if (orvextest::heap::isCounted())
            QVERIFY2(orvextest::heap::peakBytes() < 4 * PartTexture::MostPixels,
                     qPrintable(QString::number(orvextest::heap::peakBytes())));
    }

    std::unique_ptr<COrvexGlobal> m_global;
};

ORVEX_TEST(TestPartTextures)
#include "tst_PartTextures.moc"
