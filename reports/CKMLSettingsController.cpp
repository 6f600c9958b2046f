/*
 * Runs the KML settings dialog on the record stored at a path. exec loads the file, binds each
 * control to the address of one value in m_settings, fills the controls, and after OK takes them
 * back and writes the file. The binders in m_binders link both sides: they need m_settings loaded
 * before they fill the controls, and the dialog alive as long as they exist. m_dialog is set only
 * during exec, and bindControls and showStageRows depend on it.
 */
#include "reports/CKMLSettingsController.h"

#include "foundation/QzanPromptService.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "reports/CKMLSettingsDlg.h"
#include "reports/CKMLSettings_File.h"

#include <QFile>

namespace {

// Element indices of the records' values that the dialog edits.
enum ColorElement { RgbElement = 0, AlphaElement = 1 };
// These numbers are row positions in the spec tables of CKMLSettings.cpp and must follow any
// change there.
enum IconElement { IconFileElement = 4, IconScaleElement = 5 };
enum LineElement { LineWidthElement = 0, LineExtrudeElement = 2 };
enum SettingsElement { TimeStepElement = 0, FavorColorsElement = 1 };

// The cast is unchecked, so T must be the member's real type. For example, index 5 of an icon is
// its scale and needs double, while index 4 is its file and needs QString.
template <typename T>
T *member(QzanElementTable &record, int index)
{
    return static_cast<T *>(record.elementAddress(index));
}

} // namespace

CKMLSettingsController::CKMLSettingsController() = default;

// Returns true only when the dialog was accepted and the file written; a cancel and a failed write
// both give false.
bool CKMLSettingsController::exec(QWidget *parent, const QString &path, int stageCount)
{
    // A missing file is not an error: the dialog then starts from the values m_settings already
    // has.
    if (QFile::exists(path)) {
        CKMLSettings_File file(path);
        if (file.read(&m_settings) != 0) {
            // The whole record is reset, so no partly read values reach the dialog.
            m_settings = CKMLSettings();
            QzanPromptService::current()->message(
                parent, QzanPromptService::Warning, tr("Orvex"),
                tr("Unable to read KML settings file.\n") + file.errorString() + QLatin1Char('\n') +
                    tr("Default values will be restored."));
        }
    }
    CKMLSettingsDlg dialog(parent);
    m_dialog = &dialog;
    bindControls();
    // Hidden controls stay bound, and the whole record is written, so the styles of absent stages
    // remain in the file.
    showStageRows(stageCount);
    for (UIDataMapBase *binder : m_binders) {
        binder->saveOriginalValue();
        binder->Value_to_GUI();
    }
    bool written = false;
    // The dialog is a local object, so its controls can still be read after it has closed.
    if (dialog.exec() == QDialog::Accepted) {
        for (UIDataMapBase *binder : m_binders)
            binder->GUI_to_Value();
        written = CKMLSettings_File(path).write(&m_settings) == 0;
    }
    // The binders point at the dialog's controls, so they go before it is destroyed; the emptied
    // list lets exec run again.
    qDeleteAll(m_binders);
    m_binders.clear();
    m_dialog = nullptr;
    return written;
}

