/*
 * Binds a ring's values to its form and keeps the form in step with the ring's usage and AutoSize
 * flag. A table indexed by usage code says which diameters are sized automatically, and
 * adaptRingForm turns that into read-only, hidden or transparent widgets. A switch of AutoSize is
 * stored first, then the form is adapted, and with sizing on componentChanged reloads the values
 * and the hole table. The form is created in buildDialog, so methods that can run without it check
 * for null.
 */
#include "design/CRingController.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "components/CRing.h"
#include "editors/CRingEditor.h"
#include "foundation/CReportGen.h"
#include "foundation/QzanColor.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitFormat.h"
#include "foundation/widgets/UICheckBoxValue.h"

#include <QCoreApplication>

namespace {

// The limits are inches turned into millimetres: 24 in is 609.6 mm, 12 in is 304.8 mm and 60 in is
// 1524 mm.
constexpr double kMaxDiameterMm = 24 * 25.4;
constexpr double kMaxLengthMm = 12 * 25.4;
constexpr double kMaxLocationMm = 60 * 25.4;

QString translated(const char *text)
{
    return QCoreApplication::translate("CRingController", text);
}

// The help topic of each usage code.
const char *const kUsageHelpTopics[] = {"Design_CenteringRing", "Design_Bulkhead", "Design_EngineBlock",
                                        "Design_Sleeve", "Design_TubeCoupler"};

// What each usage does with AutoSize on: the diameters it sizes itself, whether its length is a
// thickness, and whether several holes replace the ID row.
struct Usage
{
    bool sizesOD;
    bool sizesID;
    bool thickness;
    bool drilled;
};
const Usage kUsages[] = {
    {true, true, true, true},    // centering ring
    {true, false, true, false},  // bulkhead
    {true, false, false, false}, // engine block
    {false, true, false, false}, // sleeve
    {true, false, false, false}, // tube coupler
};
// Only the counts are compared; the order of both tables has to match the usage codes by hand.
static_assert(std::size(kUsages) == std::size(kUsageHelpTopics), "one help topic per usage");

// Gives null for a null ring and for a code outside the table: codes 0 to 4 have a row, -1 and 5
// do not. Callers treat null as a ring without automatic sizing.
const Usage *usageOf(const CRing *ring)
{
    const int code = ring ? ring->usageCode() : -1;
    return code >= 0 && code < int(std::size(kUsages)) ? &kUsages[code] : nullptr;
}

void setRowEditable(QLineEdit *edit, QWidget *slider, bool editable)
{
    edit->setReadOnly(!editable);
    slider->setEnabled(editable);
}

// Makes the widget invisible without hiding it, so it keeps its place in the layout. The style is
// addressed by object name to spare child widgets, which means the widget must have a name.
void setTransparent(QWidget *widget, bool transparent)
{
    const QString name = widget->objectName();
    widget->setStyleSheet(transparent ? QLatin1Char('#') + name +
                                            QStringLiteral("{color: transparent; background-color: transparent;}")
                                      : QString());
}

} // namespace

CRingController::CRingController(CRing *ring)
    : CComponentEditor(ring, QStringLiteral("CRing"))
{
    // The distance from the table's start is the usage code again: a sleeve's row is kUsages[3],
    // which picks "Design_Sleeve".
    if (const Usage *usage = usageOf(ring))
        setHelpTopic(kUsageHelpTopics[usage - kUsages]);
}

CRingController::~CRingController()
{
    releaseViews();
    delete m_form;
    m_form = nullptr;
}

CRing *CRingController::ring() const
{
    return static_cast<CRing *>(part());
}

