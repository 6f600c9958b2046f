/*
 * Runs the modal light manager and applies each button press or drag to the light set at once, so
 * Cancel only changes the returned result. Slots find their target through the current row of the
 * tree or list, change the set, and then rebuild the view from it. Rebuilding the studio list
 * loses the current row, so slots that keep it note the row first and select it again afterwards.
 * A light or kit being added is held in a member while its editor runs and is deleted if the
 * editor is not accepted.
 */
#include "view3d/QzanLightManagerController.h"

#include "view3d/QzanLight.h"
#include "view3d/QzanLightDialogs.h"
#include "view3d/QzanLightEditController.h"
#include "view3d/QzanLightKit.h"
#include "view3d/QzanLightKitEditController.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightTree.h"

// The set is stored before the refreshes because they read it, and the signals are connected first
// so that changes during filling already reach setUIFeedback().
int QzanLightManagerController::run(QWidget *parent, QzanLightSet *set)
{
    if (!set)
        return 0;
    m_dialog = new QzanLightManagerDlg(parent, "lmdlg", true);
    m_newLight = nullptr;
    m_set = set;
    connectForm();
    refreshLightTree();
    refreshStudioLights();
    setUIFeedback();
    const int result = m_dialog->exec();
    // Clears the QPointer too, so refreshLightTree(), refreshStudioLights() and setUIFeedback()
    // return at once when called outside a run.
    delete m_dialog.data();
    return result;
}

void QzanLightManagerController::connectForm()
{
    QzanLightManagerDlg *dialog = m_dialog;
    // Taking the base class lets any kind of button use the same helper. Qt drops the checked
    // argument of clicked, since the slots take none.
    const auto onClick = [this](QAbstractButton *button, void (QzanLightManagerController::*slot)()) {
        connect(button, &QAbstractButton::clicked, this, slot);
    };
    onClick(dialog->buttonOk, &QzanLightManagerController::saveFile);
    onClick(dialog->buttonCancel, &QzanLightManagerController::discardFile);
    connect(this, &QzanLightManagerController::changesAccepted, dialog, &QDialog::accept);
    connect(this, &QzanLightManagerController::changesRejected, dialog, &QDialog::reject);
    onClick(dialog->addLightBelowbtn, &QzanLightManagerController::addLightBelow);
    onClick(dialog->addLightBtn, &QzanLightManagerController::addLight);
    onClick(dialog->editLightBtn, &QzanLightManagerController::editLight);
    onClick(dialog->removeLightBtn, &QzanLightManagerController::removeLight);
    onClick(dialog->lightsOnBtn, &QzanLightManagerController::switchOn);
    onClick(dialog->lightsOffBtn, &QzanLightManagerController::switchOff);
    onClick(dialog->buttonWhatsThis, &QzanLightManagerController::whatsThis);
    onClick(dialog->addStudioLightBtn, &QzanLightManagerController::addStudioLight);
    onClick(dialog->editStudioLightBtn, &QzanLightManagerController::editStudioLight);
    onClick(dialog->removeStudioLightButton, &QzanLightManagerController::removeStudioLight);
    onClick(dialog->studioLightsOnBtn, &QzanLightManagerController::switchStudioOn);
    onClick(dialog->studioLightsOffBtn, &QzanLightManagerController::switchStudioOff);
    dialog->lightTree->setRootIsDecorated(true);
    connect(dialog->lightTree, &QTreeWidget::itemSelectionChanged, this, &QzanLightManagerController::setUIFeedback);
    connect(dialog->lightTree, &QTreeWidget::currentItemChanged, this, &QzanLightManagerController::setUIFeedback);
    connect(dialog->studioLightList, &QListWidget::itemSelectionChanged, this,
            &QzanLightManagerController::setUIFeedback);
    connect(dialog->studioLightList, &QListWidget::currentRowChanged, this, &QzanLightManagerController::setUIFeedback);
    connect(dialog->lightTree, &QzanLightTree::itemCopied, this, &QzanLightManagerController::itemCopied);
    connect(dialog->lightTree, &QzanLightTree::itemMoved, this, &QzanLightManagerController::itemMoved);
}

void QzanLightManagerController::refreshLightTree()
{
    if (!m_dialog)
        return;
    m_dialog->lightTree->fill(m_set);
    setUIFeedback();
}

void QzanLightManagerController::refreshStudioLights()
{
    if (!m_dialog)
        return;
    QListWidget *list = m_dialog->studioLightList;
    list->clear();
    // Row i shows kit i. currentKit() and removeStudioLight() use the row number as an index into
    // the set, so the list must not be sorted or filtered on its own.
    const QList<QzanLightKit *> &kits = m_set->lightKits();
    for (int i = 0; i < kits.size(); ++i)
        list->insertItem(i, (kits[i]->isSwitchedOn() ? tr("%1 - On") : tr("%1 - Off")).arg(kits[i]->name()));
}

