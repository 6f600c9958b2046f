// Save dialogs shown around chooseSaveFileName: each must be named, with the function that shows it.
#include <QFileDialog>

void savedContent(const QByteArray &bytes)
{
    QFileDialog::saveFileContent(bytes, QStringLiteral("report.csv"));
}

QString anyFileName(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.exec();
    return dialog.selectedFiles().value(0) + QStringLiteral(".csv");
}

QString askedName(QWidget *parent)
{
    return QFileDialog::getSaveFileName(parent);
}
