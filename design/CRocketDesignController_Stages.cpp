// CRocketDesignController: changing the number of stages.

#include "design/CRocketDesignController.h"

#include "design/CRocketDesignHost.h"
#include "foundation/QzanPromptService.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"

#include <QCoreApplication>

namespace {

// The question asked when a change from one stage count to a smaller one deletes the parts of
// the booster lists named (lists that are empty lose nothing and need no question).
struct StageQuestion
{
    // Both counts must match the change exactly for a row to apply.
    int32_t from;
    int32_t to;
    bool lowerBooster;  // Stage1Parts is lost
    bool upperBooster;  // Stage2Parts is lost
    const char *text;
};

// Growing a rocket has no row, so a change such as 1 to 3 asks nothing.
const StageQuestion kStageQuestions[] = {
    {3, 1, true, true,
     QT_TRANSLATE_NOOP("CRocketDesignController",
                       "Changing this design to a single stage rocket will delete all of the components in the first "
                       "two booster stages.\nDo you wish to delete these components?")},
    {3, 2, true, false,
     QT_TRANSLATE_NOOP("CRocketDesignController",
                       "Changing this design to a two stage rocket will delete all of the components in the first "
                       "booster stage.\nDo you wish to delete these components?")},
    {2, 1, false, true,
     QT_TRANSLATE_NOOP("CRocketDesignController",
                       "Changing this design to a single stage rocket will delete all of the components in the "
                       "booster stage.\nDo you wish to delete these components?")},
};

// The table's texts are only marked for translation there; the lookup happens here, under the same
// context name, when a text is shown.
QString translated(const char *text)
{
    return QCoreApplication::translate("CRocketDesignController", text);
}

// The question for the change, when it would lose parts; null otherwise.
const StageQuestion *questionFor(const CRocket &design, int32_t from, int32_t to)
{
    for (const StageQuestion &row : kStageQuestions) {
        if (row.from != from || row.to != to)
            continue;
        // One filled list among those the change deletes is enough. Going from 3 to 1 with only
        // Stage2Parts filled still asks, while going from 3 to 2 with Stage1Parts empty returns
        // null and the change proceeds unasked.
        if ((row.lowerBooster && !design.stage1Parts().isEmpty())
            || (row.upperBooster && !design.stage2Parts().isEmpty()))
            return &row;
    }
    return nullptr;
}

} // namespace

void CRocketDesignController::keepStageCount(int32_t count)
{
    // The count goes into the rocket before the binder refreshes the combo box, so a refused
    // choice does not stay on screen.
    rocket()->setStageCount(count);
    if (m_stageCountBinder)
        m_stageCountBinder->Value_to_GUI();
}

// Refusals come first, then the lists that the new count has no stage for are emptied, and the
// count itself is stored last, just before the refresh.
void CRocketDesignController::stageCountChanged(int nSelection)
{
    CRocket *design = rocket();
    if (!design)
        return;
    // The combo box index starts at 0, so index 0 means one stage and index 2 means three.
    const int32_t newCount = nSelection + 1;
    const int32_t oldCount = design->stageCount();
    QzanPromptService *prompts = QzanPromptService::current();
    if (isEditingComponent()) {
        if (m_stageCountBinder)
            m_stageCountBinder->Value_to_GUI();
        prompts->message(nullptr, QzanPromptService::Warning, translated("Orvex"),
                         translated("You are not allowed to change the stage count when you are editing component "
                                    "properties.\nPlease close active component editors first."));
        keepStageCount(oldCount);
        return;
    }
    if (newCount == oldCount)
        return;
    // A null question means that no parts named by the table would be lost, and the change goes
    // ahead directly.
    if (const StageQuestion *question = questionFor(*design, oldCount, newCount)) {
        const QzanPromptService::Button answer =
            prompts->question(m_host ? m_host->mainWindow() : m_mainWindow, translated("Orvex Design"),
                              translated(question->text),
                              QzanPromptService::Yes | QzanPromptService::No | QzanPromptService::Cancel,
                              QzanPromptService::Yes);
        // The question ran an event loop: the rocket is read again.
        if (answer != QzanPromptService::Yes) {
            // No and Cancel end the same way, with the old count kept and no list touched.
            keepStageCount(oldCount);
            return;
        }
    }
    // Stage1Parts belongs to the lowest booster, which exists only with three stages, so both 2
    // and 1 empty it. Stage2Parts below survives a change to 2 and is emptied only for 1.
    if (!design->stage1Parts().isEmpty() && newCount <= 2) {
        forgetPart(nullptr);
        design->setStage1Parts(CRocketPartList());
    }
    if (!design->stage2Parts().isEmpty() && newCount <= 1) {
        forgetPart(nullptr);
        design->setStage2Parts(CRocketPartList());
    }
    // Neither view may show more stages than remain: a view of 3 drops to 2 when the count becomes
    // 2, while a view of 1 stays as it is.
    if (design->viewStageCount() > newCount)
        design->setViewStageCountClamped(newCount);
    if (design->viewStageCountEdit() > newCount)
        design->setViewStageCountEditClamped(newCount);
    design->setStageCount(newCount);
    if (m_host)
        m_host->forceRefresh(0x0FFFFFFF);
}
