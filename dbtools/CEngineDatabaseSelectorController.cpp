// CEngineDatabaseSelectorController: the dialog, its motor files page and the search criteria.

#include "dbtools/CEngineDatabaseSelectorController.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/ServiceAddress.h"
#include "dbtools/CDownloadProgressController.h"
#include "foundation/QzanPromptService.h"
#include "foundation/ShownText.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIComboBoxValue.h"
#include "foundation/widgets/UIEditValue.h"

namespace {

// Used both to write the request's dates and to read them back, so the two directions must keep
// the same format.
const char *const kDateFormat = "yyyy-MM-dd";

// One function shared by the controllers of the program. As a local static it is constructed on
// first use, so it can be installed at any point of start-up; until then it is empty.
CEngineDatabaseSelectorController::ImportFunction &importFunction()
{
    static CEngineDatabaseSelectorController::ImportFunction function;
    return function;
}

// The motor types of the type criterion: text and the value sent.
struct MotorType
{
    const char *text;
    const char *value;
};
// The order here is the order in the combo box. The texts are only marked for translation;
// createBinders translates them when it fills the box.
const MotorType kMotorTypes[] = {
    {QT_TRANSLATE_NOOP("CEngineDatabaseSelectorController", "Any"), ""},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSelectorController", "Single use"), "SU"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSelectorController", "Reloadable"), "reload"},
    {QT_TRANSLATE_NOOP("CEngineDatabaseSelectorController", "Hybrid"), "hybrid"},
};

// The texts are copies, so they stay valid when refreshFileLists clears the lists and deletes the
// items.
QStringList itemTexts(const QList<QListWidgetItem *> &items)
{
    QStringList texts;
    for (const QListWidgetItem *item : items)
        texts.append(item->text());
    return texts;
}

} // namespace

CEngineDatabaseSelectorController::CEngineDatabaseSelectorController(bool automaticUpdate)
    : m_automaticUpdate(automaticUpdate)
{
    m_engineFileList.init();
    // The two response slots merely set flags. With the dialog, TCOdownloadEnded acts on them when
    // the exchange ends; the automatic update reads them itself as soon as its search or download
    // call returns.
    connect(&m_client, &TCOInterface::logInformation, this, &CEngineDatabaseSelectorController::logInformation);
    connect(&m_client, &TCOInterface::logError, this, &CEngineDatabaseSelectorController::logError);
    connect(&m_client, &TCOInterface::searchResponseReady, this,
            &CEngineDatabaseSelectorController::TCOsearchResponseReady);
    connect(&m_client, &TCOInterface::downloadResponseReady, this,
            &CEngineDatabaseSelectorController::TCOdownloadResponseReady);
    // The automatic update handles the end of its exchanges itself.
    if (!automaticUpdate)
        connect(&m_client, &TCOInterface::downloadEnded, this, &CEngineDatabaseSelectorController::TCOdownloadEnded);
}

CEngineDatabaseSelectorController::~CEngineDatabaseSelectorController()
{
    // The binders are held by plain pointers and are freed here. The dialog pointer is null if
    // execDialog or the dialog's parent has already deleted it, and deleting null does nothing.
    qDeleteAll(m_binders);
    delete m_dialog;
}

void CEngineDatabaseSelectorController::setImportFunction(ImportFunction function)
{
    importFunction() = std::move(function);
}

// Empty only if there is no global object or if its data path is empty too.
QString CEngineDatabaseSelectorController::motorFolder()
{
    if (!theOrvexGlobal)
        return QString();
    if (!theOrvexGlobal->engineFilePath.isEmpty())
        return theOrvexGlobal->engineFilePath;
    return theOrvexGlobal->dataFilePath(QString());
}

// --- The dialog

