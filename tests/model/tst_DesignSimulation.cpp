/*
 * Tests how a design document creates, copies, compares and saves its simulations, both with a
 * registered factory and with the plain kept element used when there is none. The factory is a
 * static setting of CDesignSimulation, so small registration objects set it for one test and clear
 * it at the end of their scope. The factory must be in place before a file is loaded, because
 * loading decides the class of each simulation. A counting class measures how many objects a
 * refused file brings to life.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"
#include "model/COrvexDoc_ParseState.h"
#include "model/CSimulationXml.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// A simulation class of a higher library, as the document sees it: it keeps its element like the
// fallback does and tells that it was made by the registered factory.
class RegisteredSimulation : public CDesignSimulation
{
public:
    int32_t writeSimulation(QzanXmlFile &file) const override { return m_kept.writeXml(file); }
    int32_t writeSimulationB(QzanXmlStream &stream) const override { return m_kept.writeXmlB(stream); }
    std::unique_ptr<CDesignSimulation> cloneSimulation() const override
    {
        // Makes an object of this exact class. CountedSimulation does not override this, so a
        // clone of a counted simulation is a plain RegisteredSimulation and does not enter the
        // counts.
        auto copy = std::make_unique<RegisteredSimulation>();
        m_kept.clone(&copy->m_kept);
        return copy;
    }
    bool isEqualSimulation(const CDesignSimulation &other) const override
    {
        // A simulation of an unrelated class is unequal even when it holds the same element.
        // Classes derived from this one still match, so a counted simulation can equal its
        // uncounted clone.
        const auto *same = dynamic_cast<const RegisteredSimulation *>(&other);
        return same && same->m_kept.isEqual(m_kept);
    }
    std::unique_ptr<QzanXml_ParseState_Base> createParseState(const QString &elementName,
                                                              QzanXml_ParseManager_Base *manager) override
    {
        // The parse state comes from the kept element, so what is read ends up there and the
        // writing methods above find it.
        return m_kept.createParseState(elementName, manager);
    }

private:
    CSimulationXml m_kept;
};

std::unique_ptr<CDesignSimulation> createRegisteredSimulation()
{
    return std::make_unique<RegisteredSimulation>();
}

// A registered simulation that counts how many of its kind live at once.
class CountedSimulation : public RegisteredSimulation
{
public:
    // The live count goes up first and the peak then takes the larger value. The peak does not
    // fall when objects die, so a test must set it back before measuring.
    CountedSimulation() { s_peak = std::max(s_peak, ++s_alive); }
    ~CountedSimulation() override { --s_alive; }

    static int s_alive;
    static int s_peak;
};

int CountedSimulation::s_alive = 0;
int CountedSimulation::s_peak = 0;

std::unique_ptr<CDesignSimulation> createCountedSimulation()
{
    return std::make_unique<CountedSimulation>();
}

// Registers the counting factory for the lifetime of the object.
struct CountedRegistration
{
    CountedRegistration() { CDesignSimulation::setFactory(&createCountedSimulation); }
    // Clears the factory instead of restoring an earlier one. Registrations must therefore not be
    // nested: the end of the inner one would leave the outer one without its factory.
    ~CountedRegistration() { CDesignSimulation::setFactory(nullptr); }
};

// A design of that many empty simulation elements.
QByteArray designOfEmptySimulations(int count)
{
    // One empty element takes 20 bytes, so 100001 of them make a file of about 2 MB.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvexDocument><DesignInformation></DesignInformation>"
           "<SimulationResultsList>"
        + QByteArray("<SimulationResults/>").repeated(count) + "</SimulationResultsList></OrvexDocument>\n";
}

// Registers the factory for the lifetime of the object.
struct FactoryRegistration
{
    FactoryRegistration() { CDesignSimulation::setFactory(&createRegisteredSimulation); }
    ~FactoryRegistration() { CDesignSimulation::setFactory(nullptr); }
};

// The simulation list is laid out the way the document saves it, because
// simulationsLoadCopyAndSave compares that part byte for byte.
const QByteArray kDesign = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<OrvexDocument>\n"
                           "  <FileVersion>4</FileVersion>\n"
                           "  <DesignInformation>\n"
                           "  </DesignInformation>\n"
                           "  <SimulationResultsList>\n"
                           "    <SimulationResults>\n"
                           "      <SimulationName>Calm</SimulationName>\n"
                           "    </SimulationResults>\n"
                           "    <SimulationResults>\n"
                           "      <SimulationName>Windy</SimulationName>\n"
                           "    </SimulationResults>\n"
                           "  </SimulationResultsList>\n"
                           "</OrvexDocument>\n";

QString writeDesign(const QString &name, const QByteArray &bytes)
{
    // The file object closes when the function returns, so the bytes are on hand before a test
    // opens the path again. If the file cannot be opened, the path is returned all the same and
    // the following load has to report it.
    const QString path = QDir(orvextest::scratchDir(QStringLiteral("simulations"))).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray simulationList(const QString &path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The result runs from the opening tag up to, but not including, the closing tag. For an
    // unreadable file both searches give -1, the length becomes 0 and the result is empty.
    const int start = bytes.indexOf("<SimulationResultsList>");
    return bytes.mid(start, bytes.indexOf("</SimulationResultsList>") - start);
}

} // namespace

class TestDesignSimulation : public QObject
{
    Q_OBJECT
private slots:
    void simulationsLoadCopyAndSave_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("kept elements without a factory") << false;
        QTest::newRow("the registered class") << true;
    }
    void simulationsLoadCopyAndSave()
    {
        QFETCH(bool, registered);
        const QString path = writeDesign(QStringLiteral("design.rkt"), kDesign);
        // Holds a registration for the rest of the test, or nothing at all in the row without a
        // factory. It is declared before the document and so is destroyed after it.
        const std::unique_ptr<FactoryRegistration> registration(registered ? new FactoryRegistration : nullptr);
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.loadFile(path, errorText), QzanResult::Ok);
        std::unique_ptr<COrvexDoc> copy(document.clone());
        QVERIFY(copy->isEqual(document));
        // The copy is examined like the original, since cloning must keep the class of each
        // simulation as well as its content.
        const COrvexDoc *const holders[] = {&document, copy.get()};
        for (const COrvexDoc *holder : holders) {
            QCOMPARE(holder->simulations().size(), 2);
            for (const CDesignSimulation *simulation : holder->simulations()) {
                QCOMPARE(dynamic_cast<const RegisteredSimulation *>(simulation) != nullptr, registered);
                QCOMPARE(dynamic_cast<const CSimulationXml *>(simulation) != nullptr, !registered);
            }
        }

        // Called with no bytes just to get a path in the scratch folder; saveFile then writes the
        // real content there.
        const QString saved = writeDesign(QStringLiteral("design again.rkt"), QByteArray());
        QCOMPARE(document.saveFile(saved, errorText), QzanResult::Ok);
        // Restricted to the simulation list, so differences elsewhere in the saved document do not
        // matter to this test.
        QCOMPARE(simulationList(saved), simulationList(path));
    }

    // 2 MB of empty elements would make some 1.4 GB of simulations: the reader stops at its bound.
    void aDesignOfTooManySimulationsIsRefused()
    {
        const QString path = writeDesign(QStringLiteral("many.rkt"), designOfEmptySimulations(100001));
        const QString open = writeDesign(QStringLiteral("open.rkt"), kDesign);
        CountedRegistration registration;
        const int bound = COrvexDoc_Simulations_ParseState::MaxSimulations;
        // Limits the memory of the objects themselves to 100 MB at the bound. The product is
        // formed in 64 bits, since an int could overflow.
        QVERIFY(bound * qint64(sizeof(CountedSimulation)) <= 100 * 1000 * 1000);
        {
            COrvexDoc document;
            QString errorText;
            // Loads a good design first, so that the refused load has existing content which it
            // could damage.
            QCOMPARE(document.loadFile(open, errorText), QzanResult::Ok);
            const std::unique_ptr<COrvexDoc> before(document.clone());
            // Brings the peak down to the present count, so that it measures the second load and
            // nothing before it.
            CountedSimulation::s_peak = CountedSimulation::s_alive;
            const int alreadyAlive = CountedSimulation::s_alive;

            QCOMPARE(document.loadFile(path, errorText), QzanResult::XmlParse);
            QCOMPARE(errorText, QStringLiteral("Failed to parse the XML content:\nError: 1015 The file holds more "
                                               "than %1 SimulationResults elements.\n")
                                    .arg(bound));
            // A refused file must leave the document as it was, not empty or half filled.
            QVERIFY(document.isEqual(*before));
            // The bound has to be checked before the next object is made: creating one simulation
            // too many and then refusing it would already exceed this limit.
            QVERIFY2(CountedSimulation::s_peak - alreadyAlive <= bound, qPrintable(QString::number(CountedSimulation::s_peak)));
            // Everything made during the refused load must be gone again, while the simulations
            // from the first load are still alive.
            QCOMPARE(CountedSimulation::s_alive, alreadyAlive);
        }
    }

    void aDesignOfAsManySimulationsAsTheBoundOpens()
    {
        // The other side of the limit: a file with exactly this many simulations opens, so refusal
        // starts with one more.
        const int bound = COrvexDoc_Simulations_ParseState::MaxSimulations;
        const QString path = writeDesign(QStringLiteral("bound.rkt"), designOfEmptySimulations(bound));
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.loadFile(path, errorText), QzanResult::Ok);
        QCOMPARE(document.simulations().size(), bound);
    }

    void simulationsOfDifferentClassesDiffer()
    {
        const QString path = writeDesign(QStringLiteral("mixed.rkt"), kDesign);
        COrvexDoc kept;
        QString errorText;
        QCOMPARE(kept.loadFile(path, errorText), QzanResult::Ok);
        // Registered after the first load and before the second, so the same file yields kept
        // elements in one document and registered objects in the other.
        FactoryRegistration registration;
        COrvexDoc registered;
        QCOMPARE(registered.loadFile(path, errorText), QzanResult::Ok);
        // Both documents come from identical bytes, so the class of the simulations is what sets
        // them apart.
        QVERIFY(!registered.isEqual(kept));
    }
};

ORVEX_TEST(TestDesignSimulation)
#include "tst_DesignSimulation.moc"
