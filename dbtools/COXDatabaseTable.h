#pragma once

#include "motors/CatalogueLock.h"
#include "foundation/FileStamp.h"
#include "dbtools/DatabaseFileCheck.h"
#include "foundation/widgets/QzanTable.h"

#include <QByteArray>
#include <QList>
#include <QPersistentModelIndex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class CGraphDatabase;
class COXDatabase;
class CPresetsDatabase;
class QComboBox;
struct COXDatabaseColumn;
namespace COXDatabaseLayouts {
struct Layout;
}

// The grid of one line-record database: a row per record, a column per field the layout shows.
// Read-only it lists parts, graphs or presets, lengths in the user's unit; editable it shows every
// field of the material database or of one parts database as stored, with cell editors, and writes
// the whole file back. Each row's cells carry the record number minus 1 as user data, so a choice
// survives sorting; a row added in the grid carries -1.
//
// The databases are not owned; the columns are.
class COXDatabaseTable : public QzanTable
{
    Q_OBJECT
public:
    explicit COXDatabaseTable(QWidget *parent = nullptr);
    ~COXDatabaseTable() override;

    void setPartsDatabase(COXDatabase *database) { m_partsDatabase = database; }
    void setMaterialDatabase(COXDatabase *database) { m_materialDatabase = database; }
    void setGraphDatabase(CGraphDatabase *database) { m_graphDatabase = database; }
    void setPresetsDatabase(CPresetsDatabase *database) { m_presetsDatabase = database; }
    // The first of the parts, material, graph and presets databases that is set.
    COXDatabase *attachedDatabase() const;

    // The read-only layout of the attached database, its header and rows.
    void buildColumns();
    // The editable layout (material or parts), its header and rows.
    void buildEditableColumns();
    // The attached database's file name after its last "/", "." replaced by "_"; it also becomes the
    // settings section of the grid.
    void settingsName(QString &name);

    virtual bool addRow();
    virtual void makeRowEditors(int row);
    // Asks, then removes the selected rows from the grid.
    virtual bool deleteSelectedRows();
    // Editors holding the cells' texts over the selected rows; false when no row is selected.
    virtual bool editSelectedRows();
    // The rows being edited get plain cells holding the edited values again.
    virtual bool commitEdits();
    // Rewrites the attached database from the grid in its row order, through a temporary file and a
    // backup, when a row was added, deleted or edited. Each row is written against the record it was
    // filled from: its fields that no column shows, or whose cell still shows what the stored text
    // showed, keep that record's text, and a record not edited is written byte for byte. Without an
    // edit (a sort is none) the file is left as it is. When the file is no longer the version the grid
    // was filled from, the user chooses: reload it (the grid shows it as it is, the edits are
    // dropped), overwrite it, or go on editing. A file that would pass a catalogue's bounds as written
    // (COXDatabase::sizeProblem) is not written: the message names the bound. False, with the file
    // unchanged, when it was not written: the reason was shown or the user chose so.
    bool saveAll();
    // Whether a row was added, deleted or given another value since the grid was filled.
    bool hasEdits() const;
    // The attached database cannot be opened, or holds a line that cannot be shown (a control
    // character, a line too long): the grid named it in a message and shows no rows. In an editable
    // grid, records whose values the grid cannot read (DatabaseFileCheck::unreadableValue) are named in
    // a message by their numbers, shown in grey and get no editors.
    bool isUnreadable() const { return m_unreadable; }

