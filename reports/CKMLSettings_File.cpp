/*
 * Moves KML settings between a CKMLSettings record and its XML file. A read runs a chain of parse
 * states that follows the nesting of the elements: Settings, a member element, Icon or Trajectory,
 * color, KMLColor. The states own no settings; they hold pointers into the caller's record and
 * fill it in place. Wrapper states only check the name of the child they hold, and the element
 * table states take the values. Writing needs no states, because the record writes itself into the
 * open file.
 */
#include "reports/CKMLSettings_File.h"

#include "foundation/QzanErrors.h"
#include "reports/CKMLSettings.h"

#include <QLatin1String>

namespace {

using StatePtr = std::unique_ptr<QzanXml_ParseState_Base>;

// Wraps the constructor call in a plain function, because a constructor has no address that a
// table could hold. Each class gives its own instance with one common signature.
template <class State>
StatePtr makeMarkerState(const QString &name, CKMLIcon *icon, QzanXml_ParseManager_Base *manager)
{
    return std::make_unique<State>(name, icon, manager);
}

template <class State>
StatePtr makeLineState(const QString &name, CKMLTrajectory *line, QzanXml_ParseManager_Base *manager)
{
    return std::make_unique<State>(name, line, manager);
}

// The state of each marker member, in CKMLSettings::Marker order.
using MarkerStateMaker = StatePtr (*)(const QString &, CKMLIcon *, QzanXml_ParseManager_Base *);
// The lookup uses the same index for this table, markerElement() and marker(). The array takes its
// length from the entries, so a new marker needs an entry at its place here; with one too few the
// last lookup would run past the end.
const MarkerStateMaker kMarkerStates[] = {
    makeMarkerState<CKMLSettings_NominalMarker_ParseState>,
    makeMarkerState<CKMLSettings_NormalMarkerHighlight_ParseState>,
    makeMarkerState<CKMLSettings_LaunchMarker_ParseState>,
    makeMarkerState<CKMLSettings_LaunchMarkerHighlight_ParseState>,
    makeMarkerState<CKMLSettings_UncertaintyMarker_ParseState>,
    makeMarkerState<CKMLSettings_UncertaintyMarkerHighlight_ParseState>,
};

// The state of each line member, in CKMLSettings::Line order.
using LineStateMaker = StatePtr (*)(const QString &, CKMLTrajectory *, QzanXml_ParseManager_Base *);
const LineStateMaker kLineStates[] = {
    makeLineState<CKMLSettings_Sustainer_ParseState>,
    makeLineState<CKMLSettings_Booster1_ParseState>,
    makeLineState<CKMLSettings_Booster2_ParseState>,
};

} // namespace

// CKMLSettings_File

CKMLSettings_File::CKMLSettings_File(const QString &path) : QzanXmlFile(path)
{
}

// The record must stay alive for the whole call, as the states write through the bare pointer.
// Values taken before a failure stay in it, since nothing here restores them.
int32_t CKMLSettings_File::read(CKMLSettings *settings)
{
    // Cleared before the null check, so that entries of an earlier read do not survive a call that
    // is refused.
    m_readErrors.clear();
    if (!settings) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    CKMLSettings_ParseManager manager(settings);
    const int32_t result = readDocument(manager, MostBytes, MostTextLength);
    // Copied whatever the result, because the manager ends with this call and a successful read
    // can have entries too.
    m_readErrors = manager.errors();
    return result;
}

int32_t CKMLSettings_File::write(CKMLSettings *settings)
{
    if (!settings) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    return writeDocument([this, settings] { return settings->writeXml(*this); });
}

// CKMLSettings_Wrapper_ParseState

CKMLSettings_Wrapper_ParseState::CKMLSettings_Wrapper_ParseState(const QString &elementName,
                                                                 QzanXml_ParseManager_Base *manager,
                                                                 const char *childName, ChildFactory makeChild)
    : QzanXml_ParseState_Base(elementName, manager), m_childName(QLatin1String(childName)),
      m_makeChild(std::move(makeChild))
{
}

// Returning null refuses the element. The comparison is case sensitive, and no count is kept: a
// repeated child gets a fresh state on the same object.
StatePtr CKMLSettings_Wrapper_ParseState::createChildState(const QString &name)
{
    if (name != m_childName)
        return nullptr;
    return m_makeChild(name);
}

bool CKMLSettings_Wrapper_ParseState::setValue(const QString &, const QString &)
{
    return true;
}

