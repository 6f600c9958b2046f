// CEngineDatabaseSelectorController: the online search and download, and the automatic update.

#include "dbtools/CEngineDatabaseSelectorController.h"

#include "foundation/widgets/UIDataMapBase.h"

#include "appstate/COrvexGlobal.h"
#include "dbtools/CDownloadProgressController.h"
#include "dbtools/TCODownloadResponse.h"
#include "dbtools/TCOMotorID.h"
#include "dbtools/TCOSearchResponse.h"
#include "dbtools/TCOSearchResult.h"
#include "foundation/QzanPromptService.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QDebug>
#include <QUrl>

namespace {

// The certifying organisation given for motors without certification, compared without regard to
// case.
const QString kUncertified = QStringLiteral("Uncertified");

// A name of the service as a row of the search results shows it.
QString resultName(const QString &name)
{
    return isolatedName(shownText(name, TextKind::Plain, ShownLength::Line));
}

} // namespace

// --- Progress

void CEngineDatabaseSelectorController::showDownloadProgress()
{
    // The progress controller is made once and kept, so abortRequested is connected a single time
    // however many exchanges follow.
    if (!m_progress) {
        m_progress = std::make_unique<CDownloadProgressController>();
        connect(m_progress.get(), &CDownloadProgressController::abortRequested, this,
                &CEngineDatabaseSelectorController::abortDownload);
    }
    // Showing comes first because it creates the window if needed; clearing then removes the lines
    // of an earlier exchange. In the automatic update m_dialog is null and the window has no
    // parent.
    m_progress->showDialog(m_dialog);
    m_progress->clearProgressDisplay();
}

void CEngineDatabaseSelectorController::showDownloadProgress(const QString &title)
{
    showDownloadProgress();
    // dialog() is null before the first showDialog, so the title can only be set after the call
    // above.
    m_progress->dialog()->setWindowTitle(title);
}

void CEngineDatabaseSelectorController::hideDownloadProgress()
{
    if (m_progress)
        m_progress->hideDialog();
}

QString CEngineDatabaseSelectorController::searchError() const
{
    const TCOSearchResponse *response = m_client.searchResponse();
    // An empty text means either that the service reported no error or that there is no response
    // at all.
    return response ? response->error() : QString();
}

void CEngineDatabaseSelectorController::logInformation(const QString &text)
{
    // Messages are dropped while no progress window has been made.
    if (m_progress)
        m_progress->appendProgress(text);
}

void CEngineDatabaseSelectorController::logError(const QString &text)
{
    if (m_progress)
        m_progress->appendProgress(text);
}

void CEngineDatabaseSelectorController::setExchangeRunning(bool running)
{
    m_exchangeRunning = running;
    // The flag is set even without a dialog; the widgets exist only with one.
    if (!m_dialog)
        return;
    for (QWidget *widget : {static_cast<QWidget *>(m_dialog->tcoStartSearchButton),
                            static_cast<QWidget *>(m_dialog->buttonOk), static_cast<QWidget *>(m_dialog->buttonCancel)})
        widget->setEnabled(!running);
    // The download button also depends on the selected rows, so it is left to setUIFeedback
    // instead of being switched in the loop.
    setUIFeedback();
}

bool CEngineDatabaseSelectorController::mayClose(int result)
{
    if (!m_client.isExchangeRunning())
        return true;
    // Closing now would delete the dialog under a running call. The result is kept, the exchange
    // is asked to stop, and closeAfterExchange closes the dialog once startSearch or downloadIds
    // gets control back. A second attempt replaces the kept result.
    m_pendingCloseResult = result;
    abortDownload();
    return false;
}

void CEngineDatabaseSelectorController::closeAfterExchange()
{
    if (m_pendingCloseResult < 0 || !m_dialog)
        return;
    const int result = m_pendingCloseResult;
    // Cleared before done(), so that one held-back request closes the dialog once and cannot carry
    // over to a later exchange.
    m_pendingCloseResult = -1;
    m_dialog->done(result);
}

QWidget *CEngineDatabaseSelectorController::dialogParent() const
{
    // Null in the automatic update, whose messages then have no parent window.
    return m_dialog;
}

void CEngineDatabaseSelectorController::warn(const QString &title, const QString &text)
{
    QzanPromptService::current()->message(dialogParent(), QzanPromptService::Warning, title, text);
}

void CEngineDatabaseSelectorController::warnOfRefusedDownload(const QString &reason)
{
    warn(tr("Engine data download"),
         tr("The online motor database sent no engine data. Its reason:\n%1").arg(reason));
}

// --- Search and download

bool CEngineDatabaseSelectorController::takeSearchCriteria()
{
    // The fields are read into the request before refusesTypedTexts looks at the binders for texts
    // that are not numbers.
    uiToSearchRequest();
    return !refusesTypedTexts(dialogParent(), tr("Engine data search"), m_binders);
}

