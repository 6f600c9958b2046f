#pragma once

#include "svg/QzanPaintWork.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// SVG pictures (a texture, the picture of an image element) drawn by the program's own SVG reader and
// painter player, whose image elements read their pictures through readPictureFile: nothing the
// document names is opened any other way.
namespace SvgPicture {

// The largest SVG picture read, and the most tags (element tags, comments and declarations: every
// "<") it holds, which bound the elements the reader makes of it.
constexpr qint64 MostBytes = 2 * 1024 * 1024;
constexpr qint64 MostTags = 10000;
// The work of drawing one: ten elements a tag, through uses, and its area covered 64 times.
constexpr QzanPaintBound PaintBound{10 * MostTags, 64};

// The document drawn at the size its root's width and height give (absolute units at 96 pixels an
// inch), or its viewBox's where they give none, on a transparent ground, when that size holds at most
// maxPixels. A null image with the reason otherwise: larger than the bounds, drawing past the bound
// of its work (PaintBound), not an SVG document the reader reads, no size, or an SVG picture named
// while another is drawn (an image element's picture is drawn one level deep at most).
QImage draw(const QByteArray &document, qint64 maxPixels, QString &reason);

} // namespace SvgPicture
