/*
 * Wires the main window to the controller and keeps title, enabled widgets and motor table in step
 * with the open file. attach resolves the folders and calls connectUI, which ties the widgets to
 * one working motor. A change of table row stores the panes into the old file entry, loads the new
 * one into the working motor and refreshes the panes. m_engineSelected says that the working motor
 * stands for a file entry; m_tableBusy keeps selectCurrentEngine from acting on signals of a table
 * refill.
 */
#include "tarvel/TarvelController.h"

#include "foundation/HelpPageFiles.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanPlatformServices.h"
#include "foundation/ShownText.h"
#include "foundation/widgets/GraphPaperStyle.h"
#include "foundation/widgets/WholeText.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "tarvel/CAboutTarvelDlg.h"
#include "tarvel/EngineDisplayUnits.h"
#include "tarvel/MainScreen.h"
#include "tarvel/TarvelPaths.h"
#include "tarvel/TarvelVersion.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QTimer>
#include <QWhatsThis>

namespace {

// The graphs' colours until the user chooses others: the curve in the highlight colour and its
// points in the text colour on the sheet of an entry field, the selection in red.
GraphPaperStyle readableGraphStyle(const QPalette &palette)
{
    GraphPaperStyle style(palette);
    style.backgroundColor = palette.color(QPalette::Base);
    style.gridColor = palette.color(QPalette::Mid);
    style.labelTextColor = palette.color(QPalette::Text);
    style.lineColor = palette.color(QPalette::Highlight);
    style.pointColor = palette.color(QPalette::Text);
    style.selectedLineColor = QColor(Qt::red);
    style.selectedPointColor = QColor(Qt::red);
    return style;
}

} // namespace

TarvelController::TarvelController()
    : m_workingEngine(std::make_unique<CEngine>())
    , m_displayUnits(std::make_unique<EngineDisplayUnits>())
    , m_pointUnits(std::make_unique<DataPointDisplayUnits>())
{
}

// m_mainWindow turns null when the window is destroyed, so binders the window has deleted are not
// deleted twice. With the window still alive they go here, before the members their pointers lead
// to.
TarvelController::~TarvelController()
{
    // Binders are children of the main window; they are gone when it is.
    if (m_mainWindow)
        qDeleteAll(m_binders);
}

// The folders come before connectUI, because createBinders fills the manufacturer list from the
// file named in m_vendorDatabase.
void TarvelController::attach(QApplication *application, MainScreen *window)
{
    m_application = application;
    m_mainWindow = window;
    m_installRootPath = TarvelPaths::installRootPath();
    m_userDataPath = TarvelPaths::userDataPath();
    m_vendorDatabase.setFileName(vendorFilePath());
    connectUI();
    if (!m_unreadSettingsNotice.isEmpty())
        QzanPromptService::current()->message(window, QzanPromptService::Information, tr("Tarvel"),
                                              m_unreadSettingsNotice);
    QTimer::singleShot(120, this, &TarvelController::startupProcess);
}

MainScreen *TarvelController::mainWindow() const
{
    return m_mainWindow;
}

QString TarvelController::vendorFilePath() const
{
    return TarvelPaths::dataFolderPath(m_userDataPath) + QStringLiteral("/EngineVendors.dat");
}

