// CComponentEditor: the part's values from and into its class's parts database, custom parts, the
// body tube chooser and the template export.

#include "design/CComponentEditor.h"

#include "appstate/COrvexGlobal.h"
#include "dbtools/COXDatabaseTable.h"
#include "dbtools/DatabaseFileCheck.h"
#include "dbtools/OXDatabaseSave.h"
#include "dbtools/OXDatabaseSaveController.h"
#include "dbtools/OXDatabaseSelect.h"
#include "dbtools/OXDatabaseSelectController.h"
#include "design/CTemplateWriters.h"
#include "foundation/FileCommit.h"
#include "foundation/QzanPromptService.h"
#include "foundation/SaveFileName.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "motors/CPartsDatabase.h"
#include "motors/PartRecordLayouts.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvg_File.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>

#include <memory>

namespace {

// Moves values between the edited part and the parts databases, and writes the part out as an SVG,
// CSV or STL template. The database slots open the class's database, run a dialog over its table,
// change the part and then reload the widgets from it with loadValues. The body tube chooser hands
// sizes to its caller instead and leaves the part alone. An export takes its format from the file
// filter the user chose: SVG comes from the part itself, while CSV and STL need a CTemplateWriters
// object installed beforehand.
QString translated(const char *text)
{
    return QCoreApplication::translate("CComponentEditor", text);
}

// Gives an empty path when there is no part, when its class names no database or when
// theOrvexGlobal is null; the callers build their CPartsDatabase on that path without testing it.
QString classDatabasePath(const CRocketPart *part)
{
    QString name;
    if (part)
        part->databaseFileName(name);
    return name.isEmpty() || !theOrvexGlobal ? QString() : theOrvexGlobal->dataFilePath(name);
}

// The default CSV template resolution in the length unit.
double defaultResolution(int lengthUnit)
{
    // Each figure is in its row's own unit, so 0.2 for millimeters and 0.02 for centimeters are
    // the same length.
    static const struct
    {
        int unit;
        double resolution;
    } kResolutions[] = {{LengthUnit::Inch, 0.01},  {LengthUnit::Millimeter, 0.2}, {LengthUnit::Foot, 0.0008},
                        {LengthUnit::Meter, 0.002}, {LengthUnit::Centimeter, 0.02}};
    for (const auto &row : kResolutions) {
        if (row.unit == lengthUnit)
            return row.resolution;
    }
    // A unit without a row gets the same figure as inches.
    return 0.01;
}

// exportTemplateClicked compares these by address, not by text, so templateExtension must return
// these very pointers; an equal string from elsewhere would not match.
const char *const kSvgExtension = ".svg";
const char *const kCsvExtension = ".csv";
const char *const kStlExtension = ".stl";

// The extension of the template the chosen filter writes; a name that holds it anywhere (case-sensitive,
// as typed) keeps it, any other gets it appended.
const char *templateExtension(const QString &filter)
{
    // Looks for the extension inside the filter's text, so a translated filter must keep its
    // "(*.stl)" or "(*.csv)" part. Whatever matches neither, an empty filter included, counts as
    // SVG.
    if (filter.contains(QLatin1String(kStlExtension)))
        return kStlExtension;
    return filter.contains(QLatin1String(kCsvExtension)) ? kCsvExtension : kSvgExtension;
}

} // namespace

CTemplateWriters::~CTemplateWriters() = default;

namespace {
// Null until install is called. Replacing the pointer deletes nothing, so whoever installs the
// writers keeps charge of their lifetime.
CTemplateWriters *gTemplateWriters = nullptr;
}

CTemplateWriters *CTemplateWriters::current()
{
    return gTemplateWriters;
}

// Returns the writers that were current before, so a caller can put them back with a second call;
// null takes the present ones out, after which only SVG is offered.
CTemplateWriters *CTemplateWriters::install(CTemplateWriters *writers)
{
    return std::exchange(gTemplateWriters, writers);
}

