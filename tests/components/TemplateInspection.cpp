/*
 * Finds elements and path points in a template page held in memory, and turns a page into an image
 * through a file and an outside converter. The pointers returned by the searches belong to the
 * page and last no longer than it does.
 */
#include "TemplateInspection.h"

#include "svg/QzanPathCommandTable.h"
#include "svg/QzanSvg_File.h"


namespace templatepage {

// Searches depth first, a parent before its children, so with duplicate ids the one met first in
// document order wins.
const QzanSvgBase *elementById(const QzanSvgBase &root, const QString &id)
{
    if (root.getId() == id)
        return &root;
    for (const auto &child : root.getChildren()) {
        if (const QzanSvgBase *found = elementById(*child, id))
            return found;
    }
    return nullptr;
}

const QzanPath *pathById(const QzanSvgBase &root, const QString &id)
{
    // Null both when the id is absent and when it belongs to an element that is not a path.
    return dynamic_cast<const QzanPath *>(elementById(root, id));
}

QList<SubPath> subPaths(const QzanPath &path)
{
    QList<SubPath> result;
    for (const auto &item : path.getD()->items()) {
        // No continue here: the numbers of the move-to itself become the first point of the new
        // sub-path.
        if (item->command() == QzanPathCommandTable::MoveTo)
            result.append(SubPath());
        if (item->command() == QzanPathCommandTable::ClosePath && !result.isEmpty()) {
            result.last().closed = true;
            continue;
        }
        const auto &numbers = item->parameters();
        // Takes the numbers in pairs, so 0, 0, 10, 5 gives (0, 0) and (10, 5); a last number
        // without a partner is dropped, as are points before the first move-to.
        for (std::size_t i = 0; i + 1 < numbers.size() && !result.isEmpty(); i += 2)
            result.last().points.append(QPointF(numbers[i].value(), numbers[i + 1].value()));
    }
    return result;
}

QImage rendered(const QString &rsvgConvert, const QzanSvg &page, const QString &folder, double dpi, QString &error)
{
    // The names are fixed, so a second call with the same folder overwrites the first page and
    // image.
    const QString svgPath = folder + QStringLiteral("/template.svg");
    const QString pngPath = folder + QStringLiteral("/template.png");
    if (QzanSvg_File().write(svgPath, &page) != 0) {
        error = QStringLiteral("the page was not written");
        return QImage();
    }
    const QString resolution = QString::number(dpi);
    if (!orvextest::runTool(rsvgConvert,
                            {QStringLiteral("--dpi-x"), resolution, QStringLiteral("--dpi-y"), resolution,
                             QStringLiteral("-o"), pngPath, svgPath},
                            error))
        return QImage();
    // The image is null as well when the converter succeeded but its file cannot be loaded.
    return QImage(pngPath);
}

} // namespace templatepage
