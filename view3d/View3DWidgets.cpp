/*
 * Creates the 3-D widgets and swaps them in for placeholders, unless the environment variable
 * turns them off.
 */
#include "view3d/View3DWidgets.h"

#include "view3d/View3DWidget.h"

#include <QLayout>
#include <QSplitter>
#include <QSurfaceFormat>

namespace View3DWidgets {

const char *const DisableVariable = "ORVEX_NO_3D_VIEW";

bool isEnabled()
{
    // Unset, empty and "0" all leave the views on; any other text, even "false", turns them off.
    const QByteArray value = qgetenv(DisableVariable);
    return value.isEmpty() || value == "0";
}

void setDefaultFormat()
{
    QSurfaceFormat format = QVTKOpenGLNativeWidget::defaultFormat();
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setVersion(3, 3);
    // The sample count is a request; the platform may grant fewer.
    format.setSamples(64);
    QSurfaceFormat::setDefaultFormat(format);
}

QWidget *create()
{
    return new View3DWidget;
}

QWidget *replace(QWidget *placeholder)
{
    if (!isEnabled() || !placeholder)
        return placeholder;
    QWidget *view = create();
    view->setObjectName(placeholder->objectName());
    view->setMinimumSize(placeholder->minimumSize());
    view->setSizePolicy(placeholder->sizePolicy());
    view->setStatusTip(placeholder->statusTip());
    QWidget *parent = placeholder->parentWidget();
    // Read before the swap, which can change the visibility. The layout hands back its old item,
    // which the caller must delete; the placeholder itself is deleted last.
    const bool hidden = placeholder->isHidden();
    if (auto *splitter = qobject_cast<QSplitter *>(parent))
        splitter->replaceWidget(splitter->indexOf(placeholder), view);
    else if (parent && parent->layout())
        delete parent->layout()->replaceWidget(placeholder, view);
    else
        view->setParent(parent);
    // A splitter hides the widget it puts in when the one it replaces was not yet shown.
    view->setHidden(hidden);
    delete placeholder;
    return view;
}

} // namespace View3DWidgets
