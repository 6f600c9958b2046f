#pragma once

#include <QDialog>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

// The contract of a dialog form with the controllers that find its widgets by name: which named
// widgets it holds, of which class, with which texts, which names it must not hold, its pages, its
// size, title and tab order, and what its OK and Cancel buttons do. A form's test derives from
// FormContractTest, gives the form's contract as a table and says how the form is built; the
// base's test functions check the built form against the table.

// One named widget of a form. A null text, tool tip or what's-this heading is not compared; an
// alignment of 0 is not compared.
struct FormObject
{
    QString name;
    QString className;
    const char *text = nullptr;
    const char *toolTip = nullptr;
    int alignment = 0;
    const char *whatsThisHeading = nullptr;

    FormObject &tip(const char *toolTipText)
    {
        toolTip = toolTipText;
        return *this;
    }
    FormObject &whatsThis(const char *heading)
    {
        whatsThisHeading = heading;
        return *this;
    }
};

// A widget of the class with no text of its own compared.
FormObject formWidget(const QString &name, const QString &className);
// A widget whose text (or group box title) is compared.
FormObject formText(const QString &name, const QString &className, const char *text);
// A label in front of a field: right-aligned and vertically centred.
FormObject fieldLabel(const QString &name, const char *text);
// A label that heads a column or stands alone: the default alignment.
FormObject headingLabel(const QString &name, const char *text);

struct FormContract
{
    // What OK and Cancel do on a form that no controller has wired.
    enum class Buttons {
        Request,          // emit acceptRequested() / rejectRequested(); the dialog stays open
        AcceptAndReject,  // accept and reject the dialog
        Nothing,          // nothing until a controller connects them
    };

    QString objectName;  // also the translation context of every text
    QString windowTitle;
    QSize size;
    QString tabWidget;                       // empty: the form has no pages
    QList<QPair<QString, QString>> pages;    // page object name, tab text, in order
    int currentPage = 0;                     // the page current after construction (the last, in editors)
    std::vector<FormObject> objects;
    QStringList absent;                      // names no object of the form carries
    QStringList tabOrder;
    Buttons buttons = Buttons::Request;
};

class FormContractTest : public QObject
{
    Q_OBJECT
protected:
    virtual FormContract contract() const = 0;
    // The form as its controller builds it, with a name argument that the form does not use.
    virtual QDialog *createForm(const char *name) const = 0;
    // Runs the form's setupUi on a dialog given from outside.
    virtual void setupOn(QDialog *dialog) const = 0;

private slots:
    void everyObject_data();
    void everyObject();
    void absentObjects_data();
    void absentObjects();
    void unnamedDialogGetsTheFormName();
    void nameSetBeforeIsKept();
    void sizeAndTitle();
    void pagesInOrder();
    void pageLayouts();
    void pageCurrentAfterBuilding();
    void tabOrderChain();
    void textsPassThroughTheFormContext();
    void okButton();
    void cancelButton();
    void escapeKey();
    void closeButtonOfTheWindow();
    void screenshotOfEveryPage();
};