void CComponentEditor::chooseFromDatabase()
{
    if (!m_part)
        return;
    // Lives until the slot returns by whichever path, so an OK or Cancel arriving during the
    // dialog or the reload cannot end the editor halfway through the change.
    const Operation choosing(*this);
    CPartsDatabase database(classDatabasePath(m_part));
    OXDatabaseSelectController select(m_dialog, "DBSelector", true);
    select.dialog()->DBSelectOnNewCheck->setChecked(m_part->dbSelectOnNew());
    select.dialog()->table->setPartsDatabase(&database);
    select.dialog()->table->buildColumns();
    select.dialog()->table->setSortingEnabled(true);
    const int result = select.execDialog();
    // Kept whatever the dialog's result, so a changed check box counts even when no part is
    // chosen.
    m_part->setDBSelectOnNew(select.dialog()->DBSelectOnNewCheck->isChecked());
    // The order matters: the material check looks at the database's current record, which
    // ReadRecord has to set first. Selections count from 0 and records from 1, so selection 0
    // reads record 1. Any failure here leaves the part's values as they were and emits no signal.
    if (result != 1 || !database.ReadRecord(select.selection() + 1, true) || namesUnknownMaterial(database))
        return;
    m_part->readDatabaseRecord(database, true);
    // The figures shown are those of the record's values, as if they had been typed.
    m_part->setRecalculate(true);
    // The mass and the subclass's derived values are worked out before loadValues, so that the
    // widgets pick up the new figures and not those of the previous part.
    m_part->calculateMass(false);
    recalculateAfterDatabaseChoice();
    loadValues();
    componentChanged();
    setUIFeedback();
    closeClassDatabase();
    emit refreshName();
    emit databaseChoiceMade();
}

// True means the record must be refused and the user has already been told why, so callers just
// return.
bool CComponentEditor::namesUnknownMaterial(const CPartsDatabase &database)
{
    // Without the global object there is no catalogue to compare with, and the record is let
    // through.
    if (!theOrvexGlobal)
        return false;
    // The names are gathered from the shared material database, which is closed again before they
    // are compared.
    const DatabaseFileCheck::MaterialNames materials(theOrvexGlobal->materialDatabase);
    theOrvexGlobal->materialDatabase.close();
    const QStringList unknown = DatabaseFileCheck::unknownMaterials(
        database.recordFields(), DatabaseFileCheck::settingKeyOf(database.fileName()), materials);
    // Several materials may be unknown, but the message names just the first.
    if (unknown.isEmpty())
        return false;
    // The part is not taken: its mass would be computed with the density of the material before it.
    QzanPromptService::current()->message(
        m_dialog, QzanPromptService::Warning, translated("Select from database"),
        translated("The part %1 %2 names the material \"%3\", which no material catalogue holds, so it was not "
                   "taken.\nAdd the material with Rocket > Edit database > Materials, or choose another part.")
            .arg(database.recordFields().value(CPartsDatabase::ManufacturerField),
                 database.recordFields().value(CPartsDatabase::PartNumberField), unknown.first()));
    return true;
}

void CComponentEditor::saveToDatabase()
{
    if (!m_part)
        return;
    const Operation saving(*this);
    CPartsDatabase database(classDatabasePath(m_part));
    OXDatabaseSaveController save(m_dialog, "SaveToDatabase", true);
    save.dialog()->table->setPartsDatabase(&database);
    save.dialog()->table->buildColumns();
    // Runs before the dialog, which is handed the part; cancelling the dialog does not undo it.
    storeValues();
    if (save.execDialog(m_part) != 1)
        return;
    // The names entered in the dialog go into the part first, because writeDatabaseRecord makes
    // the record from the part.
    m_part->setPartMfg(save.manufacturer());
    m_part->setPartNo(save.partNumber());
    m_part->setPartDesc(save.description());
    // A binder pointer stays null when the editor made no such binder, hence the test.
    for (UIDataMapBase *binder : {m_partMfgBinder, m_partNoBinder, m_partDescBinder}) {
        if (binder)
            binder->Value_to_GUI();
    }
    m_part->writeDatabaseRecord(database);
    database.close();
    loadValues();
    componentChanged();
    closeClassDatabase();
}

