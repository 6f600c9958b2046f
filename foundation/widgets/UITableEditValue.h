#pragma once

#include "foundation/widgets/UIDataMapBase.h"
#include "foundation/widgets/UIUnitKindBinding.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableWidgetItem>

#include <optional>

// A table item of a binder.
class UITableItem : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
};

// Binds a line edit in a table cell to a double, shown in a display unit; the binder is also the
// cell's table item, and sorts by the number in its text.
class UITableEditValue : public UIDataMapBase, public UITableItem
{
    Q_OBJECT
public:
    // The owner is not used; the edit is required and gets a number validator.
    UITableEditValue(QObject *owner, double *value, QWidget *parent, QLineEdit *edit);

    bool Value_to_GUI() override;

    virtual void setUnitKind(int kind, int storedUnit, int displayUnit);
    // The key of the item's own text: numbers give keys in the order of their values (negative
    // ones included) and sort before other texts.
    virtual QString sortKey();

    // Items of this class compare by sort key.
    bool operator<(const QTableWidgetItem &other) const override;

    const UIUnitKindBinding &units() const { return m_units; }
    bool holdsUntakenText() const override;
    void takeUntakenText() override;

public slots:
    // Writes the edit's number, converted to the stored unit; nothing when read-only. A text still
    // as Value_to_GUI showed it leaves the variable, so a rounded number is never written back. A
    // text that is not a number, or an empty one unless 0 shows as blank, is refused and marked, and
    // the variable keeps its value.
    bool GUI_to_Value() override;

protected:
    void fieldLeft() override;

private:
    // Marks the edit while it holds a text that is not a number; true when the text may be taken.
    bool checkText();

    QString buildSortKey() const;

    QPointer<QLineEdit> m_edit;
    UIUnitKindBinding m_units;
    QString m_sortKey;
    // The edit text that shows the variable's current value.
    std::optional<QString> m_syncedText;
};
