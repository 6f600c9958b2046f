/*
 * Builds the About text from the version record and the two folders, and runs the modal dialog
 * that shows it. The text is made by a static method that needs no dialog, so it can be had on its
 * own.
 */
#include "mainwindow/CAboutOrvexController.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/CVersionInfo.h"
#include "foundation/ShownText.h"
#include "mainwindow/CAboutOrvexDlg.h"

#include <QCoreApplication>

#include <memory>

namespace {

// The context name is the key under which the translations are stored; with another name the texts
// would stay untranslated.
QString translated(const char *text)
{
    return QCoreApplication::translate("CAboutOrvexController", text);
}

} // namespace

CAboutOrvexController::CAboutOrvexController()
    : QWidget(nullptr)
{
}

CAboutOrvexController::~CAboutOrvexController() = default;

QString CAboutOrvexController::aboutText(const CVersionInfo &version, const QString &installRoot,
                                         const QString &userDataFolder)
{
    // Each value is escaped before it joins the markup, so a "<" or "&" in a folder name is shown
    // as it is.
    QString text = QStringLiteral("<p><b>%1</b><br>").arg(version.fullName.toHtmlEscaped());
    text += translated("Version %1").arg(version.versionText.toHtmlEscaped()) + QStringLiteral("<br>");
    text += translated("Copyright &copy; %1 %2").arg(version.year.toHtmlEscaped(), version.companyName.toHtmlEscaped());
    if (!version.buildText.isEmpty())
        text += QStringLiteral("<br>") + version.buildText.toHtmlEscaped();
    text += QStringLiteral("</p><p>");
    text += translated("Program folder: %1").arg(installRoot.toHtmlEscaped()) + QStringLiteral("<br>");
    text += translated("Data folder: %1").arg(userDataFolder.toHtmlEscaped()) + QStringLiteral("</p>");
    return text;
}

int CAboutOrvexController::exec(QWidget *parent)
{
    auto dialog = std::make_unique<CAboutOrvexDlg>(parent);
    connect(dialog->okButton, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    const CVersionInfo version;
    const QString text = aboutText(version, theOrvexGlobal ? theOrvexGlobal->installRoot : QString(),
                                   theOrvexGlobal ? theOrvexGlobal->userDataFolder : QString());
    dialog->aboutInfo->setHtml(shownText(text, TextKind::Document, ShownLength::Document));
    m_dialog = dialog.get();
    const int result = dialog->exec();
    // Cleared before the dialog is deleted on return, so that dialog() does not hand out a
    // dangling pointer.
    m_dialog = nullptr;
    return result;
}