void CKMLSettingsController::bindControls()
{
    CKMLSettingsDlg &d = *m_dialog;
    // OK takes the fields; a text that is not a number keeps the dialog open, its field named.
    connect(d.buttonOk, &QPushButton::clicked, &d, [this, &d] {
        // Runs inside dialog.exec(), while m_binders is still filled.
        guiToValueAll(m_binders);
        if (!refusesTypedTexts(&d, d.windowTitle(), m_binders))
            d.accept();
    });
    connect(d.buttonCancel, &QPushButton::clicked, &d, &QDialog::reject);
    m_binders << new UIEditValue(this, QString(), d.timeStepEdit, member<double>(m_settings, TimeStepElement))
              << new UICheckBoxValue(this, QString(), d.useTrajectoryColorsAsLandingPointColorsCheck,
                                     member<bool>(m_settings, FavorColorsElement));
    bindLine(m_settings.sustainer(), d.sustainerColorButton, d.sustainerOpacityEdit, d.sustainerLineWidthEdit,
             d.sustainerExtrudeCheck);
    bindLine(m_settings.booster1(), d.booster1ColorButton, d.booster1OpacityEdit, d.booster1LineWidthEdit,
             d.booster1ExtrudeCheck);
    bindLine(m_settings.booster2(), d.booster2ColorButton, d.booster2OpacityEdit, d.booster2LineWidthEdit,
             d.booster2ExtrudeCheck);
    bindIcon(m_settings.launchMarker(), d.lnScaleEdit, d.lnOedit, d.lnCbutton, d.lnFedit);
    bindIcon(m_settings.launchMarkerHighlight(), d.lhScaleEdit, d.lhOedit, d.lhCbutton, d.lhFedit);
    bindIcon(m_settings.nominalMarker(), d.nnScaleEdit, d.nnOedit, d.nnCbutton, d.nnFedit);
    bindIcon(m_settings.nominalMarkerHighlight(), d.nhScaleEdit, d.nhOedit, d.nhCbutton, d.nhFedit);
    bindIcon(m_settings.uncertaintyMarker(), d.unScaleEdit, d.unOedit, d.unCbutton, d.unFedit);
    bindIcon(m_settings.uncertaintyMarkerHighlight(), d.uhScaleEdit, d.uhOedit, d.uhCbutton, d.uhFedit);
}

// Binds one row of line controls to the values of one trajectory.
void CKMLSettingsController::bindLine(CKMLTrajectory &line, StyledButton *color, QLineEdit *opacity, QLineEdit *width,
                                      QCheckBox *extrude)
{
    // Opacity belongs to the nested colour record, so index 1 is looked up there; in the
    // trajectory's own table, index 1 is the colour as a whole.
    auto *alpha = new UIEditValue(this, QString(), opacity, member<double>(line.color(), AlphaElement));
    alpha->acceptOpacities();
    m_binders << new UIStyleButton(this, QString(), color, member<QzanColor>(line.color(), RgbElement)) << alpha
              << new UIEditValue(this, QString(), width, member<int>(line, LineWidthElement))
              << new UICheckBoxValue(this, QString(), extrude, member<bool>(line, LineExtrudeElement));
}

// Binds the scale, tint and file of one marker. The x, y, w and h values have no control here and
// keep what was loaded.
void CKMLSettingsController::bindIcon(CKMLIcon &icon, QLineEdit *scale, QLineEdit *opacity, StyledButton *color,
                                      QLineEdit *file)
{
    auto *alpha = new UIEditValue(this, QString(), opacity, member<double>(icon.color(), AlphaElement));
    alpha->acceptOpacities();
    m_binders << new UIEditValue(this, QString(), scale, member<double>(icon, IconScaleElement)) << alpha
              << new UIStyleButton(this, QString(), color, member<QzanColor>(icon.color(), RgbElement))
              << new UIEditValue(this, QString(), file, member<QString>(icon, IconFileElement));
}

// Fits the booster rows to the stage count: 1 hides both, 2 hides the first, and other counts
// leave both visible.
void CKMLSettingsController::showStageRows(int stageCount)
{
    CKMLSettingsDlg &d = *m_dialog;
    const QList<QWidget *> booster1Row{d.booster1Label, d.booster1ColorButton, d.booster1OpacityEdit,
                                       d.booster1LineWidthEdit, d.booster1ExtrudeCheck};
    const QList<QWidget *> booster2Row{d.booster2Label, d.booster2ColorButton, d.booster2OpacityEdit,
                                       d.booster2LineWidthEdit, d.booster2ExtrudeCheck};
    if (stageCount == 1 || stageCount == 2) {
        for (QWidget *widget : booster1Row)
            widget->hide();
    }
    if (stageCount == 1) {
        for (QWidget *widget : booster2Row)
            widget->hide();
    }
    // With two stages the only booster uses the booster2 row, and so m_settings.booster2(); its
    // label therefore drops the number.
    if (stageCount == 2)
        d.booster2Label->setText(tr("Booster:"));
}
