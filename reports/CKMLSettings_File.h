#pragma once

#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "foundation/QzanXml_ParseManager_Base.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class CKMLColor;
class CKMLIcon;
class CKMLSettings;
class CKMLTrajectory;

// The KML settings file ("KMLSettings.dat"): UTF-8 XML with the root "Settings".
class CKMLSettings_File : public QzanXmlFile
{
public:
    // The settings hold a few dozen short values: the largest file that is read, and the longest
    // text of one of its elements.
    static constexpr qint64 MostBytes = 1024 * 1024;
    static constexpr int MostTextLength = 64 * 1024;

    explicit CKMLSettings_File(const QString &path);

    // Fills the settings from the file without resetting them first: 0; 1047 without settings;
    // 1006 when the file does not open; 1015 when it is no settings file. errorString() says why.
    int32_t read(CKMLSettings *settings);
    // Replaces the file with the settings: 0, 1006 or the element writer's code; a failed write
    // leaves the old file as it was.
    int32_t write(CKMLSettings *settings);

    // The reader's entries of the last read (unknown attributes among them, which do not fail it).
    QStringList readErrors() const { return m_readErrors; }

private:
    QStringList m_readErrors;
};

// An element that holds exactly one object element: any other child fails the read; its own
// attributes and text are ignored.
class CKMLSettings_Wrapper_ParseState : public QzanXml_ParseState_Base
{
public:
    using ChildFactory = std::function<std::unique_ptr<QzanXml_ParseState_Base>(const QString &)>;

    CKMLSettings_Wrapper_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager,
                                    const char *childName, ChildFactory makeChild);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;
    bool setValue(const QString &name, const QString &text) override;
    bool endElement(const QString &name) override;

private:
    QString m_childName;
    ChildFactory m_makeChild;
};

// The "Settings" element: its attributes and the nine member elements.
class CKMLSettings_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CKMLSettings_ParseState(const QString &elementName, CKMLSettings *settings, QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    CKMLSettings *m_settings;
};

// A marker member element holding one "Icon".
class CKMLSettings_Marker_ParseState : public CKMLSettings_Wrapper_ParseState
{
public:
    CKMLSettings_Marker_ParseState(const QString &elementName, CKMLIcon *icon, QzanXml_ParseManager_Base *manager);
};

#define ORVEX_KML_MARKER_STATE(Name)                                                                   \
    class Name : public CKMLSettings_Marker_ParseState                                                 \
    {                                                                                                  \
    public:                                                                                            \
        using CKMLSettings_Marker_ParseState::CKMLSettings_Marker_ParseState;                          \
    };
ORVEX_KML_MARKER_STATE(CKMLSettings_NominalMarker_ParseState)
ORVEX_KML_MARKER_STATE(CKMLSettings_NormalMarkerHighlight_ParseState)
ORVEX_KML_MARKER_STATE(CKMLSettings_LaunchMarker_ParseState)
ORVEX_KML_MARKER_STATE(CKMLSettings_LaunchMarkerHighlight_ParseState)
ORVEX_KML_MARKER_STATE(CKMLSettings_UncertaintyMarker_ParseState)
ORVEX_KML_MARKER_STATE(CKMLSettings_UncertaintyMarkerHighlight_ParseState)
#undef ORVEX_KML_MARKER_STATE

// A line member element holding one "Trajectory".
class CKMLSettings_Line_ParseState : public CKMLSettings_Wrapper_ParseState
{
public:
    CKMLSettings_Line_ParseState(const QString &elementName, CKMLTrajectory *line, QzanXml_ParseManager_Base *manager);
};

#define ORVEX_KML_LINE_STATE(Name)                                                                     \
    class Name : public CKMLSettings_Line_ParseState                                                   \
    {                                                                                                  \
    public:                                                                                            \
        using CKMLSettings_Line_ParseState::CKMLSettings_Line_ParseState;                              \
    };
ORVEX_KML_LINE_STATE(CKMLSettings_Sustainer_ParseState)
ORVEX_KML_LINE_STATE(CKMLSettings_Booster1_ParseState)
ORVEX_KML_LINE_STATE(CKMLSettings_Booster2_ParseState)
#undef ORVEX_KML_LINE_STATE

// "Icon": its attributes and its "color".
class CKMLIcon_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CKMLIcon_ParseState(const QString &elementName, CKMLIcon *icon, QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    CKMLIcon *m_icon;
};

// "Trajectory": its attributes and its "color".
class CKMLTrajectory_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CKMLTrajectory_ParseState(const QString &elementName, CKMLTrajectory *line, QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    CKMLTrajectory *m_line;
};

// A "color" element holding one "KMLColor".
class CKMLSettings_Color_ParseState : public CKMLSettings_Wrapper_ParseState
{
public:
    CKMLSettings_Color_ParseState(const QString &elementName, CKMLColor *color, QzanXml_ParseManager_Base *manager);
};

class CKMLIcon_Color_ParseState : public CKMLSettings_Color_ParseState
{
public:
    using CKMLSettings_Color_ParseState::CKMLSettings_Color_ParseState;
};

class CKMLTrajectory_Color_ParseState : public CKMLSettings_Color_ParseState
{
public:
    using CKMLSettings_Color_ParseState::CKMLSettings_Color_ParseState;
};

// "KMLColor": its attributes.
class CKMLColor_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CKMLColor_ParseState(const QString &elementName, CKMLColor *color, QzanXml_ParseManager_Base *manager);
};

// The reader of a settings file into a settings record.
class CKMLSettings_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit CKMLSettings_ParseManager(CKMLSettings *settings);

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    CKMLSettings *m_settings;
};
