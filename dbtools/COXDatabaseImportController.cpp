/*
 * Runs the import dialog and hands its values back through the caller's four variables.
 * execDialog() keeps pointers to them while the dialog is open, OKClicked() writes through these
 * pointers once the filter has passed its check, and pathsAccepted then closes the dialog. A
 * cancel goes through dialogClosed and writes nothing. The two browse buttons share browseFor(),
 * which changes only the text of the edit field.
 */
#include "dbtools/COXDatabaseImportController.h"

#include "appstate/COrvexGlobal.h"
#include "dbtools/COXDatabaseImportDlg.h"
#include "foundation/QzanPromptService.h"

#include <QRegExp>
#include <QWhatsThis>

namespace {

QString importText(const char *text)
{
    return QCoreApplication::translate("COXDatabaseImportController", text);
}

} // namespace

COXDatabaseImportController::COXDatabaseImportController(QWidget *parent) : QWidget(parent) {}

COXDatabaseImportController::~COXDatabaseImportController()
{
    // After a finished run m_dialog is null, and deleting null does nothing.
    delete m_dialog;
}

bool COXDatabaseImportController::execDialog(QWidget *parent, QString &mergeFromPath, QString &mergeToPath,
                                             QString &filter, bool &onlyNewMaterials)
{
    m_dialog = new COXDatabaseImportDlg(parent, "oxdbimport", true);
    COXDatabaseImportDlg *dialog = m_dialog;
    connect(dialog->buttonOk, &QPushButton::clicked, this, &COXDatabaseImportController::OKClicked);
    connect(dialog->buttonCancel, &QPushButton::clicked, this, &COXDatabaseImportController::cancelClicked);
    connect(this, &COXDatabaseImportController::pathsAccepted, dialog, &QDialog::accept);
    connect(this, &COXDatabaseImportController::dialogClosed, dialog, &QDialog::reject);
    connect(dialog->mergeFromPathBtn, &QPushButton::clicked, this, &COXDatabaseImportController::browseForFromPath);
    connect(dialog->mergeToPathBtn, &QPushButton::clicked, this, &COXDatabaseImportController::browseForToPath);
    connect(dialog->whatsThisBtn, &QToolButton::clicked, this, &COXDatabaseImportController::whatsThis);

    // Set before exec(), because OKClicked() runs inside it. The caller's variables need to live
    // only as long as this call, as resetTargets() drops the pointers before the return.
    m_mergeFromPath = &mergeFromPath;
    m_mergeToPath = &mergeToPath;
    m_filter = &filter;
    m_onlyNewMaterials = &onlyNewMaterials;
    dialog->mergeToPathEdit->setText(mergeToPath);
    dialog->mergeFromPathEdit->setText(mergeFromPath);
    dialog->mergeMfgNameFilterEdit->setText(filter);
    dialog->mergeOnlyImportNewMaterialsCheck->setChecked(onlyNewMaterials);

    const bool accepted = dialog->exec() == QDialog::Accepted;
    // Deleting the dialog clears the QPointer, so dialog() is null again, and removes the
    // connections made above, so a second run starts afresh.
    delete m_dialog;
    resetTargets();
    return accepted;
}

void COXDatabaseImportController::resetTargets()
{
    m_onlyNewMaterials = nullptr;
    m_filter = nullptr;
    m_mergeToPath = nullptr;
    m_mergeFromPath = nullptr;
}

void COXDatabaseImportController::OKClicked()
{
    if (!m_dialog)
        return;
    const QString filter = m_dialog->mergeMfgNameFilterEdit->text();
    // An empty filter skips the check. Text such as "(abc", with its unclosed bracket, is invalid,
    // and the return leaves the dialog open and the caller's variables untouched.
    if (!filter.isEmpty() && !QRegExp(filter, Qt::CaseSensitive, QRegExp::RegExp).isValid()) {
        QzanPromptService::current()->message(
            m_dialog, QzanPromptService::Warning, importText("Database import"),
            importText("The Manufacturer name filter is invalid.\nInvalid text: %1").arg(filter));
        return;
    }
    if (m_mergeFromPath)
        *m_mergeFromPath = m_dialog->mergeFromPathEdit->text();
    if (m_mergeToPath)
        *m_mergeToPath = m_dialog->mergeToPathEdit->text();
    if (m_filter)
        *m_filter = filter;
    if (m_onlyNewMaterials)
        *m_onlyNewMaterials = m_dialog->mergeOnlyImportNewMaterialsCheck->isChecked();
    // Emitted last, since accepting ends exec(), after which the pointers are dropped.
    emit pathsAccepted();
}

void COXDatabaseImportController::cancelClicked()
{
    emit dialogClosed();
}

void COXDatabaseImportController::browseForFromPath()
{
    if (m_dialog)
        browseFor(m_dialog->mergeFromPathEdit, QStringLiteral("./DataImport"),
                  importText("Choose the source folder for the database files."));
}

void COXDatabaseImportController::browseForToPath()
{
    if (m_dialog)
        browseFor(m_dialog->mergeToPathEdit, QStringLiteral("./Data"),
                  importText("Choose the target folder for the database files."));
}

void COXDatabaseImportController::browseFor(QLineEdit *edit, const QString &defaultText, const QString &caption)
{
    QString start = edit->text();
    // Only the default text, such as ./Data, is resolved to the data path; any other path starts
    // the chooser as it stands.
    if (start == defaultText && theOrvexGlobal)
        theOrvexGlobal->resolveDataPath(start);
    const QString folder = QzanPromptService::current()->existingDirectory(m_dialog, caption, start);
    // An empty answer means no folder was chosen, and the field keeps its text.
    if (!folder.isEmpty())
        edit->setText(folder);
}

void COXDatabaseImportController::whatsThis()
{
    QWhatsThis::enterWhatsThisMode();
}
