#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

class CRocketPart;

// The base of the component editor controllers: one instance edits one part of the open design in
// place through its dialog. The design window controller creates it, runs it and deletes it once it
// has signalled changesSaved or changesDiscarded; the editor never closes itself.
class CComponentEditor : public QWidget
{
    Q_OBJECT
public:
    // The part is not owned; className names the editor's settings ("CBodyTube", ...).
    CComponentEditor(CRocketPart *part, const QString &className, QWidget *parent = nullptr);
    ~CComponentEditor() override;

    CRocketPart *part() const { return m_part; }
    QString className() const { return m_className; }
    // The part was created just before its editor opened; discarding the editor removes it.
    bool isNewComponent() const { return m_newComponent; }
    void setNewComponent(bool isNew) { m_newComponent = isNew; }
    // The editor's dialog once buildDialog made it; null before.
    QDialog *dialog() const { return m_dialog; }

    // The steps the design window runs, in this order, to open the editor.
    virtual void findOwningPod();
    // Creates the dialog with the parent; false when it cannot be made.
    virtual bool buildDialog(QWidget *parent);
    virtual void restoreScreenMetrics();
    virtual void saveOriginalValues();
    virtual void loadValues();
    virtual void setUIFeedback();

signals:
    void refresh(int nMask);
    void changesSaved();
    void changesDiscarded();
    void databaseChoiceMade();
    void refreshName();
    void editorClosing();

protected:
    void setDialog(QDialog *dialog) { m_dialog = dialog; }

private:
    CRocketPart *m_part;
    QString m_className;
    bool m_newComponent = false;
    QPointer<QDialog> m_dialog;
};
