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
        if (CEngineSet *loadout = engineSetAtRow(row))
            emit engineSetSelected(loadout->mountSerialNo());
        setCurrentCell(row, column);
        edit->setCursorPosition(2);
        return false;
    case QEvent::FocusOut:
        edit->setCursorPosition(0);
        if (column == DelayColumn) {
            // Only a delay the user typed is applied; passing through the cell changes nothing.
            if (edit->isModified())
                trackChanges(delayBox(row), row);
        } else if (!edit->hasAcceptableInput()) {
            // A text that is no value: the previous value is shown again.
            if (UIDataMapBase *binder = binderAt(row, column))
                binder->Value_to_GUI();
        }
        return false;
    case QEvent::MouseButtonDblClick:
        selectEngine(row);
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
        if (edit && edit->isModified())
            trackChanges(box, m_delayBoxRows.value(box));
        return false;
    default:
        return false;
    }
}
