#pragma once

#include <QString>

// The marker pictures the program ships in the installation's "data/kml" folder, one per marker of
// CKMLSettings (CKMLSettings::Marker), as file names and as the file URLs the report refers to.
QString kmlMarkerPictureName(int marker);
QString kmlMarkerPictureUrl(int marker);