    bool isEditable() const { return m_editable; }
    int materialUseField() const { return m_materialUseField; }
    const QList<COXDatabaseColumn *> &columns() const { return m_columns; }
    // The value a row's cell saves: the editor's, or the cell's text. A check box saves the form
    // of flag its cell had, "Y" and "N" or "1" and "0".
    QString cellValue(int row, int column) const;
    // The record number of a row minus 1; -1 for a row added in the grid.
    int rowRecord(int row) const;
    // The choice code of a text in a column: an integer below the number of choices, else what the
    // kind's parser reads; -1 for neither.
    int choiceCode(const COXDatabaseColumn &column, const QString &text) const;
    // Selects the combo box entry for a text; true when the text has a choice code.
    bool selectChoice(QComboBox &combo, const COXDatabaseColumn &column, const QString &text) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearColumns();
    void addColumns(const COXDatabaseLayouts::Layout &layout);
    void setUpHeader();
    // Unreadable records are named unless quiet.
    void fillRows(bool quiet = false);
    // Columns after the first that have no stored width fit their titles and texts.
    void fitColumns();
    // A list to choose from leaves no empty room beside its last column.
    void fillWidth();
    // Whether a flag cell is written as a letter: as its text was, or, for a new row, as the first
    // text of its column was.
    bool flagsAsLetters(int row, int column) const;
    // Opens the attached database for filling the grid; a file that is too large or cannot be read
    // as lines is named in a message and not shown.
    bool openShownFile(COXDatabase &database);
    // One message naming the records, at most kNamedRecords of them.
    void nameUnreadableRecords(QStringList records);
    QString readOnlyCellText(const COXDatabaseColumn &column, const QString &field) const;
    QString editableCellText(const COXDatabaseColumn &column, const QString &field) const;
    QTableWidgetItem *plainCell(const QString &text, int record) const;
    QWidget *makeEditor(const COXDatabaseColumn &column, const QString &text, bool forNewRow) const;
    QStringList choicesOf(int valueKind, bool sideChoices) const;
    QStringList materialChoices() const;
    // The layout kind's setting key matches the attached database's file.
    bool isDatabaseOf(const char *settingKey) const;
    QList<int> selectedRowNumbers() const;
    bool rowHasEditors(int row) const;
    // An editor of the row holds a value other than its cell's text.
    bool rowEdited(int row) const;
    // Both texts stand for one choice of the column.
    bool sameChoice(const COXDatabaseColumn &column, const QString &value, const QString &stored) const;
    // A row's fields, written over those of the record it was filled from (none for a new row).
    QStringList rowFields(int row, const QStringList &stored) const;
    // The fields of the record a row was filled from; none for a new row.
    QStringList storedRecord(const COXDatabase &database, int row) const;
    // A row's fields as they are written.
    QStringList writtenFields(const COXDatabase &database, int row, const QStringList &stored) const;
    // A row's line as it is written, without its line end: the record's bytes when no field changed.
    QByteArray rowBytes(const COXDatabase &database, int row) const;
    // What is wrong with the first row added or changed; empty when nothing is.
    QString rowsProblem(COXDatabase &database);
    // What is wrong with a row when it was added or changed, checked as a delivered record is.
    QString rowProblem(const COXDatabase &database, int row, const DatabaseFileCheck::RecordPlace &place,
                       const DatabaseFileCheck::MaterialNames *materials) const;
    // Fills the grid from the file again, edits dropped.
    void reload(bool quiet);
    // Writes the lines over the file; false, with the reason shown, when that failed.
    bool writeLines(COXDatabase &database, const QByteArray &lines);

    COXDatabase *m_partsDatabase = nullptr;
    COXDatabase *m_materialDatabase = nullptr;
    CGraphDatabase *m_graphDatabase = nullptr;
    CPresetsDatabase *m_presetsDatabase = nullptr;
    QList<COXDatabaseColumn *> m_columns; // owned
    bool m_editable = false;
    int m_materialUseField = 6;
    QList<QPersistentModelIndex> m_rowsBeingEdited;
    // Rows added, deleted or committed with other values.
    bool m_edited = false;
    bool m_unreadable = false;
    // The setting key of the editable layout's database; empty for a parts file of no known kind.
    QString m_settingKey;
    // The records whose values the editable grid cannot read.
    QSet<int> m_unreadableRecords;
    // The editable grid's file as it was filled from it: its version, and its records as read,
    // the header first.
    QzanFileStamp m_version;
    QVector<QByteArray> m_records;
    // The header of a new file of the editable layout's kind.
    QByteArray m_newFileHeader;
};