void TarvelController::connectUI()
{
    // The flag is set only when there is a window, so a call before attach does not use up the one
    // wiring. Wiring twice would run the slots twice per signal.
    if (m_uiConnected || !m_mainWindow)
        return;
    m_uiConnected = true;
    MainScreen *w = m_mainWindow;
    connect(w->fileNewAction, &QAction::triggered, this, &TarvelController::FileNew);
    connect(w->fileOpenAction, &QAction::triggered, this, &TarvelController::FileOpen);
    connect(w->fileSaveAction, &QAction::triggered, this, &TarvelController::FileSave);
    connect(w->factoryReset, &QAction::triggered, this, &TarvelController::ResetToDefaults);
    connect(w->fileSaveAsAction, &QAction::triggered, this, &TarvelController::FileSaveAs);
    connect(w->fileExitAction, &QAction::triggered, this, &TarvelController::safeExit);
    connect(w->helpIndexAction, &QAction::triggered, this, &TarvelController::helpIndex);
    connect(w->helpContentsAction, &QAction::triggered, this, &TarvelController::helpContents);
    connect(w->helpAboutAction, &QAction::triggered, this, &TarvelController::helpAbout);
    connect(w->whatsThisAction, &QAction::triggered, this, &TarvelController::whatsThisProcessing);
    connect(w->fileAppendAction, &QAction::triggered, this, &TarvelController::FileAppend);
    connect(w->m_EngineTable, &QTableWidget::itemSelectionChanged, this,
            qOverload<>(&TarvelController::currentEngineChanged));
    connect(w, &MainScreen::fileDropped, this, &TarvelController::dropOpen);
    connect(w->m_AddEngineButton, &QPushButton::clicked, this, &TarvelController::HandleAddNewEngine);
    connect(w->m_DeleteEngineButton, &QPushButton::clicked, this, &TarvelController::HandleDeleteEngine);
    connect(w->viewTime_ordered_dataAction, &QAction::triggered, this, &TarvelController::ShowThrustData);
    connect(w->m_GraphPaperControl, &GraphPaper::graphPaperChanged, this, &TarvelController::HandleGraphPaperEvents);
    connect(w->m_massCurveGraph, &GraphPaper::graphPaperChanged, this, &TarvelController::massGraphPaperEvent);
    connect(w->m_cgCurveGraph, &GraphPaper::graphPaperChanged, this, &TarvelController::cgGraphPaperEvent);
    connect(w->SetNewGraphLimitsButton, &QPushButton::clicked, this, &TarvelController::setGraphLimits);
    connect(w->SetGraphDisplayProperties, &QPushButton::clicked, this, &TarvelController::setGraphDisplayProperties);
    connect(w->engCodeEdit, &QLineEdit::textChanged, this, &TarvelController::engineCodeChanged);
    connect(w->editSortAction, &QAction::triggered, this, &TarvelController::SortDatabase);
    connect(w->fileSplitAction, &QAction::triggered, this, &TarvelController::FileSplit);
    connect(w->editReplaceManufacturerAction, &QAction::triggered, this, &TarvelController::ReplaceManufacturerName);

    w->installEventFilter(this);
    // A new style starts from the window's palette and then takes what the settings hold, so load
    // must come second.
    if (!m_graphStyle) {
        m_graphStyle = std::make_unique<GraphPaperStyle>(readableGraphStyle(w->palette()));
        if (m_settings)
            m_graphStyle->load(*m_settings);
    }
    // createBinders must precede refreshPanes, which shows the working motor through m_binders,
    // and m_thrustGraph is set before the graphs are drawn.
    setupEngineTable();
    w->m_EngineTable->verticalHeader()->hide();
    createBinders();
    m_thrustGraph = w->m_GraphPaperControl;
    updateControlStates();
    updateWindowTitle();
    refreshPanes();
}

