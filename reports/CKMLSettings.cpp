/*
 * Describes four nested KML style records to the Qzan element tables and writes, copies and
 * compares them. Each class pairs a static spec list with an ownMember lookup; a row's position in
 * the list is the index ownMember answers, so both must keep the same order. Colours, icons and
 * lines inside a record are child records: writeChildren and writeChildrenB wrap each one in its
 * member element, while copyTo and isEqual go into them after the record's own elements. An empty
 * marker picture gets a default address when written to a QzanXmlFile, without changing the
 * record.
 */
#include "reports/CKMLSettings.h"

#include "reports/KMLMarkerPictures.h"

#include <type_traits>

namespace {

// The row order is the index order of CKMLColor::ownMember: rgb is 0 and alpha is 1.
// CKMLSettingsController reaches the values by the same numbers, so moving a row means changing
// both places.
const QzanElementSpec kColorSpecs[] = {
    {"rgb", QzanElementKind::Attribute, QzanValueType::None},
    {"alpha", QzanElementKind::Attribute, QzanValueType::Number},
};

const QzanElementSpec kIconSpecs[] = {
    {"x", QzanElementKind::Attribute, QzanValueType::Integer},
    {"y", QzanElementKind::Attribute, QzanValueType::Integer},
    {"w", QzanElementKind::Attribute, QzanValueType::Integer},
    {"h", QzanElementKind::Attribute, QzanValueType::Integer},
    {"file", QzanElementKind::Attribute, QzanValueType::Text},
    {"scale", QzanElementKind::Attribute, QzanValueType::Number},
    {"color", QzanElementKind::ChildList, QzanValueType::None},
};

// The colour sits between the two plain values, so extrude has index 2, not 1.
const QzanElementSpec kTrajectorySpecs[] = {
    {"LineWidth", QzanElementKind::Attribute, QzanValueType::Integer},
    {"color", QzanElementKind::ChildList, QzanValueType::None},
    {"extrude", QzanElementKind::Attribute, QzanValueType::None},
};

// The two plain values come first, then the markers in the order of CKMLSettings::Marker and the
// lines in the order of CKMLSettings::Line. markerElement and lineElement take their names from
// these rows, so a swapped row would write one marker under another's name.
const QzanElementSpec kSettingsSpecs[] = {
    {"TrajectoryTimeStep", QzanElementKind::Attribute, QzanValueType::Number},
    {"FavorTrajectoryColrs", QzanElementKind::Attribute, QzanValueType::None},
    {"NominalMarker", QzanElementKind::ChildList, QzanValueType::None},
    {"NominalMarkerHighlight", QzanElementKind::ChildList, QzanValueType::None},
    {"LaunchMarker", QzanElementKind::ChildList, QzanValueType::None},
    {"LaunchMarkerHighlight", QzanElementKind::ChildList, QzanValueType::None},
    {"UncertaintyMarker", QzanElementKind::ChildList, QzanValueType::None},
    {"UncertaintyMarkerHighlight", QzanElementKind::ChildList, QzanValueType::None},
    {"Sustainer", QzanElementKind::ChildList, QzanValueType::None},
    {"Booster1", QzanElementKind::ChildList, QzanValueType::None},
    {"Booster2", QzanElementKind::ChildList, QzanValueType::None},
};

// The number of plain rows ahead of the markers. Markers take rows 2 to 7; with MarkerCount at 6
// the lines start at row 8.
constexpr int kFirstMarkerIndex = 2;
constexpr int kFirstLineIndex = kFirstMarkerIndex + CKMLSettings::MarkerCount;

// The element name, the object and the element's end, as every colour and member element is written.
template <typename Writer, typename Write>
int32_t wrapped(Writer &writer, const char *name, Write &&write)
{
    const QString element = QLatin1String(name);
    // The first non-zero result is returned at once, so a failed start tag or object leaves the
    // element without its end tag.
    if (const int32_t result = writer.writeStartTag(element, 1))
        return result;
    if (const int32_t result = write())
        return result;
    return writer.writeEndTag(element, 1);
}

} // namespace

