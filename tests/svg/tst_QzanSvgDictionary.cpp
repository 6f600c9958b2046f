/*
 * Checks the attribute dictionaries of the SVG element classes and of QzanStyle against
 * hand-written tables. An attribute's place in its class's list is the index that lookups by name
 * must return, so the order of the tables is part of what is tested. The data functions turn the
 * lists into named rows, and each test fetches its row, builds a new object from the class name
 * and questions it by index and by name. Other tests cover out-of-range and unknown attributes,
 * lookups from a reused buffer, and the element kind and names through reset and clone.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanCircle.h"
#include "svg/QzanClipPath.h"
#include "svg/QzanDefs.h"
#include "svg/QzanEllipse.h"
#include "svg/QzanGroup.h"
#include "svg/QzanImage.h"
#include "svg/QzanLine.h"
#include "svg/QzanLinearGradient.h"
#include "svg/QzanMarker.h"
#include "svg/QzanPath.h"
#include "svg/QzanPolygon.h"
#include "svg/QzanPolyline.h"
#include "svg/QzanRadialGradient.h"
#include "svg/QzanRect.h"
#include "svg/QzanStop.h"
#include "svg/QzanStyle.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSymbol.h"
#include "svg/QzanText.h"
#include "svg/QzanTextPath.h"
#include "svg/QzanTref.h"
#include "svg/QzanTspan.h"
#include "svg/QzanUse.h"

#include <QTest>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// One expected attribute. The struct has no index field because the index is the row's position in
// the assembled list: "fill" is the eleventh base row, so its index is 10. Inserting or moving a
// row shifts the expected index of every later one.
struct Entry
{
    const char *name;
    // Expected result of attributeKind. It follows the class as well as the name: "content" has 3
    // in the tspan table and 4 in the tref table.
    int kind;
    // Expected result of attributeType. In these tables each row with type 13 reads back exactly
    // as it was set; the rows whose text changes all have type 16.
    int type;
    const char *sample;
    // Differs from the sample where the value is rewritten on output. For example "#102030" reads
    // back as "rgb(16,32,48)", since hex 10, 20 and 30 are 16, 32 and 48. Null, as in the "-" row,
    // means the read must return false.
    const char *written;
};

// The attribute tables of the element classes and the style, with a sample text per attribute and
// the text it reads back as (null: no text).
const Entry kBaseEntries[] = {
    {"id", 1, 13, "logo", "logo"},
    {"xml:base", 1, 13, "http://example.org/", "http://example.org/"},
    {"externalResourcesRequired", 1, 16, "1", "1"},
    {"class", 1, 13, "axis", "axis"},
    {"style", 1, 13, ".a {fill:red;}", ".a {fill:red;}"},
    {"parent", 4, 16, "x", "unassigned"},
    {"-", 5, 16, "x", nullptr},
    {"color", 1, 16, "#102030", "rgb(16,32,48)"},
    {"color-interpolation", 1, 16, "linearRGB", "linearRGB"},
    {"color-rendering", 1, 16, "optimizeQuality", "optimizeQuality"},
    {"fill", 1, 16, "red", "red"},
    {"fill-opacity", 1, 16, "0.25", "0.25"},
    {"fill-rule", 1, 16, "evenodd", "evenodd"},
    {"stroke", 1, 16, "none", "none"},
    {"stroke-dasharray", 1, 16, "5,3,2", "5,3,2"},
    {"stroke-dashoffset", 1, 16, "1.5mm", "1.5mm"},
    {"stroke-linecap", 1, 16, "round", "round"},
    {"stroke-linejoin", 1, 16, "bevel", "bevel"},
    {"stroke-miterlimit", 1, 16, "4", "4"},
    {"stroke-opacity", 1, 16, "0.5", "0.5"},
    {"stroke-width", 1, 16, "2px", "2px"},
    {"clip-path", 1, 16, "url(#clip1)", "url(#clip1)"},
    {"clip-rule", 1, 16, "evenodd", "evenodd"},
    {"cursor", 1, 13, "pointer", "pointer"},
    {"display", 1, 16, "inline", "inline"},
    {"filter", 1, 13, "url(#blur)", "url(#blur)"},
    {"image-rendering", 1, 16, "optimizeSpeed", "optimizeSpeed"},
    {"mask", 1, 13, "url(#m)", "url(#m)"},
    {"opacity", 1, 16, "0.75", "0.75"},
    {"pointer-events", 1, 16, "visibleStroke", "visibleStroke"},
    {"shape-rendering", 1, 16, "crispEdges", "crispEdges"},
    {"text-rendering", 1, 16, "geometricPrecision", "geometricPrecision"},
    {"visibility", 1, 16, "hidden", "hidden"},
    {"transform", 1, 16, "translate(10,20) rotate(45)", "translate(10,20) rotate(45)"},
};
// A complete list, not an extension of the base table: it has no "style", "parent", "-" or
// "transform" row. The shared names therefore sit at other indexes, such as "fill" at 7 here and
// at 10 in an element.
const Entry kStyleEntries[] = {
    {"id", 1, 13, "logo", "logo"},
    {"xml:base", 1, 13, "http://example.org/", "http://example.org/"},
    {"externalResourcesRequired", 1, 16, "1", "1"},
    {"class", 1, 13, "axis", "axis"},
    {"color", 1, 16, "#102030", "rgb(16,32,48)"},
    {"color-interpolation", 1, 16, "linearRGB", "linearRGB"},
    {"color-rendering", 1, 16, "optimizeQuality", "optimizeQuality"},
    {"fill", 1, 16, "red", "red"},
    {"fill-opacity", 1, 16, "0.25", "0.25"},
    {"fill-rule", 1, 16, "evenodd", "evenodd"},
    {"stroke", 1, 16, "none", "none"},
    {"stroke-dasharray", 1, 16, "5,3,2", "5,3,2"},
    {"stroke-dashoffset", 1, 16, "1.5mm", "1.5mm"},
    {"stroke-linecap", 1, 16, "round", "round"},
    {"stroke-linejoin", 1, 16, "bevel", "bevel"},
    {"stroke-miterlimit", 1, 16, "4", "4"},
    {"stroke-opacity", 1, 16, "0.5", "0.5"},
    {"stroke-width", 1, 16, "2px", "2px"},
    {"clip-path", 1, 16, "url(#clip1)", "url(#clip1)"},
    {"clip-rule", 1, 16, "evenodd", "evenodd"},
    {"cursor", 1, 13, "pointer", "pointer"},
    {"display", 1, 16, "inline", "inline"},
    {"filter", 1, 13, "url(#blur)", "url(#blur)"},
    {"image-rendering", 1, 16, "optimizeSpeed", "optimizeSpeed"},
    {"mask", 1, 13, "url(#m)", "url(#m)"},
    {"opacity", 1, 16, "0.75", "0.75"},
    {"pointer-events", 1, 16, "visibleStroke", "visibleStroke"},
    {"shape-rendering", 1, 16, "crispEdges", "crispEdges"},
    {"text-rendering", 1, 16, "geometricPrecision", "geometricPrecision"},
    {"visibility", 1, 16, "hidden", "hidden"},
    {"font-family", 1, 13, "DejaVu Sans", "DejaVu Sans"},
    {"font-size", 1, 16, "12pt", "12pt"},
    {"font-size-adjust", 1, 16, "0.5", "0.5"},
    {"font-stretch", 1, 16, "condensed", "condensed"},
    {"font-style", 1, 16, "italic", "italic"},
    {"font-variant", 1, 16, "small-caps", "small-caps"},
    {"font-weight", 1, 16, "bold", "bold"},
    {"alignment-baseline", 1, 16, "middle", "middle"},
    {"baseline-shift", 1, 16, "super", "super"},
    {"direction", 1, 16, "rtl", "rtl"},
    {"dominant-baseline", 1, 16, "hanging", "hanging"},
    {"glyph-orientation-horizontal", 1, 16, "90", "90"},
    {"glyph-orientation-vertical", 1, 16, "auto", "auto"},
    {"kerning", 1, 16, "2px", "2px"},
    {"letter-spacing", 1, 16, "3px", "3px"},
    {"text-anchor", 1, 16, "middle", "middle"},
    {"text-decoration", 1, 16, "underline", "underline"},
    {"unicode-bidi", 1, 16, "embed", "embed"},
    {"word-spacing", 1, 16, "1em", "1em"},
};
// Follows the 34 base rows, so "pathLength" has index 34 and "marker-end" has 38.
const Entry kPathEntries[] = {
    {"pathLength", 1, 16, "0.5", "0.5"},
    {"d", 1, 16, "M0 0 L10 0 Z", "M0 0 L10 0 Z"},
    {"marker-start", 1, 13, "url(#start)", "url(#start)"},
    {"marker-mid", 1, 13, "url(#mid)", "url(#mid)"},
    {"marker-end", 1, 13, "url(#end)", "url(#end)"},
};
const Entry kRectEntries[] = {
    {"x", 1, 16, "-12.5", "-12.5"},
    {"y", 1, 16, "3cm", "3cm"},
    {"width", 1, 16, "100%", "100%"},
    {"height", 1, 16, "20pt", "20pt"},
    {"rx", 1, 16, "2", "2"},
    {"ry", 1, 16, "1.5", "1.5"},
};
// Shares its first two names with the ellipse table, then goes on with "r" where the ellipse has
// "rx", so index 36 means a different attribute in each class.
const Entry kCircleEntries[] = {
    {"cx", 1, 16, "10in", "10in"},
    {"cy", 1, 16, "0.5em", "0.5em"},
    {"r", 1, 16, "7px", "7px"},
};
const Entry kEllipseEntries[] = {
    {"cx", 1, 16, "10in", "10in"},
    {"cy", 1, 16, "0.5em", "0.5em"},
    {"rx", 1, 16, "2", "2"},
    {"ry", 1, 16, "1.5", "1.5"},
};
// The marker names come after the four coordinates, which puts "marker-start" at 38 here, against
// 36 in a path and 35 in a polyline.
const Entry kLineEntries[] = {
    {"x1", 1, 16, "1", "1"},
    {"y1", 1, 16, "2", "2"},
    {"x2", 1, 16, "3", "3"},
    {"y2", 1, 16, "4", "4"},
    {"marker-start", 1, 13, "url(#start)", "url(#start)"},
    {"marker-mid", 1, 13, "url(#mid)", "url(#mid)"},
    {"marker-end", 1, 13, "url(#end)", "url(#end)"},
};
const Entry kPolylineEntries[] = {
    {"points", 1, 16, "1,2 3.5,-4", "1,2 3.5,-4"},
    {"marker-start", 1, 13, "url(#start)", "url(#start)"},
    {"marker-mid", 1, 13, "url(#mid)", "url(#mid)"},
    {"marker-end", 1, 13, "url(#end)", "url(#end)"},
};
const Entry kPolygonEntries[] = {
    {"points", 1, 16, "1,2 3.5,-4", "1,2 3.5,-4"},
    {"marker-start", 1, 13, "url(#start)", "url(#start)"},
    {"marker-mid", 1, 13, "url(#mid)", "url(#mid)"},
    {"marker-end", 1, 13, "url(#end)", "url(#end)"},
};

// Shared by QzanSvg, QzanDefs, QzanGroup and QzanSymbol, so a change here moves the expectations
// of all four. It starts at index 34 in the last three but at 44 in QzanSvg, whose own ten rows
// come first.
const Entry kContainerEntries[] = {
    {"enable-background", 1, 13, "new 0 0 10 10", "new 0 0 10 10"},
    {"flood-color", 1, 16, "#102030", "rgb(16,32,48)"},
    {"flood-opacity", 1, 16, "0.25", "0.25"},
    {"color-interpolation-filters", 1, 16, "linearRGB", "linearRGB"},
    {"font-family", 1, 13, "DejaVu Sans", "DejaVu Sans"},
    {"font-size", 1, 16, "12pt", "12pt"},
    {"font-size-adjust", 1, 16, "0.5", "0.5"},
    {"font-stretch", 1, 16, "condensed", "condensed"},
    {"font-style", 1, 16, "italic", "italic"},
    {"font-variant", 1, 16, "small-caps", "small-caps"},
    {"font-weight", 1, 16, "bold", "bold"},
    {"stop-color", 1, 16, "red", "red"},
    {"stop-opacity", 1, 16, "0.5", "0.5"},
    {"color-profile", 1, 13, "sRGB", "sRGB"},
    {"lighting-color", 1, 16, "white", "white"},
    {"marker-start", 1, 13, "url(#start)", "url(#start)"},
    {"marker-mid", 1, 13, "url(#mid)", "url(#mid)"},
    {"marker-end", 1, 13, "url(#end)", "url(#end)"},
    {"alignment-baseline", 1, 16, "middle", "middle"},
    {"baseline-shift", 1, 16, "super", "super"},
    {"direction", 1, 16, "rtl", "rtl"},
    {"dominant-baseline", 1, 16, "hanging", "hanging"},
    {"glyph-orientation-horizontal", 1, 16, "90", "90"},
    {"glyph-orientation-vertical", 1, 16, "auto", "auto"},
    {"kerning", 1, 16, "2px", "2px"},
    {"letter-spacing", 1, 16, "3px", "3px"},
    {"text-anchor", 1, 16, "middle", "middle"},
    {"text-decoration", 1, 16, "underline", "underline"},
    {"unicode-bidi", 1, 16, "embed", "embed"},
    {"word-spacing", 1, 16, "1em", "1em"},
    {"writing-mode", 1, 16, "tb-rl", "tb-rl"},
};
// Used for QzanSymbol only, after the container rows, at indexes 65 and 66. The view box sample
// mixes a comma with spaces and must read back with spaces alone.
const Entry kViewportEntries[] = {
    {"viewBox", 1, 16, "0,0 100 50", "0 0 100 50"},
    {"preserveAspectRatio", 1, 16, "xMinYMax slice", "xMinYMax slice"},
};
// Placed between the base rows and the container rows. "desc" and "version" expect kind 0, the
// same number attributeKind gives for index -1, so kind 0 alone does not tell that an index is
// invalid.
const Entry kSvgEntries[] = {
    {"x", 1, 16, "-12.5", "-12.5"},
    {"y", 1, 16, "3cm", "3cm"},
    {"width", 1, 16, "100%", "100%"},
    {"height", 1, 16, "20pt", "20pt"},
    {"viewBox", 1, 16, "0,0 100 50", "0 0 100 50"},
    {"preserveAspectRatio", 1, 16, "xMinYMax slice", "xMinYMax slice"},
    {"zoomAndPan", 1, 16, "disable", "disable"},
    {"desc", 0, 13, "Rocket", "Rocket"},
    {"version", 0, 13, "1.1", "1.1"},
    {"baseProfile", 1, 13, "full", "full"},
};
// Kept apart from the other svg rows because these three come last in QzanSvg, after the container
// rows: 34 + 10 + 31 = 75 is the index of "currentScale".
const Entry kCurrentViewEntries[] = {
    {"currentScale", 4, 16, "2.5", "2.5"},
    {"currentXTranslate", 4, 16, "10", "10"},
    {"currentYTranslate", 4, 16, "-3", "-3"},
};
const Entry kUseEntries[] = {
    {"x", 1, 16, "5", "5"},
    {"y", 1, 16, "6mm", "6mm"},
    {"width", 1, 16, "10", "10"},
    {"height", 1, 16, "20%", "20%"},
    {"xlink:href", 1, 13, "#part", "#part"},
};
// The first five names match those of the use table. The aspect ratio "none" reads back without an
// added word, unlike "xMaxYMin" in the marker table.
const Entry kImageEntries[] = {
    {"x", 1, 16, "5", "5"},
    {"y", 1, 16, "6mm", "6mm"},
    {"width", 1, 16, "10", "10"},
    {"height", 1, 16, "20%", "20%"},
    {"xlink:href", 1, 13, "images/icon.png", "images/icon.png"},
    {"preserveAspectRatio", 1, 16, "none", "none"},
};
// "xMaxYMin" is given without its second word and must read back as "xMaxYMin meet", so the
// default is written out.
const Entry kMarkerEntries[] = {
    {"refX", 1, 16, "1", "1"},
    {"refY", 1, 16, "2.5", "2.5"},
    {"markerWidth", 1, 16, "3", "3"},
    {"markerHeight", 1, 16, "4mm", "4mm"},
    {"markerUnits", 1, 16, "userSpaceOnUse", "userSpaceOnUse"},
    {"viewBox", 1, 16, "0 0 10 10", "0 0 10 10"},
    {"preserveAspectRatio", 1, 16, "xMaxYMin", "xMaxYMin meet"},
    {"orient", 1, 16, "45", "45"},
};
const Entry kClipPathEntries[] = {
    {"x", 1, 16, "5", "5"},
    {"y", 1, 16, "6mm", "6mm"},
    {"width", 1, 16, "10", "10"},
    {"height", 1, 16, "20%", "20%"},
    {"clipPathUnits", 1, 16, "objectBoundingBox", "objectBoundingBox"},
};
const Entry kLinearGradientEntries[] = {
    {"gradientUnits", 1, 16, "objectBoundingBox", "objectBoundingBox"},
    {"gradientTransform", 1, 16, "rotate(30)", "rotate(30)"},
    {"x1", 1, 16, "0%", "0%"},
    {"y1", 1, 16, "1", "1"},
    {"x2", 1, 16, "100%", "100%"},
    {"y2", 1, 16, "2", "2"},
    {"spreadMethod", 1, 16, "reflect", "reflect"},
    {"xlink:href", 1, 13, "#base", "#base"},
};
// "scale(2)" must read back as "scale(2,2)": a single factor applies to both axes and both are
// written out.
const Entry kRadialGradientEntries[] = {
    {"gradientUnits", 1, 16, "objectBoundingBox", "objectBoundingBox"},
    {"gradientTransform", 1, 16, "scale(2)", "scale(2,2)"},
    {"cx", 1, 16, "50%", "50%"},
    {"cy", 1, 16, "40%", "40%"},
    {"r", 1, 16, "5", "5"},
    {"fx", 1, 16, "1", "1"},
    {"fy", 1, 16, "2", "2"},
    {"spreadMethod", 1, 16, "repeat", "repeat"},
    {"xlink:href", 1, 13, "#base", "#base"},
};
const Entry kStopEntries[] = {
    {"stop-color", 1, 16, "red", "red"},
    {"stop-opacity", 1, 16, "0.25", "0.25"},
    {"offset", 1, 16, "50%", "50%"},
};
// The first five rows hold lists. Their text is written with a space after each item, the last one
// included, so "10,20" becomes "10 20 " and "1mm" becomes "1mm ". The trailing space belongs to
// the expected text and must not be trimmed.
const Entry kTextPositionEntries[] = {
    {"x", 1, 16, "10,20", "10 20 "},
    {"y", 1, 16, "1 2", "1 2 "},
    {"dx", 1, 16, "1mm", "1mm "},
    {"dy", 1, 16, "1em", "1em "},
    {"rotate", 1, 16, "45, 90", "45 90 "},
    {"textLength", 1, 16, "100", "100"},
    {"lengthAdjust", 1, 16, "spacingAndGlyphs", "spacingAndGlyphs"},
};
// Shared by the four text classes, each of which puts a different number of rows before it:
// "font-family" has index 41 in QzanText, 42 in QzanTspan, 43 in QzanTref and 38 in QzanTextPath.
const Entry kTextFontEntries[] = {
    {"font-family", 1, 13, "DejaVu Sans", "DejaVu Sans"},
    {"font-size", 1, 16, "12pt", "12pt"},
    {"font-size-adjust", 1, 16, "0.5", "0.5"},
    {"font-stretch", 1, 16, "condensed", "condensed"},
    {"font-style", 1, 16, "italic", "italic"},
    {"font-variant", 1, 16, "small-caps", "small-caps"},
    {"font-weight", 1, 16, "bold", "bold"},
    {"alignment-baseline", 1, 16, "middle", "middle"},
    {"baseline-shift", 1, 16, "super", "super"},
    {"direction", 1, 16, "rtl", "rtl"},
    {"dominant-baseline", 1, 16, "hanging", "hanging"},
    {"glyph-orientation-horizontal", 1, 16, "90", "90"},
    {"glyph-orientation-vertical", 1, 16, "auto", "auto"},
    {"kerning", 1, 16, "2px", "2px"},
    {"letter-spacing", 1, 16, "3px", "3px"},
    {"text-anchor", 1, 16, "middle", "middle"},
    {"text-decoration", 1, 16, "underline", "underline"},
    {"unicode-bidi", 1, 16, "embed", "embed"},
    {"word-spacing", 1, 16, "1em", "1em"},
};
// Stands between the position and font rows of QzanTspan, at 34 + 7 = 41. The same number is
// expected from rawTextAttributeIndex, so rows added before it must raise that number too.
const Entry kSpanContentEntries[] = {
    {"content", 3, 13, "big", "big"},
};
// "content" also lands on index 41 in QzanTref, yet that class expects -1 as its raw text index.
const Entry kReferenceContentEntries[] = {
    {"content", 4, 13, "big", "big"},
    {"xlink:href", 1, 13, "#label", "#label"},
};
const Entry kTextPathEntries[] = {
    {"startOffset", 1, 16, "10%", "10%"},
    {"method", 1, 16, "stretch", "stretch"},
    {"spacing", 1, 16, "auto", "auto"},
    {"xlink:href", 1, 13, "#curve", "#curve"},
};

// One dictionary under test: an element class or the style.
struct Dictionary
{
    const char *className;
    // Written out as a number instead of taken from the size of entries, so a row dropped from a
    // shared table by mistake does not lower the expected count with it. Keep the two equal when a
    // table changes.
    int count;
    std::vector<Entry> entries;
    // Expected result of rawTextAttributeIndex, with -1 for a class that has none. Only the
    // QzanTspan row sets it.
    int rawTextIndex = -1;
};

// Builds the list of a class that has a single table of its own. Taking the array by reference
// lets the compiler deduce N, so no length has to be kept in step with the table. QzanStyle passes
// false because its table is already complete.
template <std::size_t N> std::vector<Entry> entriesOf(const Entry (&own)[N], bool withBase = true)
{
    std::vector<Entry> all;
    if (withBase)
        all.assign(std::begin(kBaseEntries), std::end(kBaseEntries));
    // The class's own rows must follow the base rows, because the position in this vector is
    // compared with attributeIndex.
    all.insert(all.end(), std::begin(own), std::end(own));
    return all;
}

// The base entries followed by the given tables, in order.
std::vector<Entry> joined(std::initializer_list<std::pair<const Entry *, std::size_t>> tables)
{
    std::vector<Entry> all(std::begin(kBaseEntries), std::end(kBaseEntries));
    // Each pair is a pointer to the first row and a row count, so table + size is the end of the
    // range. The order of the arguments decides the indexes.
    for (const auto &[table, size] : tables)
        all.insert(all.end(), table, table + size);
    return all;
}

// Pairs a table with its length while the array type still shows it. The tables differ in length
// and so in type, and this common pair type lets them share one initializer list.
template <std::size_t N> std::pair<const Entry *, std::size_t> part(const Entry (&table)[N])
{
    return {table, N};
}

// The source of the rows for the entry and counts tests. A class added here also needs a factory
// in makeElement, unless withDictionary handles it by name as it does QzanStyle.
const std::vector<Dictionary> &dictionaries()
{
    // Built once, on the first call, and kept until the program ends, so the tests can hold
    // references to its entries.
    static const std::vector<Dictionary> all = {
        {"QzanSvgBase", 34, std::vector<Entry>(std::begin(kBaseEntries), std::end(kBaseEntries))},
        {"QzanRect", 40, entriesOf(kRectEntries)},
        {"QzanCircle", 37, entriesOf(kCircleEntries)},
        {"QzanEllipse", 38, entriesOf(kEllipseEntries)},
        {"QzanLine", 41, entriesOf(kLineEntries)},
        {"QzanPolyline", 38, entriesOf(kPolylineEntries)},
        {"QzanPolygon", 38, entriesOf(kPolygonEntries)},
        {"QzanPath", 39, entriesOf(kPathEntries)},
        {"QzanStyle", 49, entriesOf(kStyleEntries, false)},
        {"QzanSvg", 78, joined({part(kSvgEntries), part(kContainerEntries), part(kCurrentViewEntries)})},
        {"QzanDefs", 65, entriesOf(kContainerEntries)},
        {"QzanGroup", 65, entriesOf(kContainerEntries)},
        {"QzanSymbol", 67, joined({part(kContainerEntries), part(kViewportEntries)})},
        {"QzanUse", 39, entriesOf(kUseEntries)},
        {"QzanImage", 40, entriesOf(kImageEntries)},
        {"QzanMarker", 42, entriesOf(kMarkerEntries)},
        {"QzanClipPath", 39, entriesOf(kClipPathEntries)},
        {"QzanLinearGradient", 42, entriesOf(kLinearGradientEntries)},
        {"QzanRadialGradient", 43, entriesOf(kRadialGradientEntries)},
        {"QzanStop", 37, entriesOf(kStopEntries)},
        {"QzanText", 60, joined({part(kTextPositionEntries), part(kTextFontEntries)})},
        {"QzanTspan", 61,
         joined({part(kTextPositionEntries), part(kSpanContentEntries), part(kTextFontEntries)}), 41},
        {"QzanTref", 62,
         joined({part(kTextPositionEntries), part(kReferenceContentEntries), part(kTextFontEntries)})},
        {"QzanTextPath", 57, joined({part(kTextPathEntries), part(kTextFontEntries)})},
    };
    return all;
}

// Creates a new element from its class name and hands ownership to the caller. Each lambda makes
// the concrete type, and the std::function signature converts the result to a pointer to the base
// class.
std::unique_ptr<QzanSvgBase> makeElement(const QString &className)
{
    static const std::map<QString, std::function<std::unique_ptr<QzanSvgBase>()>> factories = {
        {"QzanSvgBase", [] { return std::make_unique<QzanSvgBase>(); }},
        {"QzanRect", [] { return std::make_unique<QzanRect>(); }},
        {"QzanCircle", [] { return std::make_unique<QzanCircle>(); }},
        {"QzanEllipse", [] { return std::make_unique<QzanEllipse>(); }},
        {"QzanLine", [] { return std::make_unique<QzanLine>(); }},
        {"QzanPolyline", [] { return std::make_unique<QzanPolyline>(); }},
        {"QzanPolygon", [] { return std::make_unique<QzanPolygon>(); }},
        {"QzanPath", [] { return std::make_unique<QzanPath>(); }},
        {"QzanSvg", [] { return std::make_unique<QzanSvg>(); }},
        {"QzanDefs", [] { return std::make_unique<QzanDefs>(); }},
        {"QzanGroup", [] { return std::make_unique<QzanGroup>(); }},
        {"QzanSymbol", [] { return std::make_unique<QzanSymbol>(); }},
        {"QzanUse", [] { return std::make_unique<QzanUse>(); }},
        {"QzanImage", [] { return std::make_unique<QzanImage>(); }},
        {"QzanMarker", [] { return std::make_unique<QzanMarker>(); }},
        {"QzanClipPath", [] { return std::make_unique<QzanClipPath>(); }},
        {"QzanLinearGradient", [] { return std::make_unique<QzanLinearGradient>(); }},
        {"QzanRadialGradient", [] { return std::make_unique<QzanRadialGradient>(); }},
        {"QzanStop", [] { return std::make_unique<QzanStop>(); }},
        {"QzanText", [] { return std::make_unique<QzanText>(); }},
        {"QzanTspan", [] { return std::make_unique<QzanTspan>(); }},
        {"QzanTref", [] { return std::make_unique<QzanTref>(); }},
        {"QzanTextPath", [] { return std::make_unique<QzanTextPath>(); }},
    };
    // The at() call throws std::out_of_range for a name with no factory, so a misspelt class name
    // cannot yield a null element. "QzanStyle" has no factory either and must not be passed here.
    return factories.at(className)();
}

// Runs the check on a new instance of the named class: an element, or the style.
template <typename Check> void withDictionary(const QString &className, Check check)
{
    // The check is compiled once for QzanStyle and once for QzanSvgBase, which is why the callers
    // pass lambdas with an auto parameter. Whatever they call must exist in both types.
    if (className == "QzanStyle") {
        QzanStyle style;
        check(style);
    } else {
        std::unique_ptr<QzanSvgBase> element = makeElement(className);
        // The check sees the element through its base class, whatever the concrete type. A failing
        // QCOMPARE inside it returns from the lambda only, so a test that adds code after
        // withDictionary would still run that code.
        check(*element);
    }
}

} // namespace

class TestQzanSvgDictionary : public QObject
{
    Q_OBJECT
private slots:
    void entry_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("index");
        for (const Dictionary &dictionary : dictionaries()) {
            for (int i = 0; i < int(dictionary.entries.size()); ++i) {
                // The tag joins class and attribute, as in "QzanRect/x", so a failure names the
                // exact row. That row carries index 34, the first after the base rows.
                QTest::addRow("%s/%s", dictionary.className, dictionary.entries[i].name)
                    << QString(dictionary.className) << i;
            }
        }
    }
    void entry()
    {
        QFETCH(QString, className);
        QFETCH(int, index);
        // Only the class name and index travel through the test data; the rest is looked up again
        // here. The name comes from the same list in entry_data, so the search finds it and the
        // result can be dereferenced.
        const auto found = std::find_if(dictionaries().begin(), dictionaries().end(),
                                        [&](const Dictionary &d) { return className == d.className; });
        const Entry &expected = found->entries[index];
        withDictionary(className, [&](auto &dictionary) {
            // Name to index and index to name are both checked, so a name that occurred twice in
            // one class would fail: a lookup by name returns one index and cannot match both rows.
            QCOMPARE(dictionary.attributeIndex(expected.name), index);
            QCOMPARE(QByteArray(dictionary.attributeName(index)), QByteArray(expected.name));
            QCOMPARE(dictionary.attributeKind(index), expected.kind);
            QCOMPARE(dictionary.attributeType(index), expected.type);
            QVERIFY(dictionary.attributeAddress(index));

            // Setting must report 0 for each row, including "-", whose text cannot be read back
            // afterwards.
            QCOMPARE(dictionary.setAttributeTextAt(index, expected.sample), 0);
            // The starting text shows whether the read wrote anything. The "parent" row relies on
            // it: its read must return true, yet the expected text is this same "unassigned".
            QString text = "unassigned";
            QCOMPARE(dictionary.attributeTextAt(index, text), expected.written != nullptr);
            if (expected.written)
                QCOMPARE(text, QString(expected.written));

            // Sets the same sample again on the same object, this time by name. For a list such as
            // "x" of QzanText the result must still be "10 20 ", so a second set has to replace
            // the items and not append to them.
            QCOMPARE(dictionary.setAttributeTextByName(expected.name, expected.sample), 0);
            QString byName = "unassigned";
            QCOMPARE(dictionary.attributeTextByName(expected.name, byName), expected.written != nullptr);
            // Compared with the text read by index, so the "-" row is covered as well: there both
            // reads return false and both strings must agree.
            QCOMPARE(byName, text);
        });
    }

    // A name looked up from a buffer that then holds another name is looked up anew.
    void aReusedNameBufferFindsItsNewName()
    {
        const QzanPath path;
        // The buffer keeps its address while its text changes. A lookup that remembered only the
        // pointer would still answer 10, the index of "fill", after "stroke" was copied in, where
        // 13 is expected.
        char name[32] = "fill";
        const int32_t fill = path.attributeIndex(name);
        QCOMPARE(fill, path.attributeIndex("fill"));
        qstrcpy(name, "stroke");
        QCOMPARE(path.attributeIndex(name), path.attributeIndex("stroke"));
        QVERIFY(path.attributeIndex(name) != fill);
        // An unknown name in the same buffer must give -1 and not the index found for the previous
        // text.
        qstrcpy(name, "no-such");
        QCOMPARE(path.attributeIndex(name), -1);
    }

    void counts_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rawTextIndex");
        for (const Dictionary &dictionary : dictionaries()) {
            QTest::newRow(dictionary.className)
                << QString(dictionary.className) << dictionary.count << dictionary.rawTextIndex;
        }
    }
    // Complements the entry test: that one proves that the listed attributes exist, this one that
    // nothing follows them. It also fixes the answers for indexes just outside the range and for
    // names that match nothing.
    void counts()
    {
        QFETCH(QString, className);
        QFETCH(int, count);
        QFETCH(int, rawTextIndex);
        withDictionary(className, [&](auto &dictionary) {
            QCOMPARE(dictionary.attributeCount(), count);
            // Valid indexes run from 0 to count - 1, so count itself is the first one past the
            // end. For QzanRect that is 40, as its last attribute, "ry", has index 39.
            QCOMPARE(dictionary.attributeName(count), nullptr);
            QCOMPARE(dictionary.attributeName(-1), nullptr);
            QCOMPARE(dictionary.attributeKind(-1), 0);
            QCOMPARE(dictionary.attributeType(-1), 0);
            QCOMPARE(dictionary.attributeAddress(-1), nullptr);
            QCOMPARE(dictionary.attributeAddress(count), nullptr);
            // Lookup is case-sensitive: "stroke-width" exists in every dictionary, but with a
            // capital S it is not found. Empty and null names also give -1.
            QCOMPARE(dictionary.attributeIndex("Stroke-width"), -1);
            QCOMPARE(dictionary.attributeIndex(""), -1);
            QCOMPARE(dictionary.attributeIndex(nullptr), -1);
            // The two setters differ on a bad target: an unknown name gives the UnknownElement
            // code, while index -1 is ignored and reports 0. A caller that sets by index cannot
            // tell from the result that nothing was stored.
            QCOMPARE(dictionary.setAttributeTextByName("no-such", "1"), int(QzanResult::UnknownElement));
            QCOMPARE(dictionary.setAttributeTextAt(-1, "1"), 0);
            // A failed read must leave the caller's string as it was, so a default placed there
            // beforehand survives.
            QString text = "unchanged";
            QVERIFY(!dictionary.attributeTextAt(-1, text));
            QVERIFY(!dictionary.attributeTextByName("no-such", text));
            QCOMPARE(text, QString("unchanged"));
            QCOMPARE(dictionary.rawTextAttributeIndex(), rawTextIndex);
        });
    }

    void elementKinds_data()
    {
        // The kinds are fixed numbers, not positions in this list: they run from 0 to 23 without
        // 13, and no two classes share one. QzanStyle has no row because makeElement does not
        // build it.
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("elementName");
        QTest::newRow("base") << "QzanSvgBase" << 0 << QByteArray("-");
        QTest::newRow("circle") << "QzanCircle" << 1 << QByteArray("circle");
        QTest::newRow("ellipse") << "QzanEllipse" << 4 << QByteArray("ellipse");
        QTest::newRow("line") << "QzanLine" << 7 << QByteArray("line");
        QTest::newRow("path") << "QzanPath" << 9 << QByteArray("path");
        QTest::newRow("polygon") << "QzanPolygon" << 10 << QByteArray("polygon");
        QTest::newRow("polyline") << "QzanPolyline" << 11 << QByteArray("polyline");
        QTest::newRow("rect") << "QzanRect" << 12 << QByteArray("rect");
        QTest::newRow("clip path") << "QzanClipPath" << 2 << QByteArray("clipPath");
        QTest::newRow("defs") << "QzanDefs" << 3 << QByteArray("defs");
        QTest::newRow("group") << "QzanGroup" << 5 << QByteArray("g");
        QTest::newRow("image") << "QzanImage" << 6 << QByteArray("image");
        QTest::newRow("marker") << "QzanMarker" << 8 << QByteArray("marker");
        QTest::newRow("svg") << "QzanSvg" << 14 << QByteArray("svg");
        QTest::newRow("symbol") << "QzanSymbol" << 15 << QByteArray("symbol");
        QTest::newRow("text") << "QzanText" << 16 << QByteArray("text");
        QTest::newRow("text path") << "QzanTextPath" << 17 << QByteArray("textPath");
        QTest::newRow("tref") << "QzanTref" << 18 << QByteArray("tref");
        QTest::newRow("tspan") << "QzanTspan" << 19 << QByteArray("tspan");
        QTest::newRow("use") << "QzanUse" << 20 << QByteArray("use");
        QTest::newRow("linear gradient") << "QzanLinearGradient" << 21 << QByteArray("linearGradient");
        QTest::newRow("radial gradient") << "QzanRadialGradient" << 22 << QByteArray("radialGradient");
        QTest::newRow("stop") << "QzanStop" << 23 << QByteArray("stop");
    }
    void elementKinds()
    {
        QFETCH(QString, className);
        QFETCH(int, kind);
        QFETCH(QByteArray, elementName);
        const std::unique_ptr<QzanSvgBase> element = makeElement(className);
        QCOMPARE(element->elementKind(), kind);
        QCOMPARE(QByteArray(element->classInfo().elementName), elementName);
        QCOMPARE(QString(element->classInfo().className), className);
        // The kind belongs to the class and not to the resettable state, so it must be the same
        // after a reset.
        element->reset(true);
        QCOMPARE(element->elementKind(), kind);
        // The clone is called through the base class and must still have the kind of the concrete
        // class. The unique_ptr takes ownership of the copy and frees it even when the comparison
        // below ends the test early.
        const std::unique_ptr<QzanSvgBase> copy(element->clone());
        QCOMPARE(copy->elementKind(), kind);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// after the class definition it refers to.
ORVEX_TEST(TestQzanSvgDictionary)
#include "tst_QzanSvgDictionary.moc"