// Accepts an element that ended without its child; the object behind it then keeps the values it
// had before the read.
bool CKMLSettings_Wrapper_ParseState::endElement(const QString &)
{
    return true;
}

// CKMLSettings_ParseState

CKMLSettings_ParseState::CKMLSettings_ParseState(const QString &elementName, CKMLSettings *settings,
                                                 QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, settings, QLatin1String(CKMLSettings::kXmlName),
                                      QStringLiteral("CKMLSettings")),
      m_settings(settings)
{
}

// The index whose element name matches also picks the state class and the part of the record to
// fill: the name from markerElement(2) leads to the launch marker state and marker(2).
StatePtr CKMLSettings_ParseState::createChildState(const QString &name)
{
    for (int i = 0; i < CKMLSettings::MarkerCount; ++i) {
        if (name == QLatin1String(CKMLSettings::markerElement(i)))
            return kMarkerStates[i](name, &m_settings->marker(i), manager());
    }
    for (int i = 0; i < CKMLSettings::LineCount; ++i) {
        if (name == QLatin1String(CKMLSettings::lineElement(i)))
            return kLineStates[i](name, &m_settings->line(i), manager());
    }
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

// Member states

CKMLSettings_Marker_ParseState::CKMLSettings_Marker_ParseState(const QString &elementName, CKMLIcon *icon,
                                                               QzanXml_ParseManager_Base *manager)
    : CKMLSettings_Wrapper_ParseState(elementName, manager, CKMLIcon::kXmlName,
                                      [icon, manager](const QString &name) -> StatePtr {
                                          // Runs later, when the child element starts, so the two
                                          // pointers are captured by value; references to the
                                          // constructor's parameters would dangle by then.
                                          return std::make_unique<CKMLIcon_ParseState>(name, icon, manager);
                                      })
{
}

CKMLSettings_Line_ParseState::CKMLSettings_Line_ParseState(const QString &elementName, CKMLTrajectory *line,
                                                           QzanXml_ParseManager_Base *manager)
    : CKMLSettings_Wrapper_ParseState(elementName, manager, CKMLTrajectory::kXmlName,
                                      [line, manager](const QString &name) -> StatePtr {
                                          return std::make_unique<CKMLTrajectory_ParseState>(name, line, manager);
                                      })
{
}

// Serves icons and trajectories alike, since it needs only the address of a colour and not the
// object that owns it.
CKMLSettings_Color_ParseState::CKMLSettings_Color_ParseState(const QString &elementName, CKMLColor *color,
                                                             QzanXml_ParseManager_Base *manager)
    : CKMLSettings_Wrapper_ParseState(elementName, manager, CKMLColor::kXmlName,
                                      [color, manager](const QString &name) -> StatePtr {
                                          return std::make_unique<CKMLColor_ParseState>(name, color, manager);
                                      })
{
}

// Object states

CKMLIcon_ParseState::CKMLIcon_ParseState(const QString &elementName, CKMLIcon *icon,
                                         QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, icon, QLatin1String(CKMLIcon::kXmlName),
                                      QStringLiteral("CKMLIcon")),
      m_icon(icon)
{
}

// The colour is a nested element with two levels of its own, so it is taken out before the element
// table sees the name.
StatePtr CKMLIcon_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String("color"))
        return std::make_unique<CKMLIcon_Color_ParseState>(name, &m_icon->color(), manager());
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

CKMLTrajectory_ParseState::CKMLTrajectory_ParseState(const QString &elementName, CKMLTrajectory *line,
                                                     QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, line, QLatin1String(CKMLTrajectory::kXmlName),
                                      QStringLiteral("CKMLTrajectory")),
      m_line(line)
{
}

StatePtr CKMLTrajectory_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String("color"))
        return std::make_unique<CKMLTrajectory_Color_ParseState>(name, &m_line->color(), manager());
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

CKMLColor_ParseState::CKMLColor_ParseState(const QString &elementName, CKMLColor *color,
                                           QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, color, QLatin1String(CKMLColor::kXmlName),
                                      QStringLiteral("CKMLColor"))
{
}

// CKMLSettings_ParseManager

CKMLSettings_ParseManager::CKMLSettings_ParseManager(CKMLSettings *settings) : m_settings(settings)
{
}

// A document with another root gets no state at all, so none of its content reaches the record.
StatePtr CKMLSettings_ParseManager::createRootState(const QString &elementName)
{
    if (elementName != QLatin1String(CKMLSettings::kXmlName))
        return nullptr;
    return std::make_unique<CKMLSettings_ParseState>(elementName, m_settings, this);
}
