/*
 * Holds the style values of the KML report as nested records: settings contain icons and
 * trajectories, and each of those contains a colour. Every record derives from QzanElementTableOf,
 * which reaches the values by index through the private ownMember and the static specTable. The
 * same index numbers serve the XML writers and the dialog controller, so member tables and enums
 * must stay in step. Children are held by value; the non-const accessors give references for
 * editing in place, while the setters for child records copy into them.
 */
#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanElementTableOf.h"

#include <QString>

#include <cstdint>

// A colour with its opacity (0-1).
class CKMLColor : public QzanElementTableOf<CKMLColor>
{
public:
    static const char *const kXmlName; // "KMLColor"
    // One table per class, not per object; its rows give the names, kinds and value types of the
    // indices that ownMember resolves.
    static const QzanElementSpecTable &specTable();

    CKMLColor();

    QzanColor rgb() const { return m_rgb; }
    void setRgb(double red, double green, double blue) { m_rgb.setRgbF(red, green, blue); }
    void setRgb(const QzanColor &color) { m_rgb = color; }
    double alpha() const { return m_alpha; }
    // Stored as given, without clamping; keeping to the range is up to the caller.
    void setAlpha(double alpha) { m_alpha = alpha; }

    // Assigns a fresh object, so the starting values are set only by the constructor and the
    // member initialisers.
    void reset() { *this = CKMLColor(); }
    // Copying the own elements is enough here, because a colour has no child record.
    void copyTo(CKMLColor &target) const { copyOwnElements(target); }
    bool isEqual(const CKMLColor &other) const { return ownElementsEqual(other); }

private:
    // Opens the private ownMember to the table base.
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    QzanColor m_rgb;
    double m_alpha = 1.0;
};

// A marker's picture: its place in the picture file, the file or web address, scale and tint.
class CKMLIcon : public QzanElementTableOf<CKMLIcon>
{
public:
    static const char *const kXmlName; // "Icon"
    static const QzanElementSpecTable &specTable();

    CKMLIcon();

    int32_t writeChildren(QzanXmlFile &file) const override;
    // Counterpart of writeChildren for the stream writer; both write the colour and must stay
    // alike.
    int32_t writeChildrenB(QzanXmlStream &stream) const override;
    // writeXml with defaultFile written as the file when the icon has none.
    int32_t writeXmlWithDefault(QzanXmlFile &file, const QString &defaultFile) const;

    int32_t x() const { return m_x; }
    void setX(int32_t x) { m_x = x; }
    int32_t y() const { return m_y; }
    void setY(int32_t y) { m_y = y; }
    int32_t w() const { return m_w; }
    void setW(int32_t w) { m_w = w; }
    int32_t h() const { return m_h; }
    void setH(int32_t h) { m_h = h; }
    QString file() const { return m_file; }
    // The bytes are decoded as UTF-8.
    void setFile(const QByteArray &file) { m_file = QString::fromUtf8(file); }
    void setFile(const QString &file) { m_file = file; }
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }
    // Edits through this reference change the icon directly; the dialog controller binds its
    // colour controls to values inside it.
    CKMLColor &color() { return m_color; }
    const CKMLColor &color() const { return m_color; }
    // Copies the values, so later changes to the argument do not reach the icon.
    void setColor(const CKMLColor &color) { color.copyTo(m_color); }

    void reset() { *this = CKMLIcon(); }
    void copyTo(CKMLIcon &target) const;
    bool isEqual(const CKMLIcon &other) const;

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_w = 0;
    int32_t m_h = 0;
    // Empty means that no picture was chosen. That is the condition on which writeXmlWithDefault
    // and CKMLSettings::applyDefaultMarkerFiles put in a default address.
    QString m_file;
    double m_scale = 1.0;
    CKMLColor m_color;
};

// A stage's flight-path line.
class CKMLTrajectory : public QzanElementTableOf<CKMLTrajectory>
{
public:
    static const char *const kXmlName; // "Trajectory"
    static const QzanElementSpecTable &specTable();

    CKMLTrajectory();

    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    int32_t lineWidth() const { return m_lineWidth; }
    void setLineWidth(int32_t width) { m_lineWidth = width; }
    CKMLColor &color() { return m_color; }
    const CKMLColor &color() const { return m_color; }
    void setColor(const CKMLColor &color) { color.copyTo(m_color); }
    bool extrude() const { return m_extrude; }
    void setExtrude(bool extrude) { m_extrude = extrude; }

    void reset() { *this = CKMLTrajectory(); }
    void copyTo(CKMLTrajectory &target) const;
    bool isEqual(const CKMLTrajectory &other) const;

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    // A new line is one unit wide, extruded, and has the default colour of CKMLColor, opaque blue.
    int32_t m_lineWidth = 1;
    CKMLColor m_color;
    bool m_extrude = true;
};

// The look of the KML landing-point report: the trajectory time step, whether landing markers take
// their stage's line colour, six marker pictures and three line styles.
class CKMLSettings : public QzanElementTableOf<CKMLSettings>
{
public:
    static const char *const kXmlName; // "Settings"
    static const QzanElementSpecTable &specTable();