void QzanLightManagerController::setUIFeedback()
{
    if (!m_dialog)
        return;
    QzanLightManagerDlg &form = *m_dialog;
    const bool lightRow = form.lightTree->currentItem() != nullptr;
    for (QWidget *button : {static_cast<QWidget *>(form.addLightBelowbtn), static_cast<QWidget *>(form.editLightBtn),
                            static_cast<QWidget *>(form.removeLightBtn), static_cast<QWidget *>(form.lightsOnBtn),
                            static_cast<QWidget *>(form.lightsOffBtn)})
        button->setEnabled(lightRow);
    // The row's depth is its light's level (read from the rows: a light may just have left the set).
    int level = 0;
    // Counts the row and its ancestors: a top-level row gives 1, its grandchild 3. At level 31 a
    // light can still be added below; at 32 the button is disabled, matching the limit that
    // addLight() of the set enforces.
    for (QModelIndex row = form.lightTree->currentIndex(); row.isValid(); row = row.parent())
        ++level;
    form.addLightBelowbtn->setEnabled(lightRow && level < QzanLightSet::MaxNesting);
    const bool kitRow = form.studioLightList->currentRow() >= 0;
    for (QWidget *button : {static_cast<QWidget *>(form.editStudioLightBtn),
                            static_cast<QWidget *>(form.removeStudioLightButton),
                            static_cast<QWidget *>(form.studioLightsOnBtn),
                            static_cast<QWidget *>(form.studioLightsOffBtn)})
        button->setEnabled(kitRow);
}

QzanLight *QzanLightManagerController::currentLight() const
{
    return m_dialog ? m_dialog->lightTree->currentLight() : nullptr;
}

QzanLightKit *QzanLightManagerController::currentKit() const
{
    if (!m_dialog)
        return nullptr;
    const int row = m_dialog->studioLightList->currentRow();
    // The upper bound matters while the list and the set differ in length, as between a change to
    // the set and the next refresh.
    return row >= 0 && row < m_set->lightKits().size() ? m_set->lightKits().at(row) : nullptr;
}

void QzanLightManagerController::saveFile()
{
    emit changesAccepted();
}

void QzanLightManagerController::discardFile()
{
    emit changesRejected();
}

void QzanLightManagerController::addLight()
{
    QzanLight *current = currentLight();
    // The new light becomes a sibling of the current one: it gets the same parent, which is null
    // for a top-level light. Without a current row it also goes to the top level.
    m_newLight = m_set->addLight(current ? current->parentLight() : nullptr);
    if (!m_newLight)
        return;
    // Gives the new light its row before editLight() updates that row. The light to edit comes
    // from m_newLight, so the tree need not have it as the current row.
    refreshLightTree();
    editLight();
}

void QzanLightManagerController::addLightBelow()
{
    QzanLight *current = currentLight();
    if (!current)
        return;
    m_newLight = m_set->addLight(current);
    if (!m_newLight)
        return;
    refreshLightTree();
    editLight();
}

void QzanLightManagerController::editLight()
{
    // A light just added takes precedence over the current row.
    QzanLight *light = m_newLight ? m_newLight : currentLight();
    if (!light)
        return;
    QzanLightEditController editor;
    const int result = editor.run(m_dialog, light);
    if (result != 0) {
        // Only an accepted light that is on displaces the studio lights; accepting one that is off
        // leaves them as they are.
        if (light->isSwitchedOn()) {
            switchStudioLightsOff();
            refreshStudioLights();
        }
        m_dialog->lightTree->updateLight(light);
    } else if (light == m_newLight) {
        // A light added and not accepted goes again.
        m_set->removeLight(light);
        delete light;
        refreshLightTree();
    }
    // Must be reset on both paths: otherwise the next edit would pick this light again, even after
    // it has been deleted.
    m_newLight = nullptr;
}

void QzanLightManagerController::removeLight()
{
    QzanLight *current = currentLight();
    if (!current)
        return;
    // The set only detaches the light and hands over ownership, so the deletion happens here, and
    // only if the light was really found.
    if (m_set->removeLight(current))
        delete current;
    refreshLightTree();
}

void QzanLightManagerController::switchOn()
{
    QzanLight *current = currentLight();
    if (!current)
        return;
    // The row to update belongs to the light that switchOnOwner() returns, which need not be the
    // current one. The studio lights go off even when it returns null.
    if (QzanLight *owner = current->switchOnOwner())
        m_dialog->lightTree->updateLight(owner);
    switchStudioLightsOff();
    refreshStudioLights();
}

void QzanLightManagerController::switchOff()
{
    QzanLight *current = currentLight();
    if (!current)
        return;
    if (QzanLight *owner = current->switchOffOwner())
        m_dialog->lightTree->updateLight(owner);
}