// Drops the part's catalogue identity: the maker becomes the translated word "Custom", and number
// and description are emptied. Its dimensions and material are not touched here.
void CComponentEditor::markAsCustom()
{
    if (!m_part)
        return;
    m_part->setPartMfg(translated("Custom"));
    m_part->setPartNo(QString());
    m_part->setPartDesc(QString());
    loadValues();
}

// The three size pointers must not be null, and they are written only when the result is true. A
// null material means the caller does not want it, which also skips the check for unknown
// materials.
bool CComponentEditor::chooseBodyTube(double *outerDiameter, double *innerDiameter, double *shoulderLength,
                                      QString *material)
{
    const Operation choosing(*this);
    // The name stays empty without the global object, so the next line reaches theOrvexGlobal only
    // when it exists.
    const QString name = theOrvexGlobal ? theOrvexGlobal->databaseName(QStringLiteral("BodyTubeDatabase")) : QString();
    CPartsDatabase database(name.isEmpty() ? QString() : theOrvexGlobal->dataFilePath(name));
    OXDatabaseSelectController select(m_dialog, "ChooseBodyTube", true);
    select.hideOption();
    select.dialog()->table->setPartsDatabase(&database);
    select.dialog()->table->buildColumns();
    // A tube whose material is taken must name one a catalogue holds.
    if (select.execDialog() != 1 || !database.ReadRecord(select.selection() + 1, true)
        || (material && namesUnknownMaterial(database)))
        return false;
    // Both diameters are read in millimeters, and the shoulder is derived as one and a half times
    // the inner one: 24 mm inside gives a 36 mm shoulder.
    double outer = 0;
    double inner = 0;
    using namespace BodyTubeRecord;
    database.dimensionValue(LengthUnits, OuterDiameter, outer, 4, LengthUnit::Millimeter);
    database.dimensionValue(LengthUnits, InnerDiameter, inner, 4, LengthUnit::Millimeter);
    *outerDiameter = outer;
    *innerDiameter = inner;
    *shoulderLength = inner * 1.5;
    if (material)
        database.fieldText(Material, *material);
    database.close();
    return true;
}

// Passes no material, so a tube whose material is in no catalogue can still be picked for its
// size.
bool CComponentEditor::chooseBodyTubeSize(double *outerDiameter, double *innerDiameter, double *shoulderLength)
{
    return chooseBodyTube(outerDiameter, innerDiameter, shoulderLength, nullptr);
}

// --- Template export

void CComponentEditor::exportTemplateClicked()
{
    if (!m_part)
        return;
    const QString designFile = m_part->rocket() ? m_part->rocket()->fileName() : QString();
    // Cuts at the last dot only: a design "Nova.v2.abc" with a part "Nose" proposes "Nova.v2
    // Nose".
    const int dot = designFile.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= 0 ? designFile.left(dot) : designFile;
    // An unsaved design proposes the part's name alone.
    const QString proposed = stem.isEmpty() ? m_part->name() : stem + QLatin1Char(' ') + m_part->name();

    CTemplateWriters *writers = CTemplateWriters::current();
    QStringList filters{translated("SVG template (*.svg)")};
    // CSV and STL are offered only when the installed writers handle this part. SVG is always
    // offered, and a part without such a template is reported once the export runs.
    if (writers && writers->writesCsv(*m_part))
        filters << translated("CSV template (*.csv)");
    if (writers && writers->writesStl(*m_part))
        filters << translated("STL template (*.stl)");
    QString selected;
    const QString file = chooseSaveFileName(
        m_dialog,
        {translated("Save this component template"), proposed, filters.join(QLatin1String(";;")),
         translated("Template export")},
        selected,
        [](const QString &answer, const QString &filter) {
            // With the CSV filter "fin" becomes "fin.csv", while "fin.csv" stays as typed.
            const char *extension = templateExtension(filter);
            return answer.contains(QLatin1String(extension)) ? answer : answer + QLatin1String(extension);
        },
        ReplaceQuestion::WhenRenamed);
    if (file.isEmpty())
        return;

    // writeSvgTemplate switches this flag on, so it is remembered here and put back after success
    // and failure alike; otherwise an export would change the part's setting.
    const bool produceTemplate = m_part->produceTemplate();
    QString message;
    bool ok = false;
    const char *extension = templateExtension(selected);
    if (extension == kStlExtension)
        ok = writeStlTemplate(file, message);
    else if (extension == kCsvExtension)
        ok = writeCsvTemplate(file, message);
    else
        ok = writeSvgTemplate(file, message);
    m_part->setProduceTemplate(produceTemplate);

    // On failure the message already holds the reason from the write function.
    if (ok)
        message = translated("Template export complete.\nFile: %1").arg(file);
    QzanPromptService::current()->message(m_dialog, ok ? QzanPromptService::Information : QzanPromptService::Warning,
                                          ok ? translated("Template export") : translated("Template error"), message);
}