int CEngineDatabaseSelectorController::execDialog(QWidget *parent)
{
    m_dialog = new CEngineDatabaseSelectorDlg(parent, "CEDBSEL", true);
    // Connected before the fields are filled, so selection changes reach setUIFeedback from the
    // start.
    connectDialog();
    m_folder = motorFolder();
    m_dialog->engineFilePathEdit->setText(m_folder);
    // Folder and selection are working copies. The global values are written in okClicked alone,
    // which is why Cancel has nothing to restore.
    m_selectionText = theOrvexGlobal ? theOrvexGlobal->engineFileList : QString();
    m_engineFileList.scanFolder(m_folder, m_selectionText, false);
    refreshFileLists();
    // The binders must exist before searchRequestToUi, which pushes the criteria into the fields
    // through them.
    createBinders();
    m_client.setCopyFolder(m_folder);
    searchRequestToUi();
    showServiceAddress();
    setUIFeedback();
    // Lets mayClose hold back a close while an exchange runs; the result is kept and used
    // afterwards.
    m_dialog->setCloseCheck([this](int result) { return mayClose(result); });

    const int result = m_dialog->exec();
    // Deleting the dialog also nulls the QPointer, and the "if (!m_dialog)" tests in the other
    // methods depend on that.
    delete m_dialog;
    return result;
}

void CEngineDatabaseSelectorController::showServiceAddress()
{
    const bool set = ServiceAddress::isSet(m_client.server());
    m_dialog->tcoServiceAddressLabel->setVisible(!set);
    const QString unset = set ? QString() : ServiceAddress::onlineMotorDatabaseUnsetText();
    m_dialog->tcoServiceAddressLabel->setText(shownText(unset, TextKind::Written, ShownLength::Line));
    // Without an address the label explains why the search button is disabled; with one the label
    // is hidden and its text emptied.
    m_dialog->tcoStartSearchButton->setEnabled(set);
}

void CEngineDatabaseSelectorController::connectDialog()
{
    CEngineDatabaseSelectorDlg *dialog = m_dialog;
    using Self = CEngineDatabaseSelectorController;
    connect(dialog->buttonOk, &QPushButton::clicked, this, &Self::okClicked);
    connect(dialog->buttonCancel, &QPushButton::clicked, this, &Self::cancelClicked);
    connect(dialog->addSelectedBtn, &QToolButton::clicked, this, &Self::addSelected);
    connect(dialog->addAllBtn, &QToolButton::clicked, this, &Self::addAll);
    connect(dialog->removeSelectedBtn, &QToolButton::clicked, this, &Self::removeSelected);
    connect(dialog->removeAllBtn, &QToolButton::clicked, this, &Self::removeAll);
    // OK and Cancel reach the dialog in two steps: the slot does its work and emits a signal, and
    // the signal accepts or rejects.
    connect(this, &Self::saveChanges, dialog, &QDialog::accept);
    connect(this, &Self::discardChanges, dialog, &QDialog::reject);
    connect(dialog->engineFilePathBrowseBtn, &QPushButton::clicked, this, &Self::browseClicked);
    connect(dialog->importFilesBtn, &QPushButton::clicked, this, &Self::importFiles);
    connect(dialog->tcoStartSearchButton, &QPushButton::clicked, this, &Self::startSearch);
    connect(dialog->tcoDownloadEnginesButton, &QPushButton::clicked, this, &Self::startDownload);
    connect(dialog->tcoShowSearchStatisticsButton, &QPushButton::clicked, this, &Self::DisplaySearchStatistics);
    connect(dialog->tcoClearSearchButton, &QPushButton::clicked, this, &Self::clearSearchCriteria);
    // The download button depends on the selected rows, so each change of the selection
    // re-evaluates it.
    connect(dialog->searchResultsList, &QListWidget::itemSelectionChanged, this, &Self::setUIFeedback);
}

