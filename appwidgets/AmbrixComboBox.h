#pragma once

#include <QComboBox>

// A picture combo box: its drop-down list is a narrow column of large icons.
class AmbrixComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int PopupWidth = 45;
    static constexpr int PopupIconSize = 100;

    explicit AmbrixComboBox(QWidget *parent = nullptr);

    // Gives the combo a fresh 45 pixel wide list view (the combo deletes the previous one), then
    // opens the list.
    void showPopup() override;
};
