#pragma once

#include "common/OutsideTools.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

// Looks into cut-out template pages: elements by id, the points of paths, and the page as an
// outside SVG renderer draws it.
namespace templatepage {

// The first element of the subtree (the root included) with the id; null when there is none.
const QzanSvgBase *elementById(const QzanSvgBase &root, const QString &id);
const QzanPath *pathById(const QzanSvgBase &root, const QString &id);

// The sub-paths of absolute move-to and line-to data, each as its points in drawing units, and
// whether each was closed.
struct SubPath
{
    QVector<QPointF> points;
    bool closed = false;
};
QList<SubPath> subPaths(const QzanPath &path);

// Writes the page to a file of the folder and renders it with rsvg-convert (its path from
// REQUIRE_TOOL) at the resolution (dots per inch); a null image and the tool's output in error when
// that fails.
QImage rendered(const QString &rsvgConvert, const QzanSvg &page, const QString &folder, double dpi, QString &error);

} // namespace templatepage