void QzanLightManagerController::attachToCurrent(QzanLight *light)
{
    // Parent link and list membership have to change together, because the set's removeLight()
    // uses the link to decide which list to search.
    if (QzanLight *current = currentLight()) {
        light->setParentLight(current);
        current->children() << light;
    } else {
        light->setParentLight(nullptr);
        m_set->lights() << light;
    }
}

void QzanLightManagerController::itemCopied(void *pItem)
{
    auto *light = static_cast<QzanLight *>(pItem);
    if (!light)
        return;
    // Fresh ids for the copy and its subtree come first, so that findLight() cannot confuse them
    // with the original. Attaching must precede the refresh, since the target is the tree's
    // current row and the refresh rebuilds the tree.
    m_set->renumberLight(light);
    attachToCurrent(light);
    refreshLightTree();
    m_set->clearNoDropZones();
}

void QzanLightManagerController::itemMoved(void *pItem)
{
    auto *light = static_cast<QzanLight *>(pItem);
    if (!light)
        return;
    // The moved light keeps its id, and the set may still hold the old object under it. The search
    // has to run before attaching, or it could find the arriving light instead. If both are the
    // same object, it is only detached and then attached again.
    if (QzanLight *old = m_set->findLight(light->id())) {
        m_set->removeLight(old);
        if (old != light)
            delete old;
    }
    attachToCurrent(light);
    refreshLightTree();
    m_set->clearNoDropZones();
}

void QzanLightManagerController::switchStudioLightsOff()
{
    for (QzanLightKit *kit : m_set->lightKits())
        kit->setSwitch(false);
}

void QzanLightManagerController::switchTopLevelLightsOff()
{
    // Goes through the top-level list only and does not descend into the children.
    for (QzanLight *light : m_set->lights())
        light->setSwitch(false);
}

void QzanLightManagerController::selectStudioRow(int row)
{
    // Selecting the row also triggers setUIFeedback() through currentRowChanged, which enables the
    // studio buttons again after a rebuild.
    m_dialog->studioLightList->setCurrentRow(row);
}

void QzanLightManagerController::addStudioLight()
{
    m_newKit = new QzanLightKit;
    // Numbered by the current count: with two studio lights in the set the suggestion is "Studio
    // light 3", which the user can change in the editor.
    m_newKit->setName(tr("Studio light %1").arg(m_set->lightKits().size() + 1));
    QzanLightKitEditController editor;
    if (editor.run(m_dialog, m_newKit) == 1) {
        if (m_newKit->isSwitchedOn()) {
            switchTopLevelLightsOff();
            refreshLightTree();
            // The new kit is not in the list yet, so this leaves its own switch on. Appending it
            // before this call would turn it off as well.
            switchStudioLightsOff();
        }
        m_set->lightKits() << m_newKit;
        refreshStudioLights();
    } else {
        delete m_newKit;
    }
    m_newKit = nullptr;
}

void QzanLightManagerController::editStudioLight()
{
    QzanLightKit *kit = currentKit();
    if (!kit)
        return;
    // Noted now because refreshStudioLights() clears the list and with it the current row.
    const int row = m_dialog->studioLightList->currentRow();
    QzanLightKitEditController editor;
    if (editor.run(m_dialog, kit) != 1)
        return;
    if (kit->isSwitchedOn()) {
        switchTopLevelLightsOff();
        refreshLightTree();
        switchStudioLightsOff();
        // Unlike a newly added kit, this one is in the list and has just been switched off with
        // the others, so it has to be switched on again.
        kit->setSwitch(true);
    }
    refreshStudioLights();
    selectStudioRow(row);
}

void QzanLightManagerController::removeStudioLight()
{
    if (!m_dialog)
        return;
    const int row = m_dialog->studioLightList->currentRow();
    if (row < 0 || row >= m_set->lightKits().size())
        return;
    // takeAt() removes the pointer from the set before the kit is deleted, so the refresh does not
    // read a deleted kit.
    delete m_set->lightKits().takeAt(row);
    refreshStudioLights();
}

void QzanLightManagerController::switchStudioOn()
{
    QzanLightKit *kit = currentKit();
    if (!kit)
        return;
    const int row = m_dialog->studioLightList->currentRow();
    switchTopLevelLightsOff();
    refreshLightTree();
    // Switching all kits off and then this one on leaves exactly one studio light on.
    switchStudioLightsOff();
    kit->setSwitch(true);
    refreshStudioLights();
    selectStudioRow(row);
}

void QzanLightManagerController::switchStudioOff()
{
    QzanLightKit *kit = currentKit();
    if (!kit)
        return;
    const int row = m_dialog->studioLightList->currentRow();
    kit->setSwitch(false);
    refreshStudioLights();
    selectStudioRow(row);
}

QzanLightManagerDlg *QzanLightManagerController::dialog() const
{
    return m_dialog;
}
