#pragma once

#include "appstate/EngineUpdateSelector.h"
#include "dbtools/CEngineDatabaseSelectorDlg.h"
#include "dbtools/TCODownloadRequest.h"
#include "dbtools/TCOInterface.h"
#include "dbtools/TCOSearchRequest.h"
#include "foundation/widgets/UIDataMapBase.h"
#include "motors/CEngineFileList.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class CDownloadProgressController;

// The motor data selector: the folder of the motor files and which of them are loaded, the search
// of the online motor database and the download of motor files into the folder. In the automatic
// motor update it runs without its dialog: a search of what changed since the last update, then the
// download, saved without any question.
class CEngineDatabaseSelectorController : public QWidget, public EngineUpdateSelector
{
    Q_OBJECT
public:
    // Imports motor files with the parent; the number of files it copied.
    using ImportFunction = std::function<int(QWidget *parent)>;

    // automaticUpdate: the controller of the automatic motor update, which never opens its dialog.
    explicit CEngineDatabaseSelectorController(bool automaticUpdate = false);
    ~CEngineDatabaseSelectorController() override;

    // The import of the "Import files..." button; the program installs it.
    static void setImportFunction(ImportFunction function);

    // Runs the dialog; 1 when closed with OK (the motor folder and selection are then stored).
    virtual int execDialog(QWidget *parent);
    virtual void uiToSearchRequest();
    // The search criteria the fields hold; false, naming the fields, while one holds a text that is
    // not a number: nothing is searched.
    bool takeSearchCriteria();
    virtual void searchRequestToUi();

    // EngineUpdateSelector
    void showDownloadProgress(const QString &title) override;
    bool autoEngineUpdate_StartSearch() override;
    int autoEngineUpdate_PrepareSearchResult() override;
    bool autoEngineUpdate_StartDownload() override;
    void hideDownloadProgress() override;

    // Shows and clears the progress window, modal while the exchange runs.
    void showDownloadProgress();
    // Writes the motor files of the last download into the motor folder, one file per motor under a
    // name no other motor of the download or entry of the folder holds, then rescans it; false when a
    // file could not be written (savedFiles and unsavedMotors tell which).
    bool SaveAllDownloadedEngineData();
    QStringList savedFiles() const override { return m_savedFiles; }
    QStringList unsavedMotors() const override { return m_unsavedMotors; }
    QString exchangeFailure() const override { return m_client.failureText(); }
    QString searchError() const override;

    CEngineDatabaseSelectorDlg *dialog() const { return m_dialog; }
    CDownloadProgressController *progressController() const { return m_progress.get(); }
    TCOInterface &client() { return m_client; }
    TCOSearchRequest &searchRequest() { return m_searchRequest; }
    QString folder() const { return m_folder; }
    const QVector<QString> &motorIds() const { return m_motorIds; }
    bool isAutomaticUpdate() const { return m_automaticUpdate; }

signals:
    void saveChanges();
    void discardChanges();

public slots:
    void refreshFileLists() override;
    virtual void browseClicked();
    virtual void addSelected();
    virtual void addAll();
    virtual void removeSelected();
    virtual void removeAll();
    virtual void okClicked();
    virtual void cancelClicked();
    virtual void importFiles();
    virtual void clearSearchCriteria();
    virtual void startSearch();
    virtual void startDownload();
    virtual void abortDownload();

    void DisplaySearchStatistics();
    void setUIFeedback();
    void logInformation(const QString &text) override;
    void logError(const QString &text);
    void TCOsearchResponseReady();
    void TCOdownloadResponseReady();
    void TCOdownloadEnded();
    void LoadSearchResponseList();

private:
    struct SaveState;

    // Writes the files of one format for the motors not saved yet, marking them saved.
    void SaveMatchingEngineData(SaveState &state, const QString &format);
    void connectDialog();
    // Without an address of the online motor database the search tab says so and cannot search.
    void showServiceAddress();
    void createBinders();
    void rescanFolder();
    // The widgets that start or end something are disabled while an exchange runs.
    void setExchangeRunning(bool running);
    // The dialog may close unless an exchange runs; then the exchange is aborted and the dialog closes
    // with the result once it has ended.
    bool mayClose(int result);
    void closeAfterExchange();
    void downloadIds(const QVector<QString> &ids);
    // Where a motor's file goes: asked for in the dialog, fixed in the automatic update; empty: none.
    QString targetPath(const QString &fileName, const QString &format, const QString &extension);
    // Writes the motor's file; a failure is warned about in the dialog and kept for the summary.
    bool writeMotorFile(const QString &path, const QByteArray &data, const QString &motor);
    void warn(const QString &title, const QString &text);
    // The reason the service gave for sending no engine data, after a first line of our own.
    void warnOfRefusedDownload(const QString &reason);
    QWidget *dialogParent() const;
    // EngineFilePath, or the database folder when it is empty.
    static QString motorFolder();

    QPointer<CEngineDatabaseSelectorDlg> m_dialog;
    CEngineFileList m_engineFileList;
    QString m_folder;
    QString m_selectionText;
    UIDataMapList m_binders; // owned
    TCOSearchRequest m_searchRequest;
    TCODownloadRequest m_downloadRequest;
    TCOInterface m_client;
    bool m_infoUpdatedSinceOn = false;
    QDate m_infoDate;
    bool m_dataUpdatedSinceOn = false;
    QDate m_dataDate;
    std::unique_ptr<CDownloadProgressController> m_progress;
    bool m_hasDataFiles = false;
    int m_maxResults = 0; // the request's maximum count of results, as its field shows it
    bool m_searchResponseArrived = false;
    bool m_downloadResponseArrived = false;
    QVector<QString> m_motorIds;
    QStringList m_savedFiles;
    QStringList m_unsavedMotors; // "<manufacturer> <designation> (motor <id>): <reason>"
    bool m_automaticUpdate = false;
    bool m_exchangeRunning = false;
    int m_pendingCloseResult = -1; // the result the dialog closes with after the exchange; -1: none
};