    // The markers in table order.
    enum Marker : int {
        // Each value is the index into m_markers, the row offset in kSettingsSpecs and the number
        // passed to kmlMarkerPictureUrl, so a new marker has to be added in all these places at
        // the same position.
        NominalMarker,
        NominalMarkerHighlight,
        LaunchMarker,
        LaunchMarkerHighlight,
        UncertaintyMarker,
        UncertaintyMarkerHighlight,
        // Not a marker: it gives the count, 6, used as the array size and loop bound.
        MarkerCount
    };
    // The line styles in table order.
    enum Line : int { Sustainer, Booster1, Booster2, LineCount };

    CKMLSettings();

    // Each marker wrapped in its member element and written with its default picture address when
    // its file is empty, then the line styles; writeChildrenB writes no defaults.
    int32_t writeChildren(QzanXmlFile &file) const override;
    // A caller that needs the default addresses in the stream can run applyDefaultMarkerFiles
    // first, which changes the record.
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    double trajectoryTimeStep() const { return m_trajectoryTimeStep; }
    void setTrajectoryTimeStep(double seconds) { m_trajectoryTimeStep = seconds; }
    bool favorTrajectoryColors() const { return m_favorTrajectoryColors; }
    void setFavorTrajectoryColors(bool favor) { m_favorTrajectoryColors = favor; }

    // The argument must be from 0 to MarkerCount - 1, as it indexes the array directly.
    CKMLIcon &marker(int which) { return m_markers[which]; }
    const CKMLIcon &marker(int which) const { return m_markers[which]; }
    // The argument must be from 0 to LineCount - 1.
    CKMLTrajectory &line(int which) { return m_lines[which]; }
    const CKMLTrajectory &line(int which) const { return m_lines[which]; }

    // The named accessors below are shortcuts to the same array elements as marker() and line(),
    // so a change through one is seen through the other.
    CKMLIcon &nominalMarker() { return m_markers[NominalMarker]; }
    void setNominalMarker(const CKMLIcon &icon) { icon.copyTo(m_markers[NominalMarker]); }
    CKMLIcon &nominalMarkerHighlight() { return m_markers[NominalMarkerHighlight]; }
    void setNominalMarkerHighlight(const CKMLIcon &icon) { icon.copyTo(m_markers[NominalMarkerHighlight]); }
    CKMLIcon &launchMarker() { return m_markers[LaunchMarker]; }
    void setLaunchMarker(const CKMLIcon &icon) { icon.copyTo(m_markers[LaunchMarker]); }
    CKMLIcon &launchMarkerHighlight() { return m_markers[LaunchMarkerHighlight]; }
    void setLaunchMarkerHighlight(const CKMLIcon &icon) { icon.copyTo(m_markers[LaunchMarkerHighlight]); }
    CKMLIcon &uncertaintyMarker() { return m_markers[UncertaintyMarker]; }
    void setUncertaintyMarker(const CKMLIcon &icon) { icon.copyTo(m_markers[UncertaintyMarker]); }
    CKMLIcon &uncertaintyMarkerHighlight() { return m_markers[UncertaintyMarkerHighlight]; }
    void setUncertaintyMarkerHighlight(const CKMLIcon &icon) { icon.copyTo(m_markers[UncertaintyMarkerHighlight]); }
    CKMLTrajectory &sustainer() { return m_lines[Sustainer]; }
    void setSustainer(const CKMLTrajectory &line) { line.copyTo(m_lines[Sustainer]); }
    CKMLTrajectory &booster1() { return m_lines[Booster1]; }
    void setBooster1(const CKMLTrajectory &line) { line.copyTo(m_lines[Booster1]); }
    CKMLTrajectory &booster2() { return m_lines[Booster2]; }
    void setBooster2(const CKMLTrajectory &line) { line.copyTo(m_lines[Booster2]); }

    // The member element names of the markers and lines ("NominalMarker", ..., "Booster2").
    static const char *markerElement(int which);
    // Like markerElement, it returns a pointer into the static spec rows, so the caller has
    // nothing to free.
    static const char *lineElement(int which);
    // Gives every marker without a picture file its default picture address.
    void applyDefaultMarkerFiles();

    // Afterwards the marker files are empty again, not filled with the default addresses.
    void reset() { *this = CKMLSettings(); }
    void copyTo(CKMLSettings &target) const;
    bool isEqual(const CKMLSettings &other) const;

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;
    // The body is in the .cpp, which is enough because both of its calls, one for each writer
    // type, are there too.
    template <typename Writer>
    int32_t writeMembers(Writer &writer, bool withDefaults) const;

    double m_trajectoryTimeStep = 1.0;
    bool m_favorTrajectoryColors = true;
    // Held inside the object, so assigning a whole CKMLSettings replaces the contents while
    // addresses of the elements stay valid.
    CKMLIcon m_markers[MarkerCount];
    CKMLTrajectory m_lines[LineCount];
};