const char *const CKMLColor::kXmlName = "KMLColor";
const char *const CKMLIcon::kXmlName = "Icon";
const char *const CKMLTrajectory::kXmlName = "Trajectory";
const char *const CKMLSettings::kXmlName = "Settings";

// CKMLColor

const QzanElementSpecTable &CKMLColor::specTable()
{
    // Built on the first call and then shared by all objects of the class.
    static const QzanElementSpecTable table(kColorSpecs);
    return table;
}

CKMLColor::CKMLColor() : m_rgb(QStringLiteral("blue"))
{
}

// Gives the address of the value that row index of kColorSpecs describes. The array is rebuilt on
// each call because it holds addresses inside this very object; a static one would keep pointing
// at the first.
QzanElementMember CKMLColor::ownMember(int index) const
{
    auto *self = const_cast<CKMLColor *>(this);
    const QzanElementMember members[] = {&self->m_rgb, &self->m_alpha};
    return ownEntry(members, index);
}

// CKMLIcon

const QzanElementSpecTable &CKMLIcon::specTable()
{
    static const QzanElementSpecTable table(kIconSpecs);
    return table;
}

CKMLIcon::CKMLIcon() = default;

QzanElementMember CKMLIcon::ownMember(int index) const
{
    auto *self = const_cast<CKMLIcon *>(this);
    // Same order as kIconSpecs. The colour goes in as a QzanChildListMember to match its ChildList
    // row.
    const QzanElementMember members[] = {&self->m_x,    &self->m_y,     &self->m_w,
                                         &self->m_h,    &self->m_file,  &self->m_scale,
                                         QzanChildListMember{&self->m_color}};
    return ownEntry(members, index);
}

// Only the colour is written here, as the other rows of kIconSpecs are attributes.
int32_t CKMLIcon::writeChildren(QzanXmlFile &file) const
{
    return wrapped(file, "color", [&] { return m_color.writeXml(file); });
}

int32_t CKMLIcon::writeChildrenB(QzanXmlStream &stream) const
{
    return wrapped(stream, "color", [&] { return m_color.writeXmlB(stream); });
}

int32_t CKMLIcon::writeXmlWithDefault(QzanXmlFile &file, const QString &defaultFile) const
{
    if (!m_file.isEmpty())
        return writeXml(file);
    // The default goes into a local copy, so this icon still has an empty file after writing.
    CKMLIcon withDefault;
    copyTo(withDefault);
    withDefault.m_file = defaultFile;
    return withDefault.writeXml(file);
}

void CKMLIcon::copyTo(CKMLIcon &target) const
{
    copyOwnElements(target);
    m_color.copyTo(target.m_color);
}

bool CKMLIcon::isEqual(const CKMLIcon &other) const
{
    return ownElementsEqual(other) && m_color.isEqual(other.m_color);
}

// CKMLTrajectory

const QzanElementSpecTable &CKMLTrajectory::specTable()
{
    static const QzanElementSpecTable table(kTrajectorySpecs);
    return table;
}

CKMLTrajectory::CKMLTrajectory() = default;

QzanElementMember CKMLTrajectory::ownMember(int index) const
{
    auto *self = const_cast<CKMLTrajectory *>(this);
    const QzanElementMember members[] = {&self->m_lineWidth, QzanChildListMember{&self->m_color}, &self->m_extrude};
    return ownEntry(members, index);
}

int32_t CKMLTrajectory::writeChildren(QzanXmlFile &file) const
{
    return wrapped(file, "color", [&] { return m_color.writeXml(file); });
}

int32_t CKMLTrajectory::writeChildrenB(QzanXmlStream &stream) const
{
    return wrapped(stream, "color", [&] { return m_color.writeXmlB(stream); });
}

void CKMLTrajectory::copyTo(CKMLTrajectory &target) const
{
    copyOwnElements(target);
    m_color.copyTo(target.m_color);
}

bool CKMLTrajectory::isEqual(const CKMLTrajectory &other) const
{
    return ownElementsEqual(other) && m_color.isEqual(other.m_color);
}

// CKMLSettings

const QzanElementSpecTable &CKMLSettings::specTable()
{
    static const QzanElementSpecTable table(kSettingsSpecs);
    return table;
}