bool CRingController::buildDialog(QWidget *parent)
{
    m_form = new CRingEditor(parent, "CRing", true);
    setDialog(m_form);
    const QString prefix = QStringLiteral("ring");
    CComponentEditor::buildDialog(parent);
    connectViews();
    auto *autoSize =
        new UICheckBoxValue(this, QStringLiteral("autocalc"), m_form->ringAutoSizeCheck, element<bool>("AutoSize"));
    connect(autoSize, &UIDataMapBase::valueChanged, this, &CRingController::autoSizeChanged);
    appendBinder(autoSize);
    mapValueWithUnits(prefix, QStringLiteral("OD"), 0, kMaxDiameterMm, false);
    mapValueWithUnits(prefix, QStringLiteral("ID"), 0, kMaxDiameterMm, false);
    mapValueWithUnits(prefix, QStringLiteral("Len"), 0, kMaxLengthMm, false);
    mapValueWithUnits(QStringLiteral("comp"), QStringLiteral("Xb"), 0, parentLengthMm(true, kMaxLocationMm), false);
    adaptRingForm();
    handleRefresh(OX::Refresh_All);
    return true;
}

void CRingController::adaptRingForm()
{
    CRing *edited = ring();
    if (!m_form || !edited)
        return;
    // With AutoSize off, usage stays null, so both diameters are editable and the row reads
    // "Length:". A centering ring sized around three holes has both diameters read-only, its ID
    // row hidden and its table shown; with one hole the ID row stays visible.
    const Usage *usage = edited->autoSize() ? usageOf(edited) : nullptr;
    const bool drilled = usage && usage->drilled && edited->holeCount() > 1;
    const QString lengthName = usage && usage->thickness ? translated("Thickness:") : translated("Length:");
    m_form->ringLenLabel->setText(shownText(lengthName, TextKind::Written, ShownLength::Line));
    setRowEditable(m_form->ringODEdit, m_form->ringODSlider, !(usage && usage->sizesOD));
    setRowEditable(m_form->ringIDEdit, m_form->ringIDSlider, !(usage && usage->sizesID));
    setRowEditable(m_form->ringLenEdit, m_form->ringLenSlider, true);
    for (QWidget *widget : {static_cast<QWidget *>(m_form->ringIDLabel), static_cast<QWidget *>(m_form->ringIDEdit),
                            static_cast<QWidget *>(m_form->ringIDUnits), static_cast<QWidget *>(m_form->ringIDSlider)})
        widget->setVisible(!drilled);
    setTransparent(m_form->ringDrilledHolesLabel, !drilled);
    setTransparent(m_form->ringDrilledHolesEdit, !drilled);
}

void CRingController::loadValues()
{
    CComponentEditor::loadValues();
    adaptRingForm();
    // The table is filled only for several holes; otherwise adaptRingForm decides whether the old
    // text can be seen.
    if (m_form && ring() && ring()->holeCount() > 1)
        m_form->ringDrilledHolesEdit->setHtml(shownText(holeTable(), TextKind::Document, ShownLength::Document));
}

QString CRingController::holeTable() const
{
    CReportGen report;
    const int unit = theOrvexGlobal ? theOrvexGlobal->lengthUnit : LengthUnit::Millimeter;
    QzanColor white;
    white.setRgbF(1, 1, 1);
    report.document += QStringLiteral("<html>");
    report.beginTable(white, QStringLiteral("90%"), 0, QStringLiteral("medium"), 2, 1);
    report.document += QStringLiteral("<tr>");
    report.addTag("th", translated("Hole"), false);
    report.addTag("th", translated("Diameter"), false);
    report.document += QStringLiteral("</tr>\n");
    DrilledHole hole;
    int number = 0;
    // The hole walk and both unit arguments of formatLength use the same unit; changing just one
    // would mix units in the table.
    for (bool more = ring()->firstHole(hole, unit); more; more = ring()->nextHole(hole, unit)) {
        QString diameter;
        formatLength(diameter, hole.diameter, unit, unit, QString(), false);
        report.document += QStringLiteral("<tr>");
        report.addTag("td", QString::number(++number), false);
        report.addTag("td", diameter, false);
        report.document += QStringLiteral("</tr>\n");
    }
    report.document += QStringLiteral("</table></html>\n");
    return report.document;
}

void CRingController::componentChanged()
{
    CComponentEditor::componentChanged();
    loadValues();
}

void CRingController::autoSizeChanged()
{
    // adaptRingForm reads the flag from the ring, not from the check box, so the form is stored
    // first.
    storeValues();
    adaptRingForm();
    // Switching AutoSize off only opens the rows for editing; the diameters keep the values last
    // sized.
    if (ring() && ring()->autoSize())
        componentChanged();
}
