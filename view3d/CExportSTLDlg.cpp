/*
 * Lets the user edit four mesh resolutions, the internals flag and the file format, moving them
 * between the application's settings, the dialog's members and the form. askResolution drives the
 * path: loadSettings, showSettings, exec, then readForm and storeSettings before the results go to
 * the caller. The table from fields() ties each resolution's edit to its member, range and name,
 * so validators, display, reading and the check in accept share the same four entries.
 */
#include "view3d/CExportSTLDlg.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/CRender3DOptions.h"
#include "foundation/QzanPromptService.h"
#include "foundation/widgets/NumberEntry.h"
#include "view3d/MeshResolution.h"


CExportSTLDlg::CExportSTLDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    for (const Field &field : fields()) {
        // The edit is the validator's parent and deletes it, since setValidator takes no
        // ownership.
        auto *validator = new WholeNumberTextValidator(field.edit);
        const MeshResolution::Range range = MeshResolution::range(field.kind);
        validator->setRange(range.lowest, range.highest);
        field.edit->setValidator(validator);
    }
    connect(vtkLowResBtn, &QPushButton::clicked, this, &CExportSTLDlg::useLowRes);
    connect(vtkMedResBtn, &QPushButton::clicked, this, &CExportSTLDlg::useMedRes);
    connect(vtkHighResBtn, &QPushButton::clicked, this, &CExportSTLDlg::useHighRes);
    connect(vtkSTLResBtn, &QPushButton::clicked, this, &CExportSTLDlg::useSTLRes);
}

// Copies the edit pointers, so it must run after setupUi. The names are only marked for
// translation here; accept translates them with tr.
QList<CExportSTLDlg::Field> CExportSTLDlg::fields()
{
    return {
        {vtknExtrusionCurveResolutionEdit, &CExportSTLDlg::curveResolution, MeshResolution::Curve, QT_TR_NOOP("curve")},
        {vtknExtrusionFilterResolutionEdit, &CExportSTLDlg::filterResolution, MeshResolution::Filter,
         QT_TR_NOOP("filter")},
        {vtknRadialResolutionEdit, &CExportSTLDlg::radialResolution, MeshResolution::Radial, QT_TR_NOOP("radial")},
        {vtknCircumferentialResolutionEdit, &CExportSTLDlg::circumferentialResolution, MeshResolution::Circumferential,
         QT_TR_NOOP("circumferential")},
    };
}

bool CExportSTLDlg::askResolution(QWidget *parent, CRender3DOptions &options, bool &binaryOut)
{
    CExportSTLDlg dialog(parent);
    dialog.loadSettings();
    dialog.showSettings();
    // Storing and copying come after this test, so a cancel leaves the settings and both output
    // arguments untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.readForm();
    dialog.storeSettings();
    options.renderInternals = dialog.renderInternals;
    options.extrusionCurveResolution = dialog.curveResolution;
    options.extrusionFilterResolution = dialog.filterResolution;
    options.radialResolution = dialog.radialResolution;
    options.circumferentialResolution = dialog.circumferentialResolution;
    binaryOut = dialog.binary;
    return true;
}

void CExportSTLDlg::loadSettings()
{
    // Without the application object the members keep their initial 100, 200, 90 and 200, the same
    // resolutions as useSTLRes.
    if (!theOrvexGlobal)
        return;
    renderInternals = theOrvexGlobal->stlRenderInternals;
    curveResolution = theOrvexGlobal->stlExtrusionCurveResolution;
    filterResolution = theOrvexGlobal->stlExtrusionFilterResolution;
    radialResolution = theOrvexGlobal->stlRadialResolution;
    circumferentialResolution = theOrvexGlobal->stlCircumferentialResolution;
    binary = theOrvexGlobal->stlBinaryFormat;
}

void CExportSTLDlg::showSettings()
{
    for (const Field &field : fields())
        field.edit->setText(QString::number(this->*field.value));
    vtkfRenderInternals->setChecked(renderInternals);
    vtkSTLBinaryFormat->setChecked(binary);
}

void CExportSTLDlg::readForm()
{
    // toInt gives 0 for a text that is not a number, so this relies on accept having checked the
    // texts before the dialog closed.
    for (const Field &field : fields())
        this->*field.value = field.edit->text().toInt();
    renderInternals = vtkfRenderInternals->isChecked();
    binary = vtkSTLBinaryFormat->isChecked();
}

void CExportSTLDlg::storeSettings() const
{
    if (!theOrvexGlobal)
        return;
    theOrvexGlobal->stlRenderInternals = renderInternals;
    theOrvexGlobal->stlExtrusionCurveResolution = curveResolution;
    theOrvexGlobal->stlExtrusionFilterResolution = filterResolution;
    theOrvexGlobal->stlRadialResolution = radialResolution;
    theOrvexGlobal->stlCircumferentialResolution = circumferentialResolution;
    theOrvexGlobal->stlBinaryFormat = binary;
}

// Changes only the texts in the form. The members keep their old values until readForm, so a
// preset followed by Cancel leaves no trace in the settings.
void CExportSTLDlg::usePreset(int curve, int filter, int radial, int circumferential)
{
    vtknExtrusionCurveResolutionEdit->setText(QString::number(curve));
    vtknExtrusionFilterResolutionEdit->setText(QString::number(filter));
    vtknRadialResolutionEdit->setText(QString::number(radial));
    vtknCircumferentialResolutionEdit->setText(QString::number(circumferential));
}

void CExportSTLDlg::useLowRes()
{
    usePreset(5, 15, 5, 10);
}

void CExportSTLDlg::useMedRes()
{
    usePreset(10, 30, 10, 20);
}

void CExportSTLDlg::useHighRes()
{
    usePreset(30, 90, 30, 60);
}

void CExportSTLDlg::useSTLRes()
{
    usePreset(100, 200, 90, 200);
}

void CExportSTLDlg::accept()
{
    // A validator lets unfinished text, such as an empty field, stand in the edit, so each text is
    // checked again here. The first failing field ends the check: with curve and radial both
    // empty, only curve is reported, focused and selected, and the dialog stays open.
    for (const Field &field : fields()) {
        bool isNumber = false;
        const int value = field.edit->text().trimmed().toInt(&isNumber);
        const MeshResolution::Range range = MeshResolution::range(field.kind);
        if (isNumber && value >= range.lowest && value <= range.highest)
            continue;
        QzanPromptService::current()->message(
            this, QzanPromptService::Warning, windowTitle(),
            tr("The %1 resolution must be a whole number from %2 to %3.").arg(tr(field.name)).arg(range.lowest).arg(range.highest));
        field.edit->setFocus();
        field.edit->selectAll();
        return;
    }
    // Reached only when all four fields have passed.
    QDialog::accept();
}
