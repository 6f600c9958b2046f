/*
 * Shows a modal dialog for a rocket's guide type, grid spacing, colour and opacity, and writes the
 * values to the rocket when it is accepted. The binders and the dialog pointer live only for one
 * call of exec: it binds, saves the originals, fills the form, runs the dialog, then stores or
 * restores. The spacing is checked both when its field is finished and again on acceptance.
 */
#include "design/CGuideSettingsController.h"

#include "design/CGuideSettingsDlg.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanPromptService.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"
#include "foundation/widgets/UIStyleButton.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "model/CRocket.h"

#include <QScopedValueRollback>

#include <memory>

namespace {

constexpr double kSmallestSpacingMm = 0.001;
constexpr double kLargestSpacingMm = 1000;

struct GuideType
{
    const char *text;
    int value;
};
// The macro only marks the texts for translation; tr in bindValues looks them up at run time, so
// the context given here must remain the class name.
const GuideType kGuideTypes[] = {
    {QT_TRANSLATE_NOOP("CGuideSettingsController", "No guide"), 0},
    {QT_TRANSLATE_NOOP("CGuideSettingsController", "Grid"), 1},
};

} // namespace

CGuideSettingsController::CGuideSettingsController() = default;

bool CGuideSettingsController::exec(QWidget *parent, CRocket *rocket)
{
    if (!rocket)
        return false;
    std::unique_ptr<CGuideSettingsDlg> dialog(new CGuideSettingsDlg(parent, "guidesettings"));
    // Declared after the dialog and so destroyed before it: m_dialog gets its former value back
    // before the dialog is deleted, on every way out.
    QScopedValueRollback<CGuideSettingsDlg *> running(m_dialog, dialog.get());
    bindValues(rocket);
    saveOriginalValuesAll(m_binders);
    valueToGuiAll(m_binders);
    acceptOnlyNumbers(dialog.get(), dialog->windowTitle(), m_binders);
    const bool accepted = runDialog() == QDialog::Accepted;
    if (accepted) {
        // Has to come before the values are stored: a spacing of zero or less is first replaced in
        // the field by the bound value.
        checkSpacing();
        guiToValueAll(m_binders);
    } else {
        restoreOriginalValuesAll(m_binders);
    }
    // The dialog still exists here, so the binders go before the widgets they refer to. The
    // spacing binder is one of them, hence its pointer is cleared too.
    qDeleteAll(m_binders);
    m_binders.clear();
    m_spacingBinder = nullptr;
    return accepted;
}

int CGuideSettingsController::runDialog()
{
    return m_dialog->exec();
}

void CGuideSettingsController::bindValues(CRocket *rocket)
{
    const auto addGuideType = [this, rocket](QComboBox *box, int element) {
        // The element address is untyped, so the type in each cast here has to match what the
        // rocket stores for that element.
        auto *binder = new UIComboBoxValue(this, QString(), box, static_cast<int *>(rocket->elementAddress(element)));
        for (const GuideType &type : kGuideTypes)
            binder->addIntItem(tr(type.text), type.value);
        m_binders.append(binder);
    };
    addGuideType(m_dialog->guideTypeSideCombo, RocketElement::ShowGridTypeSide);
    addGuideType(m_dialog->guideTypeBaseCombo, RocketElement::ShowGridTypeBase);

    // Checked before the binder sees the finished text.
    connect(m_dialog->gridSpacingEdit, &QLineEdit::editingFinished, this, &CGuideSettingsController::checkSpacing);

    // Must stay below the connect above, because Qt calls slots in the order they were connected.
    m_spacingBinder = new UIValueWithUnits(this, QStringLiteral("GridSize"));
    m_spacingBinder->setWidgets(m_dialog->gridSpacingLabel, m_dialog->gridSpacingEdit, m_dialog->gridSpacingUnits,
                                nullptr);
    m_spacingBinder->bindLength(static_cast<double *>(rocket->elementAddress(RocketElement::GridSpacing)),
                                kSmallestSpacingMm, kLargestSpacingMm, nullptr);
    m_binders.append(m_spacingBinder);
    m_binders.append(new UIStyleButton(this, QString(), m_dialog->gridColorBtn,
                                       static_cast<QzanColor *>(rocket->elementAddress(RocketElement::GridColor))));
    auto *opacity = new UIEditValue(this, QString(), m_dialog->gridOpacityEdit,
                                    static_cast<double *>(rocket->elementAddress(RocketElement::GridOpacity)));
    opacity->acceptOpacities();
    m_binders.append(opacity);
}

void CGuideSettingsController::checkSpacing()
{
    QLineEdit *edit = m_dialog ? m_dialog->gridSpacingEdit : nullptr;
    if (!edit)
        return;
    double spacing = 0;
    // Text that is not a number is passed over here. Zero or -5 is refused in any length unit, so
    // no conversion is needed for the test.
    if (!parseNumberText(edit->text(), spacing) || spacing > 0)
        return;
    m_spacingBinder->Value_to_GUI();
    QzanPromptService::current()->message(m_dialog, QzanPromptService::Warning, tr("Guide settings"),
                                          tr("The grid spacing must be greater than 0."));
}
