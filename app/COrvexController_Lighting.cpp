// COrvexController: the lighting of the 3-D view and its file.

#include "app/COrvexController.h"
#include "app/COrvexController_Shared.h"

#include "appstate/COrvexGlobal.h"
#include "mainwindow/OrvexMainWindow.h"
#include "view3d/QzanLight.h"
#include "view3d/QzanLightManagerController.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_File.h"
#include "view3d/RktRender3D.h"

#include <QDebug>
#include <QFileInfo>

// Lets the user edit the lights of the 3-D view and keeps them in a file. Editing works directly
// on the view's own light set: the lights are taken out of the view, changed in the manager, then
// either written to the file or put back from a copy, and added again. Reading and writing get the
// file's path from the same method, so both use the same file.
void COrvexController::editLighting()
{
    if (refusedWhileEditing(m_designController.get(), m_mainWindow.get(), QzanPromptService::Information,
                            "You cannot edit the global lighting settings while a component is being edited.\nPlease "
                            "close the component editor and then try again."))
        return;
    if (!m_view3D || !m_view3D->lightSet())
        return;
    QzanLightSet *set = m_view3D->lightSet();
    // Pairs with addLights below, which is reached after acceptance and after cancelling alike; a
    // return put in between would leave the view without its lights.
    m_view3D->removeLights(false);
    // Cancel puts back the lights as they were when the manager opened.
    const std::unique_ptr<QzanLightSet> before(set->clone());
    QzanLightManagerController manager;
    if (manager.run(m_mainWindow.get(), set) == 1) {
        writeLightSet(*set);
    } else {
        // Here the copy goes the other way, from the saved set into the existing one, so the set
        // pointer that came from the view stays in use.
        before->clone(set);
        for (QzanLight *light : set->lights())
            light->setParentLight(nullptr);
    }
    m_view3D->addLights();
    m_view3D->reRender();
}

QString COrvexController::lightSetFilePath()
{
    if (!theOrvexGlobal)
        return QString();
    QString name = theOrvexGlobal->databaseName(QStringLiteral("LightDatabase"));
    // An empty configured name falls back to this file name; a configured one is used as it is.
    if (name.isEmpty())
        name = QStringLiteral("GLIGHTS.DBS");
    return theOrvexGlobal->dataFilePath(name);
}

// A missing set, path or file is passed over silently, while a file that exists but fails to read
// leaves a warning in the log.
void COrvexController::readLightSet(QzanLightSet *set)
{
    const QString path = lightSetFilePath();
    if (!set || path.isEmpty() || !QFileInfo::exists(path))
        return;
    QzanLightSet_File file;
    // Zero means success, and only then is the set prepared for use.
    if (file.readFile(path, set) == 0)
        set->prepare();
    else
        qWarning().noquote() << QStringLiteral("The lights of %1 were not read; the view keeps its lighting. %2")
                                    .arg(path, file.errorText());
}

void COrvexController::writeLightSet(const QzanLightSet &set)
{
    const QString path = lightSetFilePath();
    QzanLightSet_File file;
    // An empty path skips writeFile through the short circuit and ends in the same message as a
    // failed write.
    if (!path.isEmpty() && file.writeFile(path, &set) == 0)
        return;
    QzanPromptService::current()->message(
        m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
        translated("The lighting could not be saved to the file:\n%1\n%2").arg(path, file.errorText()));
}
