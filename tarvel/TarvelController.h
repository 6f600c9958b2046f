#pragma once

#include "foundation/FileStamp.h"
#include "foundation/QzanPromptService.h"
#include "foundation/widgets/UIDataMapBase.h"
#include "motors/CEngineVendorDatabase.h"
#include "motors/MotorBounds.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <QVector>

#include <cstdint>
#include <memory>

class CEngine;
class CEngineDatabase;
class DataPointDisplayUnits;
class EngineDisplayUnits;
class GraphPaper;
class GraphPaperStyle;
class GraphPropertiesDialog;
class MainScreen;
class QApplication;
class QTableWidgetItem;
class QzanConfigFile;
class ThrustDataDialog;
class UICheckBoxValue;
class UIComboBoxValue;

// The one controller of the motor data editor. Owns the open motor file, a copy of it as last
// loaded or saved (the file counts as changed when it differs), the motor shown in the panes, the
// settings file and the display settings; wires the main window's actions and widgets to its slots.
class TarvelController : public QObject
{
    Q_OBJECT
public:
    TarvelController();
    ~TarvelController() override;

    TarvelController(const TarvelController &) = delete;
    TarvelController &operator=(const TarvelController &) = delete;

    // Reads "TarvelSettings.dat" (or fileName) in the per-user data folder; false when the file
    // could not be loaded, every remembered value then keeps its value.
    virtual bool loadSettings(const QString &fileName = QString());
    // Writes the remembered values into the settings file; false without one or when it fails.
    virtual bool saveSettings();
    // Keeps the application and the main window, resolves the folders, connects the window and
    // starts the deferred start-up.
    void attach(QApplication *application, MainScreen *window);
    // Connects the main window's actions and widgets; runs once.
    virtual void connectUI();
    virtual void updateWindowTitle();
    // Empties the open file and its saved copy and clears the panes.
    virtual void resetDocument();
    virtual void updateControlStates();
    // Remembered geometry of the main window and its splitter panels; an invalid size means none.
    void mainWindowGeometry(QPoint &position, QSize &size) const;
    int topPanelSize() const { return m_topPanelSize; }
    int bottomPanelSize() const { return m_bottomPanelSize; }

    // Opens a file that was dropped on the window or handed over by the system.
    bool dropOpen(const QString &path);
    MainScreen *mainWindow() const;
    // Asks to save changes, then reads the file and selects its first motor.
    bool openFile(const QString &path);
    // Reads the file into the open file object; on failure no file is open afterwards.
    bool loadFile(const QString &path);
    // The answer to the save question (Yes after saving, No or Cancel), or NoButton when the file
    // has no changes. Edits still in the panes are stored first.
    QzanPromptService::Button askSaveChanges();
    // Appends the motors of the file to the open one.
    bool appendFile(const QString &path);
    // A file is open and differs from its saved copy.
    bool isFileChanged() const;

    // Copies the panes into the working motor and the working motor into the open file.
    void storeEngineEdits();
    // Shows the working motor in the panes and redraws its graphs.
    void refreshPanes();
    // Copies the working motor into the file's selected entry, after the program changed it.
    void syncFileEntry();
    // Items of the manufacturer list: the vendor file's makers with their codes, or the built-in names.
    void fillManufacturerCombo(UIComboBoxValue *binder);

    // The curves of the working motor. Each returns true when it changed the motor.
    void updateThrustGraph(bool rebuild);
    void updateMassAndCgGraphs();
    // True when the thrust graph has a time or thrust range, or when no warning is wanted.
    bool checkThrustGraphLimits(bool warn);
    // Adds a point (s, N), or starts the curve of a motor without points; a time a point already has
    // is refused.
    bool addThrustPoint(double timeS, double thrustN);
    // Deletes a point other than the first and the last.
    bool deleteThrustPoint(int index);
    // Sets a point's propellant mass (g) or CG (mm), asking before an automatic curve is switched off.
    bool setMassPoint(int index, double grams);
    bool setCgPoint(int index, double millimetres);
    double graphTimeLimit() const { return m_graphTimeLimit; }
    double graphThrustLimit() const { return m_graphThrustLimit; }
    int limitsThrustUnit() const { return m_limitsThrustUnit; }

    // Runs the graph limits dialog on a time (s) and a thrust (N); on OK both take the answers.
    bool runGraphLimitsDialog(const QString &title, double &timeS, double &thrustN);
    // The open thrust data dialog, or null.
    ThrustDataDialog *thrustDataDialog() const;
    void fillThrustDataTables();

