#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QPointer>
#include <QTextEdit>

#include <optional>

// Binds a text edit to a string as plain text, so that a text holding markup reads back unchanged.
// Connects no signal of the edit: the owner takes the value when it asks all binders.
class UITextEditValue : public UIDataMapBase
{
    Q_OBJECT
public:
    UITextEditValue(QWidget *parent, const QString &name, QTextEdit *edit, QString *value);

    QWidget *widget() const override;
    bool Value_to_GUI() override;
    // Writes the edit's plain text; a text still as Value_to_GUI showed it leaves the variable.
    bool GUI_to_Value() override;

private:
    QPointer<QTextEdit> m_edit;
    // The edit text that shows the variable's current value.
    std::optional<QString> m_syncedText;
};