void CEngineDatabaseSelectorController::createBinders()
{
    // The old binders point to the widgets of an earlier dialog, so they are dropped before new
    // ones are made for this form.
    qDeleteAll(m_binders);
    m_binders.clear();
    CEngineDatabaseSelectorDlg &form = *m_dialog;
    // Gives a binder the address of the request's own text, so guiToValueAll writes these criteria
    // straight into m_searchRequest. The check boxes and the result count are bound to members
    // instead, because the request takes them as text and uiToSearchRequest has to convert them.
    const auto text = [this](TCOSearchRequest::Element element) { return m_searchRequest.textAddress(element); };
    m_binders << new UIEditValue(this, "manufacturer", form.tcoManufacturerEdit, text(TCOSearchRequest::Manufacturer))
              << new UIEditValue(this, "designation", form.tcoDesignationEdit, text(TCOSearchRequest::Designation))
              << new UIEditValue(this, "brandname", form.tcoBrandnameEdit, text(TCOSearchRequest::BrandName))
              << new UIEditValue(this, "commonname", form.tcoCommonnameEdit, text(TCOSearchRequest::CommonName))
              << new UIEditValue(this, "impulseclass", form.tcoImpulseclassEdit, text(TCOSearchRequest::ImpulseClass));
    auto *diameter = new UIEditValue(this, "diameter", form.tcoDiameterEdit, m_searchRequest.diameterAddress());
    // A diameter of 0 stands for no diameter criterion, so the field shows it as blank.
    diameter->setBlankWhenZero(true);
    auto *type = new UIComboBoxValue(this, "type", form.tcoTypeCombo, text(TCOSearchRequest::Type));
    for (const MotorType &motorType : kMotorTypes)
        type->addStringItem(tr(motorType.text), QLatin1String(motorType.value));
    m_binders << diameter << type
              << new UIEditValue(this, "certorg", form.tcoCertorgEdit, text(TCOSearchRequest::CertOrg))
              << new UICheckBoxValue(this, "hasdatafiles", form.tcoHasdatafilesCheck, &m_hasDataFiles)
              << new UICheckBoxValue(this, "infoupdatedsince", form.tcoInfoupdatedsinceCheck, &m_infoUpdatedSinceOn)
              << new UICheckBoxValue(this, "dataupdatedsince", form.tcoDataupdatedsinceCheck, &m_dataUpdatedSinceOn)
              << new UIEditValue(this, "maxresults", form.tcoMaxresultsEdit, &m_maxResults);
}

void CEngineDatabaseSelectorController::uiToSearchRequest()
{
    if (!m_dialog)
        return;
    // Must come first: the lines below convert the members that the binders have just filled. A
    // count of 50, for example, is passed on as the text "50".
    guiToValueAll(m_binders);
    m_searchRequest.setMaxResults(QString::number(m_maxResults));
    m_infoDate = m_dialog->tcoInfoupdatedsinceDate->date();
    // The date field always holds some date, so the check box decides whether it is sent. With the
    // box off the request gets an empty text, while m_infoDate still keeps the date.
    m_searchRequest.setInfoUpdatedSince(m_infoUpdatedSinceOn ? m_infoDate.toString(kDateFormat) : QString());
    m_dataDate = m_dialog->tcoDataupdatedsinceDate->date();
    m_searchRequest.setDataUpdatedSince(m_dataUpdatedSinceOn ? m_dataDate.toString(kDateFormat) : QString());
    m_searchRequest.setHasDataFiles(m_hasDataFiles ? QStringLiteral("true") : QString());
}

void CEngineDatabaseSelectorController::searchRequestToUi()
{
    if (!m_dialog)
        return;
    const QString info = m_searchRequest.infoUpdatedSince();
    // The request has no flag of its own for this; a non-empty date text means the criterion is
    // on. When it is off, the date field keeps the date it shows.
    m_infoUpdatedSinceOn = !info.isEmpty();
    if (m_infoUpdatedSinceOn)
        m_dialog->tcoInfoupdatedsinceDate->setDate(QDate::fromString(info, kDateFormat));
    const QString data = m_searchRequest.dataUpdatedSince();
    m_dataUpdatedSinceOn = !data.isEmpty();
    if (m_dataUpdatedSinceOn)
        m_dialog->tcoDataupdatedsinceDate->setDate(QDate::fromString(data, kDateFormat));
    // A count the request holds as text; one that is no count shows as 0.
    m_maxResults = m_searchRequest.maxResults().trimmed().toInt();
    // Comes last because it shows the members set above.
    valueToGuiAll(m_binders);
}

