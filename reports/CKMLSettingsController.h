#pragma once

#include "reports/CKMLSettings.h"

#include <QList>
#include <QString>
#include <QWidget>

class CKMLSettingsDlg;
class QCheckBox;
class QLineEdit;
class StyledButton;
class UIDataMapBase;

// Edits the KML settings file in its dialog: OK writes the file, Cancel leaves it as it was.
class CKMLSettingsController : public QWidget
{
    Q_OBJECT
public:
    CKMLSettingsController();

    // Shows the file's settings (the defaults without a readable file) with the rows of the design's
    // stages; true when OK was pressed and the file was written.
    bool exec(QWidget *parent, const QString &path, int stageCount);
    void bindControls();

    const CKMLSettings &settings() const { return m_settings; }

private:
    void bindIcon(CKMLIcon &icon, QLineEdit *scale, QLineEdit *opacity, StyledButton *color, QLineEdit *file);
    void bindLine(CKMLTrajectory &line, StyledButton *color, QLineEdit *opacity, QLineEdit *width, QCheckBox *extrude);
    void showStageRows(int stageCount);

    CKMLSettings m_settings;
    QList<UIDataMapBase *> m_binders;
    CKMLSettingsDlg *m_dialog = nullptr;
};
