#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What the automatic motor update needs of the motor-file selector with its online motor database
// client. The selector lives in a library above the application-wide object, which creates it
// through the factory the program installs (COrvexGlobal::setEngineUpdateSelectorFactory).
class EngineUpdateSelector
{
public:
    virtual ~EngineUpdateSelector();

    // Creates (once) and shows the modal download-progress window with this title.
    virtual void showDownloadProgress(const QString &title) = 0;
    // Searches the online motor database for motors changed since "aeu_tcoLastEngineUpdatedDate"
    // (at most 10000, available ones); the results are present when it returns. False when the
    // search failed (no answer, an HTTP error, a timeout).
    virtual bool autoEngineUpdate_StartSearch() = 0;
    // Collects the motor identifiers of the results, skipping uncertified motors (in any letter case)
    // when "aeu_tcoCertifiedEnginesFilterCheck" is set; returns their number.
    virtual int autoEngineUpdate_PrepareSearchResult() = 0;
    // Appends a line to the progress window.
    virtual void logInformation(const QString &text) = 0;
    // Downloads the collected motors and saves them as motor files of the motor folder; the download
    // has ended when it returns. False when the download failed or when no file could be written of
    // those to write.
    virtual bool autoEngineUpdate_StartDownload() = 0;
    // What the last download saved: the names of the files written into the motor folder, and the
    // motors that could not be written, each with its reason.
    virtual QStringList savedFiles() const { return QStringList(); }
    virtual QStringList unsavedMotors() const { return QStringList(); }
    // Why the last search or download with the online motor database failed, in words (a time-out,
    // a reply too large, an HTTP status, ...); empty when it did not fail or no reason is known.
    virtual QString exchangeFailure() const { return QString(); }
    // The error the online motor database's reply to the last search named (what the search statistics
    // show); empty when it named none.
    virtual QString searchError() const { return QString(); }
    // Re-reads the motor file lists after the motor folder changed.
    virtual void refreshFileLists() = 0;
    virtual void hideDownloadProgress() = 0;
};

using EngineUpdateSelectorFactory = std::function<std::unique_ptr<EngineUpdateSelector>()>;