// --- The motor files page

void CEngineDatabaseSelectorController::refreshFileLists()
{
    // Done before the dialog test, so the name lists are up to date even without a window.
    m_engineFileList.rebuildNameLists();
    if (!m_dialog)
        return;
    // Both lists are emptied and refilled from m_engineFileList, which holds the real state. Rows
    // highlighted by the user lose their highlight.
    m_dialog->availableEngineFilesListbox->clear();
    m_dialog->engineFilesListListBox->clear();
    m_dialog->availableEngineFilesListbox->addItems(m_engineFileList.unselectedNames());
    m_dialog->engineFilesListListBox->addItems(m_engineFileList.selectedNames());
}

void CEngineDatabaseSelectorController::rescanFolder()
{
    m_engineFileList.scanFolder(m_folder, m_selectionText, false);
    refreshFileLists();
}

void CEngineDatabaseSelectorController::browseClicked()
{
    if (!m_dialog)
        return;
    const QString folder =
        QzanPromptService::current()->existingDirectory(m_dialog, tr("Choose a folder"), m_folder);
    // An empty folder means that no choice was made; the current folder stays.
    if (folder.isEmpty())
        return;
    // The member, the field and the client's copy folder have to change together, or files would
    // be listed from one folder and copied to another. The stored motor folder follows only with
    // OK.
    m_folder = folder;
    m_dialog->engineFilePathEdit->setText(m_folder);
    m_client.setCopyFolder(m_folder);
    rescanFolder();
}

void CEngineDatabaseSelectorController::addSelected()
{
    if (!m_dialog)
        return;
    // The file names shown in the rows are the keys by which m_engineFileList finds its entries.
    // The widgets are not moved about; refreshFileLists redraws both sides.
    for (const QString &name : itemTexts(m_dialog->availableEngineFilesListbox->selectedItems()))
        m_engineFileList.setSelected(name, true);
    refreshFileLists();
}

void CEngineDatabaseSelectorController::addAll()
{
    // Works on the file list rather than on the rows, so no highlighted row is needed.
    m_engineFileList.setAllSelected(true);
    refreshFileLists();
}

void CEngineDatabaseSelectorController::removeSelected()
{
    if (!m_dialog)
        return;
    for (const QString &name : itemTexts(m_dialog->engineFilesListListBox->selectedItems()))
        m_engineFileList.setSelected(name, false);
    refreshFileLists();
}

void CEngineDatabaseSelectorController::removeAll()
{
    m_engineFileList.setAllSelected(false);
    refreshFileLists();
}

void CEngineDatabaseSelectorController::importFiles()
{
    const ImportFunction &import = importFunction();
    // The function is tested first because calling an empty std::function throws. A result of 0
    // means that nothing was copied, and the folder is not read again.
    if (import && import(m_dialog) > 0)
        rescanFolder();
}

void CEngineDatabaseSelectorController::okClicked()
{
    // The selection is collected and stored before saveChanges is emitted: the signal accepts the
    // dialog, after which execDialog returns and its caller may read the global values.
    m_engineFileList.selectedPathsText(m_selectionText);
    if (theOrvexGlobal) {
        theOrvexGlobal->engineFilePath = m_folder;
        theOrvexGlobal->engineFileList = m_selectionText;
    }
    emit saveChanges();
}

void CEngineDatabaseSelectorController::cancelClicked()
{
    // The edited folder and selection can stay in the members, since the next execDialog loads
    // them afresh from the stored values.
    emit discardChanges();
}
