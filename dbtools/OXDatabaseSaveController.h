#pragma once

#include "dbtools/OXDatabaseSave.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CRocketPart;

// Asks for the manufacturer, part number and description under which a component is saved to its
// parts database, showing the database so that any of the three texts can be copied from a record.
// After an accepted run the caller reads the three texts.
class OXDatabaseSaveController : public QWidget
{
    Q_OBJECT
public:
    // The dialog is created at once with the parent; the name and the modal flag are not used.
    explicit OXDatabaseSaveController(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true);
    ~OXDatabaseSaveController() override;

    // Fills the edits from the component and runs the dialog; 1 when accepted, 0 when cancelled.
    virtual int execDialog(CRocketPart *part);

    OXDatabaseSave *dialog() const { return m_dialog; }
    QString manufacturer() const { return m_manufacturer; }
    QString partNumber() const { return m_partNumber; }
    QString description() const { return m_description; }

signals:
    void saveDatabaseRecord();
    void cancelSaveDatabaseRecord();

public slots:
    // A cell of the grid was clicked; only its row is used.
    virtual void recordClicked(int row, int column, int button = 0, const QPoint &position = QPoint());
    virtual void okClicked();
    virtual void cancelClicked();
    virtual void copyPartMfgClicked();
    virtual void copyPartNoClicked();
    virtual void copyPartDescClicked();

private:
    QPointer<OXDatabaseSave> m_dialog; // deleted here unless its parent went first
    QString m_manufacturer;
    QString m_partNumber;
    QString m_description;
};
