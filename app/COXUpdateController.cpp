#include "app/COXUpdateController.h"

#include "app/COXUpdateDlg.h"
#include "app/QzanAutoUpdate.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexPaths.h"
#include "foundation/QzanNoResourceDocument.h"
#include "foundation/RegularFile.h"
#include "foundation/ShownText.h"

#include <QDebug>
#include <QFile>
#include <QSslSocket>

namespace {

const char *const kStampName = "orvexpro";

} // namespace

COXUpdateController::COXUpdateController(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
{
    auto *dialog = new COXUpdateDlg(parent, name, modal, flags);
    m_dialog = dialog;
    // The change list is the server's rich text: shown, but nothing it names is loaded.
    dialog->changeListText->setDocument(new QzanNoResourceDocument(dialog->changeListText));
    connect(this, &COXUpdateController::installUpdates, dialog, &QDialog::accept);
    connect(this, &COXUpdateController::installFull, dialog, &QDialog::accept);
    connect(this, &COXUpdateController::discardUpdates, dialog, &QDialog::reject);
    connect(dialog->cancelBtn, &QPushButton::clicked, this, &COXUpdateController::cancelClicked);
    connect(dialog->installUpdateBtn, &QPushButton::clicked, this, &COXUpdateController::installUpdatesClicked);
    connect(dialog->installFullBtn, &QPushButton::clicked, this, &COXUpdateController::installFullClicked);
    connect(dialog->checkForUpdateBtn, &QPushButton::clicked, this, &COXUpdateController::checkForUpdates);
    connect(dialog->downloadUpdateBtn, &QPushButton::clicked, this, &COXUpdateController::downloadUpdates);
    connect(dialog->downloadFullBtn, &QPushButton::clicked, this, &COXUpdateController::downloadFull);
    // Closing the window stops a transfer that is still running.
    connect(dialog, &QDialog::rejected, this, &COXUpdateController::abortRunningTransfer);
}

COXUpdateController::~COXUpdateController()
{
    delete m_dialog;
}

COXUpdateController::Offer COXUpdateController::offerUpdate(QWidget *mainWindow)
{
    COXUpdateController controller(mainWindow, "oxupdatedlg", true);
    controller.checkForUpdates();
    Offer offer;
    offer.failure = controller.checkFailure();
    offer.updateFound = controller.updateAvailable();
    if (!offer.updateFound)
        return offer;
    controller.exec();
    if (controller.installFullSelected() && controller.fullDownloaded())
        controller.client()->fullArchivePath(offer.installerPath);
    else if (controller.installUpdatesSelected() && controller.updateDownloaded())
        controller.client()->updateArchivePath(offer.installerPath);
    return offer;
}

void COXUpdateController::setup()
{
    m_client = std::make_unique<QzanAutoUpdate>();
    m_updateDownloading = false;
    m_fullDownloading = false;
    m_updateAvailable = false;
    m_latestVersion = true;
    m_updateDownloaded = false;
    m_fullDownloaded = false;
    m_installUpdatesSelected = false;
    m_installFullSelected = false;
    m_cancelled = false;
    m_statusMessage.clear();

    QString installRoot;
    QString serverHost;
    QString downloadFolder = QStringLiteral("./") + OrvexFolder::UpdateDownloads;
    if (theOrvexGlobal) {
        installRoot = theOrvexGlobal->installRoot;
        serverHost = theOrvexGlobal->updateDownloadURL;
        theOrvexGlobal->resolveDataPath(downloadFolder);
        m_client->setForceUpdate(theOrvexGlobal->forceUpdateDownload);
    }
    qDebug() << "Install root:" << installRoot;
    // A missing local stamp shows up in the check.
    m_client->initialise(installRoot, downloadFolder, QLatin1String(kStampName),
                         QStringLiteral("https://") + serverHost);

    enableButtons();
    m_dialog->statusText->clear();
}

int COXUpdateController::exec()
{
    return m_dialog->exec();
}

void COXUpdateController::enableButtons()
{
    const bool busy = downloading() || m_checking;
    m_dialog->checkForUpdateBtn->setEnabled(!busy);
    m_dialog->downloadUpdateBtn->setEnabled(m_updateAvailable && !busy);
    m_dialog->downloadFullBtn->setEnabled(m_updateAvailable && !busy);
    m_dialog->installUpdateBtn->setEnabled(m_updateDownloaded);
    m_dialog->installFullBtn->setEnabled(m_fullDownloaded);
}

void COXUpdateController::checkForUpdates()
{
    if (downloading() || m_checking)
        return;
    setup();
    qDebug() << "There is SSL!";
    if (QSslSocket::supportsSsl())
        qDebug() << "Found SSL library";
    else
        qDebug() << QSslSocket::sslLibraryBuildVersionString() << "Could not find SSL library";

    m_updateAvailable = false;
    m_latestVersion = true;
    m_checking = true;
    enableButtons();
    m_dialog->statusText->setText(tr("Looking for updates..."));
    m_dialog->changeListText->clear();

    bool available = false;
    const int result = m_client->checkForUpdates(available);
    QString text;
    m_checkFailure = result != 0 ? m_client->errorMessage() : QString();
    if (result != 0) {
        text = tr("Updates could not be downloaded.\n%1").arg(m_checkFailure);
    } else if (available) {
        m_updateAvailable = true;
        m_latestVersion = false;
        text = tr("Orvex version %1 is available\nfor download.\n").arg(m_client->remoteStamp().versionText(true));
        showChangeList();
    } else {
        text = tr("You have Orvex version %1\n This is the latest version.\n")
                   .arg(m_client->localStamp().versionText(true));
    }
    m_dialog->statusText->setText(shownText(text, TextKind::Written, ShownLength::Message));
    m_statusMessage = text;
    m_checking = false;
    enableButtons();
}

void COXUpdateController::showChangeList()
{
    QString path;
    if (!m_client->changesPage(path)) {
        const QString failure = m_client->changesPageFailure();
        if (!failure.isEmpty())
            m_dialog->changeListText->setPlainText(shownText(
                tr("The list of changes could not be fetched: %1").arg(failure), TextKind::Plain, ShownLength::Line));
        return;
    }
    RegularFile page(path);
    QString reason;
    // The server's rich text, brought to a change list's few elements before Qt reads it, and cut.
    if (openRegularFile(page, QzanAutoUpdate::SmallFileLimit, reason))
        m_dialog->changeListText->setHtml(
            shownText(QString::fromUtf8(page.readAll()), TextKind::Markup, ShownLength::Document));
}

void COXUpdateController::downloadUpdates()
{
    runDownload(false);
}

void COXUpdateController::downloadFull()
{
    runDownload(true);
}

void COXUpdateController::runDownload(bool full)
{
    bool &downloaded = full ? m_fullDownloaded : m_updateDownloaded;
    if (!m_client || downloading() || m_checking)
        return;
    if (!downloaded) {
        bool &running = full ? m_fullDownloading : m_updateDownloading;
        running = true;
        enableButtons();
        connect(m_client.get(), &QzanAutoUpdate::statusChanged, this, &COXUpdateController::statusChanged,
                Qt::UniqueConnection);
        connect(m_client.get(), &QzanAutoUpdate::stateChanged, this, &COXUpdateController::stateChanged,
                Qt::UniqueConnection);
        connect(m_client.get(), &QzanAutoUpdate::progressChanged, this, &COXUpdateController::progressChanged,
                Qt::UniqueConnection);
        const int result = full ? m_client->downloadFull() : m_client->downloadUpdate();
        downloaded = result == 0;
        if (downloaded)
            m_dialog->downloadProgressText->setText(tr("Download complete."));
        else if (full)
            m_dialog->downloadProgressText->setText(shownText(m_client->errorMessage(),
                                                              TextKind::Written, ShownLength::Message));
        else
            m_dialog->downloadProgressText->setText(tr("Unable to Download"));
        running = false;
    }
    enableButtons();
}

void COXUpdateController::progressChanged(qlonglong bytesDone, qlonglong bytesTotal, QString strProgress)
{
    m_dialog->downloadProgressbar->setRange(0, static_cast<int>(bytesTotal));
    m_dialog->downloadProgressbar->setValue(static_cast<int>(bytesDone));
    m_dialog->downloadProgressText->setText(shownText(tr("Download in progress: %1").arg(strProgress),
                                                      TextKind::Written, ShownLength::Line));
}

void COXUpdateController::stateChanged(QString strState)
{
    m_dialog->downloadStateText->setText(shownText(strState, TextKind::Written, ShownLength::Line));
}

void COXUpdateController::statusChanged(QString strStatus)
{
    m_dialog->downloadStatusText->setText(shownText(strStatus, TextKind::Written, ShownLength::Line));
}

void COXUpdateController::abortRunningTransfer()
{
    if (m_client)
        m_client->abortDownload();
}

void COXUpdateController::cancelClicked()
{
    m_cancelled = true;
    abortRunningTransfer();
    emit discardUpdates();
}

void COXUpdateController::installUpdatesClicked()
{
    if (!m_updateDownloaded) {
        emit discardUpdates();
        return;
    }
    m_installUpdatesSelected = true;
    m_installFullSelected = false;
    emit installUpdates();
}

void COXUpdateController::installFullClicked()
{
    if (!m_fullDownloaded) {
        emit discardUpdates();
        return;
    }
    m_installFullSelected = true;
    m_installUpdatesSelected = false;
    emit installFull();
}