void CEngineDatabaseSelectorController::startSearch()
{
    // The running test comes first, so a second click during an exchange neither changes the
    // request nor brings up a warning.
    if (m_client.isExchangeRunning() || !takeSearchCriteria())
        return;
    showDownloadProgress(tr("Engine data search"));
    // search() is expected to return when the exchange is over. The widgets are therefore disabled
    // just before it and enabled just after it, and a close asked for in the meantime is carried
    // out last.
    setExchangeRunning(true);
    m_client.search(m_searchRequest);
    setExchangeRunning(false);
    closeAfterExchange();
}

void CEngineDatabaseSelectorController::startDownload()
{
    if (m_client.isExchangeRunning())
        return;
    QVector<QString> ids;
    if (m_automaticUpdate) {
        // The automatic update has no result rows; its ids were gathered by
        // autoEngineUpdate_PrepareSearchResult.
        ids = m_motorIds;
    } else {
        if (!takeSearchCriteria())
            return;
        showDownloadProgress(tr("Engine data download"));
        if (m_dialog) {
            // The status tip of a row carries the motor id that LoadSearchResponseList put there.
            // The visible text is not parsed.
            for (const QListWidgetItem *item : m_dialog->searchResultsList->selectedItems())
                ids.append(item->statusTip());
        }
    }
    downloadIds(ids);
}

void CEngineDatabaseSelectorController::downloadIds(const QVector<QString> &ids)
{
    // With no ids nothing is sent and no response flag is set, so autoEngineUpdate_StartDownload
    // reports false.
    if (ids.isEmpty())
        return;
    // The request is a member that is used again, so the ids of the previous download are removed
    // first.
    m_downloadRequest.setMotorIds({});
    if (ids.size() == 1) {
        // A single motor is asked for through the request's own id, several through its list: "12"
        // alone sets id 12, while "12" and "40" add two entries.
        m_downloadRequest.setMotorId(ids.first().toInt());
    } else {
        for (const QString &id : ids) {
            auto *motorId = new TCOMotorID;
            motorId->setId(id.toInt());
            m_downloadRequest.motorIds().append(motorId);
        }
    }
    // The same sequence as in startSearch: disable, exchange, enable, then a held-back close.
    setExchangeRunning(true);
    m_client.download(m_downloadRequest);
    setExchangeRunning(false);
    closeAfterExchange();
}

void CEngineDatabaseSelectorController::abortDownload()
{
    if (m_progress)
        m_progress->appendProgress(tr("Attempting to abort the download..."));
    qDebug() << "Calling m_TCOInterface.abort()";
    // Only asks the client to stop. The tidying up happens in startSearch or downloadIds when
    // their call to the client returns.
    m_client.abort();
}

void CEngineDatabaseSelectorController::clearSearchCriteria()
{
    m_searchRequest.reset();
    searchRequestToUi();
}

void CEngineDatabaseSelectorController::TCOsearchResponseReady()
{
    if (m_progress)
        m_progress->appendProgress(tr("Search response ready"));
    // Only noted here; the response is dealt with at the end of the exchange, by TCOdownloadEnded
    // or by the automatic update.
    m_searchResponseArrived = true;
}

void CEngineDatabaseSelectorController::TCOdownloadResponseReady()
{
    if (m_progress)
        m_progress->appendProgress(tr("Download response ready"));
    m_downloadResponseArrived = true;
}

void CEngineDatabaseSelectorController::TCOdownloadEnded()
{
    if (m_progress) {
        m_progress->appendProgress(tr("Download complete"));
        if (!m_automaticUpdate)
            m_progress->hideDialog();
    }
    // Searches and downloads both end in this slot, and the flags tell which response arrived. If
    // neither is set, as when an exchange brought no response, nothing more is done.
    if (m_searchResponseArrived) {
        // Cleared before the response is handled, so another end signal arriving while a prompt is
        // open does not handle the same response again.
        m_searchResponseArrived = false;
        LoadSearchResponseList();
        DisplaySearchStatistics();
    }
    if (m_downloadResponseArrived) {
        m_downloadResponseArrived = false;
        if (const TCODownloadResponse *response = m_client.downloadResponse()) {
            // A response can arrive and still carry an error. Then there is nothing to save and
            // the reason is shown instead.
            if (response->error().isEmpty())
                SaveAllDownloadedEngineData();
            else
                warnOfRefusedDownload(response->error());
        }
    }
}

void CEngineDatabaseSelectorController::LoadSearchResponseList()
{
    if (!m_dialog)
        return;
    QListWidget *list = m_dialog->searchResultsList;
    // Emptied before the response is tested, so old rows do not remain when there is none.
    list->clear();
    const TCOSearchResponse *response = m_client.searchResponse();
    if (!response)
        return;
    for (const TCOSearchResult *result : response->results()) {
        // Each name is isolated: a direction override in it cannot turn the rest of the row around.
        const QString text =
            QStringLiteral("%1 %2 ").arg(resultName(result->manufacturer()), resultName(result->designation()))
            + tr(" - Diameter %1 mm").arg(result->diameter(LengthUnit::Millimeter));
        auto *item = new QListWidgetItem(text, list);
        // startDownload reads the id back from here, so the status tip must hold the plain number.
        item->setStatusTip(QString::number(result->motorId()));
    }
    setUIFeedback();
}