    CEngineDatabase *database() const { return m_database.get(); }
    CEngine *workingEngine() const { return m_workingEngine.get(); }
    bool isEngineSelected() const { return m_engineSelected; }
    QzanConfigFile *settings() const { return m_settings.get(); }
    EngineDisplayUnits &displayUnits() { return *m_displayUnits; }
    DataPointDisplayUnits &pointUnits() { return *m_pointUnits; }
    GraphPaperStyle *graphStyle() const { return m_graphStyle.get(); }
    QString userDataPath() const { return m_userDataPath; }
    QString installRootPath() const { return m_installRootPath; }
    QString lastOpenFolder() const { return m_lastOpenFolder; }
    QString lastSaveAsFolder() const { return m_lastSaveAsFolder; }
    bool warnRaspFormat() const { return m_warnRaspFormat; }
    int thrustGraphUnit() const { return m_thrustGraphUnit; }
    int massCurveUnit() const { return m_massCurveUnit; }
    int cgCurveUnit() const { return m_cgCurveUnit; }
    // The manufacturer list file "DATA/EngineVendors.dat" in the per-user data folder.
    QString vendorFilePath() const;
    CEngineVendorDatabase &vendorDatabase() { return m_vendorDatabase; }

    // The name of one motor's file under the split settings; it names no folder.
    QString splitFileName(const QString &manufacturer, const QString &code) const;
    // Writes every motor of the open file into a file of its own and reports the outcome. Two motors
    // of one file name get two files, the second one's name numbered.
    bool writeSplitFiles();
    // Where split files go: the output path, else the last Save As folder, else the last open folder.
    QString splitFolder() const;
    // The split writes RASP files (type 0), not XML ones.
    bool splitsToRasp() const { return splitFileType == 0; }

    // File split settings.
    QString splitOutputPath;
    QString splitPrefix;
    QString splitDelimiter1 = QStringLiteral("_");
    bool splitIncludeManufacturer = true;
    QString splitDelimiter2 = QStringLiteral("_");
    int splitFileType = 1;

public slots:
    void ResetToDefaults();
    void startupProcess();
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FileAppend();
    void safeExit();
    void helpContents();
    void helpIndex();
    void helpAbout();
    void whatsThisProcessing();
    virtual void currentEngineChanged();
    void HandleAddNewEngine();
    void HandleDeleteEngine();
    void HandleGraphPaperEvents(int nNotificationCode);
    virtual void massGraphPaperEvent(int code);
    virtual void cgGraphPaperEvent(int code);
    virtual void engineCodeChanged(const QString &text);
    virtual void autoCalcMassChanged();
    virtual void autoCalcCGChanged();
    virtual void motorMassChanged();
    // The grid step the graph of an axis (0 time, 1 thrust, 2 mass, 3 CG) draws with, in its unit.
    double axisStepInUse(int axis) const;
    virtual void graphUnitsChanged(int unit);
    virtual void massCurveUnitsChanged();
    virtual void cgCurveUnitsChanged();
    bool ShowThrustData();
    virtual void thrustDataValueChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    // A value committed in its cell reaches the motor, the panes and the graph at once.
    void thrustDataCellEdited(QTableWidgetItem *item);
    virtual void thrustDataAdd(int section);
    virtual void thrustDataDelete();
    virtual bool requestHideThrustDataDialog();
    virtual void setGraphLimits();
    virtual void acceptNewGraphLimits();
    virtual void setGraphDisplayProperties();
    virtual void acceptGraphProperties();
    virtual void graphStyleChanged();
    void SortDatabase();
    void ReplaceManufacturerName();
    bool FileSplit();

signals:
    void closeGraphPropertiesDialog();
    void closeNewGraphLimitsDialog();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts the settings file that was not read aside, and keeps what the start tells the user of it.
    void keepUnreadSettings(const QString &path);
    // Names each field that holds a text that is not a number, and refuses the save; false when
    // there is none.
    bool refusesTypedTexts();
    // The window of the button that sent the signal; the main window without one.
    QWidget *senderWindow() const;
    // The motor table.
    void setupEngineTable();
    void fillEngineTable();
    void setEngineRow(int row, const CEngine &engine);
    void selectCurrentEngine();
    void selectEngineRow(int row);
    void createBinders();
    // The motor's delays as the ejection field shows them ("P" for plugged), and the motor's delays
    // set from such a text.
    static QString delaysText(const CEngine &engine);
    static void setDelaysOfText(CEngine &engine, const QString &text);
    // Sets the mass (g) or CG (mm) of a point after the question that switches an automatic curve off.
    bool setPointValue(int index, double value, bool cg);
    // A value (in its stored unit) out of the motor's bounds is refused with a message naming it as
    // written, in unit; true when refused.
    bool refusedOutOfBounds(MotorBounds::Quantity quantity, double value, const QString &written = QString(),
                            const QString &unit = QString());
    // A time (s) that another point of the working motor's curve (all but the one at skip) has, within
    // apartS, is refused with a message: no two points share one time. A curve not yet started has its
    // first and last point's times. True when refused.
    bool refusedSharedTime(double timeS, int skip, double apartS);
    // The time of half a pixel of the thrust graph: closer points are one to the mouse.
    double thrustGraphTimeApart() const;
    // The motor's own numbers out of their bounds go back to those of before, with one message.
    void refuseOwnNumbersOutOfBounds(const CEngine &before);
    // Whether the open file may take the motors and curve points (the longest curve then of the
    // given points): when it would pass a bound every motor file reader holds, a message names it.
    bool admitsMotors(int engines, int points, int longestCurve);
    // A cursor move or a moved point on the mass (or CG) graph.
    void curveGraphEvent(int code, bool cg);
    // A number of a thrust data column (time, thrust, mass, CG) shown in the column's unit, in its
    // stored unit; the short name of the column's unit.
    double storedCellValue(int column, double value) const;
    QString cellUnit(int column) const;
    // Mass (2) or CG (3) cells of the thrust data table take typing or not.
    void setThrustDataColumnEditable(int column, bool editable);
    // The grid values of the graph properties dialog while it runs.
    struct AxisSettings
    {
        int divisions;
        double step;
        bool fixed;
        bool automatic;
    };
    void applyGraphProperties(AxisSettings (&axes)[4], const int (&units)[3], const GraphPaperStyle &sample);

