/*
 * Routes focus and double-click events of the widgets inside the loadout cells: a delay box is
 * known by its entry in m_delayBoxRows, a line edit by its "col" property, and other events go to
 * the base table. Focus entering makes the cell current; focus leaving a delay cell applies a
 * typed or still marked delay through trackChanges.
 */
#include "simsetup/CEngineSetTable.h"

#include "motors/CEngineSet.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

bool CEngineSetTable::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *box = qobject_cast<QComboBox *>(watched); box && m_delayBoxRows.contains(box))
        return filterDelayBox(box, event);
    if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && edit->property("col").isValid())
        return filterEdit(edit, event);
    return QzanTable::eventFilter(watched, event);
}

bool CEngineSetTable::filterEdit(QLineEdit *edit, QEvent *event)
{
    const int row = edit->property("row").toInt();
    const int column = edit->property("col").toInt();
    switch (event->type()) {
    case QEvent::FocusIn:
        // A row without a loadout announces nothing, but its cell still becomes current.
        if (CEngineSet *loadout = engineSetAtRow(row))
            emit engineSetSelected(loadout->mountSerialNo());
        setCurrentCell(row, column);
        edit->setCursorPosition(2);
        return false;
    case QEvent::FocusOut:
        edit->setCursorPosition(0);
        // Only a delay the user typed, or mended, is applied; passing through the cell changes
        // nothing. A text that is no value stays in its cell, marked, for OK to refuse.
        if (column == DelayColumn && (edit->isModified() || isDelayMarked(row)))
            trackChanges(delayBox(row), row);
        return false;
    case QEvent::MouseButtonDblClick:
        selectEngine(row);
        // The event ends here, so the edit does not also select the word under the pointer.
        return true;
    default:
        return false;
    }
}

bool CEngineSetTable::filterDelayBox(QComboBox *box, QEvent *event)
{
    QLineEdit *edit = box->lineEdit();
    switch (event->type()) {
    case QEvent::FocusIn:
        setCurrentCell(box->property("row").toInt(), DelayColumn);
        if (edit) {
            edit->selectAll();
            edit->setFocus();
        }
        return false;
    case QEvent::MouseButtonDblClick:
        if (edit)
            edit->selectAll();
        return false;
    case QEvent::FocusOut:
        // A box that is not editable has no line edit and so never applies anything here.
        if (edit && (edit->isModified() || isDelayMarked(m_delayBoxRows.value(box))))
            trackChanges(box, m_delayBoxRows.value(box));
        return false;
    default:
        return false;
    }
}