bool CComponentEditor::writeSvgTemplate(const QString &file, QString &message)
{
    // Left switched on at every return; exportTemplateClicked restores it.
    m_part->setProduceTemplate(true);
    std::unique_ptr<QzanSvg> document = m_part->createTemplateSvg();
    if (!document) {
        message = translated("This component has no template.");
        return false;
    }
    QzanSvg_File writer(file);
    // writeDocument reports success as 0.
    if (writer.writeDocument(document.get()) != 0) {
        message = translated("Cannot write the template file: %1").arg(file);
        return false;
    }
    return true;
}

bool CComponentEditor::writeCsvTemplate(const QString &file, QString &message)
{
    CTemplateWriters *writers = CTemplateWriters::current();
    // Asks the writers again, so the call further down cannot meet a null pointer or a part they
    // do not handle.
    if (!writers || !writers->writesCsv(*m_part)) {
        message = translated("This component has no template.");
        return false;
    }
    const int unit = theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Inch;
    double resolution = defaultResolution(unit);
    QString unitName;
    lengthUnitName(unitName, unit, true);
    QzanPromptService::current()->numberInput(
        m_dialog, translated("Template export resolution"),
        translated("Enter the resolution for the dimensional units (%1)\n").arg(unitName), resolution, 1e-06, 1000000,
        3);
    // The output counts as written only after commit; when the writer fails, cancelWriting gives
    // it up and the writer's own error is shown.
    QzanCommitFile output(file);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Text)) {
        message = translated("Cannot open export template file: %1\nReason for failure: %2 ")
                      .arg(file, output.errorString());
        return false;
    }
    QString error;
    if (!writers->writeCsv(output, *m_part, unit, resolution, error)) {
        output.cancelWriting();
        message = error;
        return false;
    }
    // Commit can fail even though the writer succeeded, so it has a message of its own.
    if (!output.commit()) {
        message = translated("Cannot open export template file: %1\nReason for failure: %2 ")
                      .arg(file, output.errorString());
        return false;
    }
    return true;
}

bool CComponentEditor::writeStlTemplate(const QString &file, QString &message)
{
    CTemplateWriters *writers = CTemplateWriters::current();
    if (!writers || !writers->writesStl(*m_part)) {
        message = translated("This component has no template.");
        return false;
    }
    QString error;
    // Unlike the CSV writer, this one gets the file name and the dialog rather than an opened
    // file, so opening and writing are its own task.
    if (writers->writeStl(m_dialog, *m_part, file, error))
        return true;
    message = translated("Failed to create STL file: %1").arg(file);
    // The writer's reason, when it gives one, goes on a second line below the file name.
    if (!error.isEmpty())
        message += QLatin1Char('\n') + error;
    return false;
}
