#include "editors/EditorImages.h"

#include "appwidgets/OrvexImages.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerEditorImages()
{
    Q_INIT_RESOURCE(editorimages);
}

void initEditorImages()
{
    static const bool registered = (initOrvexImages(), registerEditorImages(), true);
    Q_UNUSED(registered);
}
