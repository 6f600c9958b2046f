#pragma once

#include "design/CComponentEditor.h"

#include "model/CRocketPart.h"

class CSubAssembly;
class CSubAssemblyEditor;

// The editor of a sub-assembly: its file name, loading its parts from a sub-assembly file and
// saving them to one, and its location, which moves the group's parts with it. Cancel puts back
// the parts the group had when the editor opened, also after a load.
class CSubAssemblyController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CSubAssemblyController(CSubAssembly *subAssembly);
    ~CSubAssemblyController() override;

    bool buildDialog(QWidget *parent) override;
    void saveOriginalValues() override;
    void restoreOriginalValues() override;
    CSubAssemblyEditor *form() const { return m_form; }

public slots:
    void loadFileFromDisk();
    void saveFileToDisk();
    void locationChanged();

private:
    void hideLocation();
    void forgetOpeningParts();

    CSubAssembly *m_subAssembly;
    CSubAssemblyEditor *m_form = nullptr;
    double m_locationMm = 0; // where the group's parts were last placed for
    UIDataMapBase *m_locationBinder = nullptr;
    CRocketPartList m_openingParts; // owned copies of the group as it opened
};