CKMLSettings::CKMLSettings() = default;

// Maps a row of kSettingsSpecs to its member. Index 5 gives m_markers[3], the
// LaunchMarkerHighlight, and index 9 gives m_lines[1], Booster1; 0 and 1 fall through to the plain
// values.
QzanElementMember CKMLSettings::ownMember(int index) const
{
    auto *self = const_cast<CKMLSettings *>(this);
    if (index >= kFirstMarkerIndex && index < kFirstLineIndex)
        return QzanChildListMember{&self->m_markers[index - kFirstMarkerIndex]};
    if (index >= kFirstLineIndex && index < kFirstLineIndex + LineCount)
        return QzanChildListMember{&self->m_lines[index - kFirstLineIndex]};
    const QzanElementMember members[] = {&self->m_trajectoryTimeStep, &self->m_favorTrajectoryColors};
    return ownEntry(members, index);
}

// The argument must be below MarkerCount: 6 would already land on row 8, "Sustainer".
const char *CKMLSettings::markerElement(int which)
{
    return kSettingsSpecs[kFirstMarkerIndex + which].name;
}

const char *CKMLSettings::lineElement(int which)
{
    return kSettingsSpecs[kFirstLineIndex + which].name;
}

// Shared body of writeChildren and writeChildrenB: markers first, then lines, in table order,
// ending at the first non-zero result. withDefaults takes effect only for a QzanXmlFile.
template <typename Writer>
int32_t CKMLSettings::writeMembers(Writer &writer, bool withDefaults) const
{
    for (int i = 0; i < MarkerCount; ++i) {
        const int32_t result = wrapped(writer, markerElement(i), [&]() -> int32_t {
            // The choice is made at compile time because writeXmlWithDefault takes only a
            // QzanXmlFile; an ordinary if would not compile for the stream writer.
            if constexpr (std::is_same_v<Writer, QzanXmlFile>) {
                if (withDefaults)
                    return m_markers[i].writeXmlWithDefault(writer, kmlMarkerPictureUrl(i));
                return m_markers[i].writeXml(writer);
            } else {
                return m_markers[i].writeXmlB(writer);
            }
        });
        if (result)
            return result;
    }
    for (int i = 0; i < LineCount; ++i) {
        const int32_t result = wrapped(writer, lineElement(i), [&]() -> int32_t {
            if constexpr (std::is_same_v<Writer, QzanXmlFile>)
                return m_lines[i].writeXml(writer);
            else
                return m_lines[i].writeXmlB(writer);
        });
        if (result)
            return result;
    }
    return QzanResult::Ok;
}

int32_t CKMLSettings::writeChildren(QzanXmlFile &file) const
{
    return writeMembers(file, true);
}

int32_t CKMLSettings::writeChildrenB(QzanXmlStream &stream) const
{
    return writeMembers(stream, false);
}

// Unlike the substitution during writing, this changes the record itself. A marker that already
// names a file keeps it.
void CKMLSettings::applyDefaultMarkerFiles()
{
    for (int i = 0; i < MarkerCount; ++i) {
        if (m_markers[i].file().isEmpty())
            m_markers[i].setFile(kmlMarkerPictureUrl(i));
    }
}

void CKMLSettings::copyTo(CKMLSettings &target) const
{
    copyOwnElements(target);
    // Each element is copied into the target's existing records, so references to the target's
    // markers and lines stay valid.
    for (int i = 0; i < MarkerCount; ++i)
        m_markers[i].copyTo(target.m_markers[i]);
    for (int i = 0; i < LineCount; ++i)
        m_lines[i].copyTo(target.m_lines[i]);
}

bool CKMLSettings::isEqual(const CKMLSettings &other) const
{
    if (!ownElementsEqual(other))
        return false;
    for (int i = 0; i < MarkerCount; ++i) {
        if (!m_markers[i].isEqual(other.m_markers[i]))
            return false;
    }
    for (int i = 0; i < LineCount; ++i) {
        if (!m_lines[i].isEqual(other.m_lines[i]))
            return false;
    }
    return true;
}