void CEngineDatabaseSelectorController::DisplaySearchStatistics()
{
    const TCOSearchResponse *response = m_client.searchResponse();
    // The client's last response is used, so the statistics button can show it again later;
    // without a response it does nothing.
    if (!response)
        return;
    QString html;
    response->htmlSummary(html);
    QzanPromptService::current()->document(dialogParent(), QzanPromptService::Information,
                                           QUrl(m_client.server()).host() + tr(" - Search statistics"), html);
}

void CEngineDatabaseSelectorController::setUIFeedback()
{
    if (!m_dialog)
        return;
    // Needs an idle exchange and at least one selected row. It is evaluated again when the
    // selection changes, when an exchange starts or ends and after the results are loaded.
    m_dialog->tcoDownloadEnginesButton->setEnabled(!m_exchangeRunning
                                                   && !m_dialog->searchResultsList->selectedItems().isEmpty());
}

// --- The automatic motor update

bool CEngineDatabaseSelectorController::autoEngineUpdate_StartSearch()
{
    logInformation(tr("Started auto updating engine data..."));
    logInformation(tr("You can continue your work while engine database is being updated."));
    logInformation(tr("Clearing previous search filters..."));
    // Criteria left from an earlier search would narrow the update, so the request starts out
    // empty.
    m_searchRequest.reset();
    logInformation(tr("Setting new search filters..."));
    QString since;
    if (theOrvexGlobal) {
        // The request separates the parts of a date with dashes, as kDateFormat does in the
        // dialog. The stored text itself is changed, not a copy.
        theOrvexGlobal->aeu_tcoLastEngineUpdatedDate.replace(QLatin1Char('.'), QLatin1Char('-'));
        since = theOrvexGlobal->aeu_tcoLastEngineUpdatedDate;
    }
    m_searchRequest.setInfoUpdatedSince(since);
    m_searchRequest.setDiameter(0, LengthUnit::Millimeter);
    m_searchRequest.setMaxResults(QStringLiteral("10000"));
    m_searchRequest.setAvailability(QStringLiteral("available"));
    logInformation(tr("Sending the serach request..."));
    // Cleared before the search and read right after it, so the answer tells whether this very
    // search brought a response. It is then cleared again for the next exchange.
    m_searchResponseArrived = false;
    m_client.search(m_searchRequest);
    const bool found = m_searchResponseArrived;
    m_searchResponseArrived = false;
    return found;
}

int CEngineDatabaseSelectorController::autoEngineUpdate_PrepareSearchResult()
{
    const TCOSearchResponse *response = m_client.searchResponse();
    if (!response)
        return 0;
    logInformation(tr("Received search responce."));
    logInformation(tr("Preparing search result..."));
    // The ids of an earlier run are dropped, because startDownload and
    // autoEngineUpdate_StartDownload take the whole list.
    m_motorIds.clear();
    const bool certifiedOnly = theOrvexGlobal && theOrvexGlobal->aeu_tcoCertifiedEnginesFilterCheck;
    for (const TCOSearchResult *result : response->results()) {
        // With the filter on, only results marked as uncertified are left out; an empty
        // organisation passes. Of three results with one marked "uncertified", two ids remain and
        // 2 is returned. With the filter off all three are kept.
        if (!certifiedOnly || result->certOrg().compare(kUncertified, Qt::CaseInsensitive) != 0)
            m_motorIds.append(QStringLiteral("%1").arg(result->motorId()));
    }
    logInformation(tr("Search result is prepared."));
    logInformation(QStringLiteral("Found '%1' engines.").arg(m_motorIds.size()));
    return m_motorIds.size();
}

bool CEngineDatabaseSelectorController::autoEngineUpdate_StartDownload()
{
    logInformation(QStringLiteral("Preaparing download request..."));
    logInformation(QStringLiteral("Sending download request..."));
    logInformation(QStringLiteral("Downloading and processing data..."));
    logInformation(QStringLiteral("Please wait while the process is completed"));
    // Cleared so that a response from before cannot be taken for this one. The flag stays false
    // when the list is empty or the exchange brought no response, and the method then returns
    // false.
    m_downloadResponseArrived = false;
    downloadIds(m_motorIds);
    if (!m_downloadResponseArrived)
        return false;
    m_downloadResponseArrived = false;
    const TCODownloadResponse *response = m_client.downloadResponse();
    // A refusal by the service counts as a failure, and nothing is written to the motor folder.
    if (!response->error().isEmpty()) {
        warnOfRefusedDownload(response->error());
        return false;
    }
    // A motor that cannot be written is named in the summary; only a download of which nothing could be
    // written fails.
    return SaveAllDownloadedEngineData() || !m_savedFiles.isEmpty();
}
