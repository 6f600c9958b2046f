#pragma once

#include "foundation/QzanKeywordAttributes.h"
#include "svg/QzanSvgAttribute.h"

class QzanText;
class QzanTextPath;
class QzanTref;
class QzanTspan;

// The layout state of one entered text, tspan or tref while the player measures or draws it: the
// position of the next glyph and the positioning lists still to be read.
struct QzanTextState
{
    double pathDistance = 0; // distance along the text path of the next glyph
    double x = 0;
    double y = 0;
    double dxTotal = 0; // dx and dy shifts accumulated on a text path
    double dyTotal = 0;
    double lineHeight = 0; // height of the painter's font when the state was entered

    const QzanText *textElement = nullptr;
    const QzanTspan *tspanElement = nullptr;
    const QzanTref *trefElement = nullptr;
    const QzanTextPath *textPathElement = nullptr; // the text path enclosing a span

    const QzanCoordinateList *xList = nullptr;
    const QzanCoordinateList *yList = nullptr;
    const QzanLengthList *dxList = nullptr;
    const QzanLengthList *dyList = nullptr;
    int xIndex = 0; // next unread entry of each list
    int yIndex = 0;
    int dxIndex = 0;
    int dyIndex = 0;

    QzanBaseline_shift baselineShift;
    QzanText_anchor textAnchor;
    bool started = false; // the first glyph position has been taken
};

// A text chunk measured for text-anchor: the glyphs from one absolute x position to the next.
struct QzanTextChunk
{
    bool newX = false;
    bool newY = false;
    double width = 0;
};
