#pragma once

#include "dbtools/COXDatabaseImportDlg.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;

// Asks for the folders of a database merge, the manufacturer filter of the parts files and whether
// only new materials are taken. The caller's variables change only when the dialog is accepted.
class COXDatabaseImportController : public QWidget
{
    Q_OBJECT
public:
    explicit COXDatabaseImportController(QWidget *parent = nullptr);
    ~COXDatabaseImportController() override;

    // True when accepted; the four variables then hold the dialog's values.
    virtual bool execDialog(QWidget *parent, QString &mergeFromPath, QString &mergeToPath, QString &filter,
                            bool &onlyNewMaterials);
    // Forgets the caller's variables.
    virtual void resetTargets();

    // The running dialog, else null.
    COXDatabaseImportDlg *dialog() const { return m_dialog; }

signals:
    void pathsAccepted();
    void dialogClosed();

public slots:
    virtual void browseForFromPath();
    virtual void browseForToPath();
    // Refuses an invalid filter with a warning; otherwise stores the values and accepts.
    virtual void OKClicked();
    virtual void cancelClicked();
    virtual void whatsThis();

private:
    void browseFor(QLineEdit *edit, const QString &defaultText, const QString &caption);

    QPointer<COXDatabaseImportDlg> m_dialog;
    bool *m_onlyNewMaterials = nullptr;
    QString *m_filter = nullptr;
    QString *m_mergeToPath = nullptr;
    QString *m_mergeFromPath = nullptr;
};