bool TarvelController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Close && type != QEvent::Resize && type != QEvent::Move)
        return QObject::eventFilter(watched, event);
    if (!m_mainWindow || watched != static_cast<QObject *>(m_mainWindow.data()))
        return QObject::eventFilter(watched, event);
    switch (type) {
    case QEvent::Close:
        // An ignored close event tells Qt to keep the window open, and returning true stops the
        // window's own handler, which could accept the event again.
        if (!closeRequested()) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::Resize:
        m_mainWindowSize = m_mainWindow->size();
        break;
    case QEvent::Move:
        m_mainWindowPosition = m_mainWindow->pos();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TarvelController::mainWindowGeometry(QPoint &position, QSize &size) const
{
    position = m_mainWindowPosition;
    size = m_mainWindowSize;
}

void TarvelController::updateWindowTitle()
{
    if (!m_mainWindow)
        return;
    const QString name =
        m_database && !m_database->fileName().isEmpty() ? m_database->fileName() : tr("Untitled");
    m_mainWindow->setWindowTitle(QStringLiteral("Tarvel - %1").arg(name));
}

void TarvelController::startupProcess()
{
    updateWindowTitle();
}

// Cancel is the one answer that stops the exit. A settings file that cannot be written is only
// reported, so a full or locked disk does not keep the program open.
bool TarvelController::closeRequested()
{
    if (askSaveChanges() == QzanPromptService::Cancel)
        return false;
    if (m_settings && !saveSettings())
        QzanPromptService::current()->message(m_mainWindow, QzanPromptService::Warning, tr("Tarvel"),
                                              tr("The settings could not be written to the file:\n%1\n%2")
                                                  .arg(m_settings->fileName(), m_settings->errorString()));
    QzanPlatformServices::current()->exitEventLoop(0);
    return true;
}

void TarvelController::safeExit()
{
    closeRequested();
}

// There are two chances to back out: the reset question, whose default is No, and the save
// question. The loop is ended here and not through closeRequested, because that would write the
// remembered values back into the file just removed.
void TarvelController::ResetToDefaults()
{
    QzanPromptService *prompts = QzanPromptService::current();
    if (prompts->question(nullptr, tr("Factory Reset"), tr("Are you sure you want to reset to factory mode?"),
                          QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::No)
        != QzanPromptService::Yes)
        return;
    if (askSaveChanges() == QzanPromptService::Cancel)
        return;
    if (!m_settings || m_settings->fileName().isEmpty())
        return;
    // A file that was not read and could not be put aside stays.
    if (!m_settings->holdsUnreadFile())
        QFile::remove(m_settings->fileName());
    QzanPlatformServices::current()->exitEventLoop(0);
    startThisProgramAgain();
}

void TarvelController::helpContents()
{
    showHelpTopic(QStringLiteral("Introduction"));
}

void TarvelController::helpIndex()
{
    showHelpTopic(QStringLiteral("index"));
}

// Offers two places for the page. The root is joined without a slash and so has to end in one:
// /opt/tarvel/ and index give /opt/tarvel/Doc/html-orvex/index.htm first. Both placeholders are
// filled by one arg call, so a percent sign in the root is not taken for a placeholder.
void TarvelController::showHelpTopic(const QString &topic)
{
    openHelpPageFile({QStringLiteral("%1Doc/html-orvex/%2.htm").arg(m_installRootPath, topic),
                      QStringLiteral("%1doc-STANDARD/html-orvex/%2.htm").arg(m_installRootPath, topic)},
                     m_mainWindow, tr("Tarvel"));
}

void TarvelController::helpAbout()
{
    const TarvelVersion version;
    CAboutTarvelDlg dialog(m_mainWindow);
    QString text = QStringLiteral("<qt>") + tr("<h1>Version information</h1>") + QStringLiteral("<p>");
    // The page is rich text, so a name with an ampersand or an angle bracket would be read as
    // markup if it were not escaped.
    text += QStringLiteral("%1<br>").arg(version.productName.toHtmlEscaped());
    text += tr("Version: %1<br>").arg(version.versionText.toHtmlEscaped());
    text += tr("Copyright %1 %2, all rights reserved.<br>").arg(version.year, version.makerName.toHtmlEscaped());
    if (!version.buildText.isEmpty())
        text += QStringLiteral("%1<br>").arg(version.buildText.toHtmlEscaped());
    text += QStringLiteral("</p></qt>");
    dialog.aboutInfo->setHtml(shownText(text, TextKind::Document, ShownLength::Document));
    dialog.exec();
}

void TarvelController::whatsThisProcessing()
{
    QWhatsThis::enterWhatsThisMode();
}

void TarvelController::updateControlStates()
{
    if (!m_mainWindow)
        return;
    MainScreen *w = m_mainWindow;
    // Fields take input only while there is a file entry to store it in. Adding needs no open
    // file, because HandleAddNewEngine makes the database itself.
    const bool editable = m_database && m_engineSelected;
    w->m_AddEngineButton->setEnabled(true);
    w->m_DeleteEngineButton->setEnabled(editable);
    w->engMfgCombo->setEnabled(editable);
    QWidget *const editors[] = {w->engCodeEdit,       w->diameterEdit,      w->lengthEdit,
                                w->ejectionEdit,      w->propWtEdit,        w->initWtEdit,
                                w->commentsEdit,      w->SetNewGraphLimitsButton, w->autoCalcCGCurve,
                                w->autoCalcMassCurve, w->m_cgCurveGraph,    w->m_massCurveGraph,
                                w->m_GraphPaperControl};
    for (QWidget *editor : editors)
        editor->setEnabled(editable);
}

// The motor table ---------------------------------------------------------------------------------

void TarvelController::setupEngineTable()
{
    QTableWidget *table = m_mainWindow->m_EngineTable;
    // clear drops items and headings but keeps the table's size, so the counts are set too. The
    // column must exist before it can take its heading.
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(1);
    table->setHorizontalHeaderLabels({tr("Code")});
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
}

// Gives each motor the row of its index in the file. No motor counts as selected afterwards, so
// the caller has to select one.
void TarvelController::fillEngineTable()
{
    if (!m_mainWindow)
        return;
    QTableWidget *table = m_mainWindow->m_EngineTable;
    m_tableBusy = true;
    const int count = m_database ? m_database->engineCount() : 0;
    // Removing rows can change the selection and signal it; the flag makes selectCurrentEngine
    // ignore that while rows and file are out of step.
    table->setRowCount(count);
    for (int row = 0; row < count; ++row)
        setEngineRow(row, *m_database->engines().at(row));
    m_engineSelected = false;
    // The flag ends false even when HandleAddNewEngine or HandleDeleteEngine had set it, so their
    // selectEngineRow does load the motor.
    m_tableBusy = false;
}

void TarvelController::setEngineRow(int row, const CEngine &engine)
{
    const QString text = engine.code().isEmpty() ? tr("<New>") : engine.code();
    QTableWidget *table = m_mainWindow->m_EngineTable;
    QTableWidgetItem *item = table->item(row, 0);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, 0, item);
    }
    // A designation of the file is shown kept to a line's bound.
    WholeText::show(*item, text, ShownLength::Line);
}

void TarvelController::currentEngineChanged()
{
    selectCurrentEngine();
}

void TarvelController::selectCurrentEngine()
{
    if (m_tableBusy || !m_mainWindow)
        return;
    // Edits are stored while the working motor still belongs to the old entry; engineAt then fills
    // the same object and would overwrite them.
    if (m_engineSelected) {
        storeEngineEdits();
        m_engineSelected = false;
    }
    const int row = m_mainWindow->m_EngineTable->currentRow();
    if (!m_database || !m_database->engineAt(row, *m_workingEngine)) {
        updateControlStates();
        return;
    }
    // The panes are filled while m_engineSelected is still false, so engineCodeChanged does not
    // take the new text of the code field for typing.
    refreshPanes();
    m_engineSelected = true;
    updateControlStates();
}

// setCurrentCell leads to selectCurrentEngine through the selection signal, but not when the row
// was selected already; the direct call at the end covers that. When both happen, the second pass
// stores the panes just filled and loads the same motor again.
void TarvelController::selectEngineRow(int row)
{
    QTableWidget *table = m_mainWindow->m_EngineTable;
    if (row >= 0 && row < table->rowCount()) {
        table->setCurrentCell(row, 0);
        table->selectRow(row);
    }
    selectCurrentEngine();
}
