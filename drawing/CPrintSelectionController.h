#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QList>
#include <QWidget>

#include <functional>

class CPrintSelectionDialog;
class CRocket;
class CRocketPart;
class QCheckBox;

// Runs "Orvex print selections": what to print, bound to the application's print options and to
// each template part's ProduceTemplate flag, and the parts whose templates are chosen. Cancel,
// Escape and the close box put back every value the binders wrote; the design is then unchanged.
class CPrintSelectionController : public QWidget
{
    Q_OBJECT
public:
    using HelpFunction = std::function<void(const QString &page)>;

    explicit CPrintSelectionController(QWidget *parent = nullptr);
    ~CPrintSelectionController() override;

    // 1 when accepted, 0 when rejected.
    virtual int showDialog(QWidget *parent, CRocket *rocket);
    virtual void bindDialog(CRocket *rocket);
    virtual void collectSelections();
    virtual void loadSelections();
    virtual void afterGuiToValue() {}
    virtual void afterValueToGui() {}

    // How the Help button opens a help page; none: Help does nothing.
    void setHelpFunction(HelpFunction help) { m_help = std::move(help); }
    // The parts that can print a template, one per row of the template table.
    const QList<CRocketPart *> &templateParts() const { return m_templateParts; }
    // The parts whose Print box is checked; kept after the dialog closed.
    const QList<CRocketPart *> &chosenParts() const { return m_chosenParts; }
    CPrintSelectionDialog *dialog() const { return m_dialog; }

    // The type text of a template part: "Nose cone", "Fin", "Transition" or the ring's usage.
    static QString partKindText(const CRocketPart &part);

signals:
    void printSelectionsComplete();

public slots:
    virtual void okClicked();
    virtual void whatsThis();
    virtual void showHelp();
    void updateTemplates(int row, int column);
    void partChanged(int state);

private:
    void createOptionBinders();
    void fillTemplateTable();
    QCheckBox *printBox(int row) const;

    CPrintSelectionDialog *m_dialog = nullptr;
    UIDataMapList m_binders;
    QList<CRocketPart *> m_templateParts;
    QList<CRocketPart *> m_chosenParts;
    HelpFunction m_help;
};
