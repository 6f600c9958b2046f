#pragma once

#include <QString>

class CRender3DOptions;
class CRocketPart;

// Writes the part's mesh at the options' resolutions to the STL file, binary or ASCII: its actor is
// built on a temporary scene that nothing shows. False when the part has no 3-D actor or the file
// could not be written.
bool exportPartSTL(CRocketPart *part, const QString &fileName, const CRender3DOptions &options, bool binary);