    void warnRaspLimits();
    // A path (file or folder) among the motor files installed with the program, which no command
    // writes, is refused with a message; true when refused.
    bool refusesInstalledPlace(const QString &path);
    void showHelpTopic(const QString &topic);
    // Remembers the folder of a chosen path as the open folder and in the settings.
    void rememberOpenFolder(const QString &path);
    // Where Open and Append start: the last open folder while it exists, else where the motor files are.
    QString openStartFolder() const;
    // The save question; Cancel ends the program's command.
    bool closeRequested();
    void readGeometry(const QString &window, QPoint &position, QSize &size) const;
    void takeSavedCopy();

    std::unique_ptr<QzanConfigFile> m_settings;
    std::unique_ptr<CEngineDatabase> m_database;
    std::unique_ptr<CEngineDatabase> m_savedDatabase;
    // The open file as it was read or last saved: a save over a file changed since asks first.
    QzanFileStamp m_fileStamp;
    bool m_uiConnected = false;
    bool m_engineSelected = false;
    std::unique_ptr<CEngine> m_workingEngine;
    std::unique_ptr<EngineDisplayUnits> m_displayUnits;
    std::unique_ptr<DataPointDisplayUnits> m_pointUnits;
    std::unique_ptr<GraphPaperStyle> m_graphStyle;
    QString m_delaysText;
    bool m_warnRaspFormat = true;
    int m_thrustGraphUnit = 0;
    int m_massCurveUnit = 2;
    int m_cgCurveUnit = 1;
    QSize m_mainWindowSize;
    QPoint m_mainWindowPosition;
    int m_topPanelSize = -1;
    int m_bottomPanelSize = -1;
    QSize m_thrustDataSize;
    QPoint m_thrustDataPosition;
    QPointer<MainScreen> m_mainWindow;
    QApplication *m_application = nullptr;
    UIDataMapList m_binders; // owned
    UICheckBoxValue *m_autoMassBinder = nullptr;
    UICheckBoxValue *m_autoCgBinder = nullptr;
    int m_engineTypeValue = 1;
    QString m_shownDelaysText;
    double m_graphThrustLimit = 0;
    double m_graphTimeLimit = 0;
    int m_limitsThrustUnit = 0;
    // Paper positions under the cursors: time (s) and thrust (N), mass (g) or CG (mm).
    double m_thrustCursor[2] = {0, 0};
    double m_massCursor[2] = {0, 0};
    double m_cgCursor[2] = {0, 0};
    GraphPaper *m_thrustGraph = nullptr;
    QPointer<ThrustDataDialog> m_thrustDataDialog;
    UIDataMapList m_limitsBinders;     // owned while the graph limits dialog runs
    UIDataMapList m_propertiesBinders; // owned while the graph properties dialog runs
    GraphPropertiesDialog *m_propertiesDialog = nullptr;
    GraphPaperStyle *m_sampleStyle = nullptr; // the style the properties dialog edits
    bool m_tableBusy = false;
    QString m_lastOpenFolder;
    QString m_lastSaveAsFolder;
    CEngineVendorDatabase m_vendorDatabase;
    QString m_installRootPath;
    QString m_userDataPath;
    // Which settings file was not read, why, and where it is kept; empty when it was read.
    QString m_unreadSettingsNotice;
};
