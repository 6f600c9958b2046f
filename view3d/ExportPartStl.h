#pragma once

#include <QString>

class CRender3DOptions;
class CRocketPart;

// Writes the part's mesh at the options' resolutions to the STL file, binary or ASCII, through the file
// commit: its actor is built on a temporary scene that nothing shows. False when the part has no 3-D
// actor or the file could not be written (reason, when given, then says why and the old file is as it
// was).
bool exportPartSTL(CRocketPart *part, const QString &fileName, const CRender3DOptions &options, bool binary,
                   QString *reason = nullptr);
