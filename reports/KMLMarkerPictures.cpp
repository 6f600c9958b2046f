/*
 * Maps a marker number to the name of its shipped picture and to a local file URL for it. The
 * number is the position in the name table, where each picture is followed by its highlighted
 * form: 2 is launch.png, 3 launch-highlight.png.
 */
#include "reports/KMLMarkerPictures.h"

#include "appstate/OrvexPaths.h"

#include <QUrl>

#include <iterator>

namespace {

const char *const kPictureNames[] = {
    "nominal.png",     "nominal-highlight.png",     "launch.png",
    "launch-highlight.png", "uncertainty.png", "uncertainty-highlight.png",
};

} // namespace

QString kmlMarkerPictureName(int marker)
{
    // Numbers outside 0 to 5 give an empty name, and kmlMarkerPictureUrl then yields just the
    // folder's URL.
    if (marker < 0 || marker >= static_cast<int>(std::size(kPictureNames)))
        return QString();
    return QLatin1String(kPictureNames[marker]);
}

QString kmlMarkerPictureUrl(int marker)
{
    QString root;
    installRootPath(root);
    return QUrl::fromLocalFile(root + OrvexFolder::ShippedData + QStringLiteral("/kml/") + kmlMarkerPictureName(marker))
        .toString();
}
