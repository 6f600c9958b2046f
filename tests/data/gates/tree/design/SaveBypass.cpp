// A writer that shows the save dialog itself and adds its suffix unasked.
QString chooseGroupFile(QObject *parent)
{
    return QzanPromptService::current()->saveFileName(parent, "Save", "", "Group (*.oxa)") + ".oxa";
}
