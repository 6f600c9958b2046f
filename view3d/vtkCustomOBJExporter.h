#pragma once

#include <QString>

#include <vtkExporter.h>
#include <vtkSmartPointer.h>

#include <map>
#include <string>

class vtkActor;
class vtkActorCollection;
class vtkRenderer;
class vtkTexture;
class QTextStream;

// Writes the actors of a scene as a Wavefront OBJ file, its MTL file and a PNG file per texture,
// placed for the outside visualiser: centred along x, scaled by 0.0025 and turned -90 degrees
// about z. Include only where VTK is linked.
class vtkCustomOBJExporter : public vtkExporter
{
public:
    static vtkCustomOBJExporter *New();

    void setExportFlag(bool flip) { m_exportFlag = flip; }
    virtual void SetFilePrefix(const char *prefix);
    virtual const char *GetFilePrefix() const;
    QString outputFolder() const { return m_outputFolder; }

    // The scene of the renderer, or of the render window's only renderer. True when every file was
    // written; otherwise errorText() says why.
    bool writeScene(vtkRenderer *renderer);
    // Exactly these actors, placed around the centre. True when every file was written; otherwise
    // errorText() names the file that failed.
    bool writeActors(vtkActorCollection *actors, const double centre[3]);
    // Why the last write failed; empty after a write that succeeded.
    QString errorText() const { return m_errorText; }

protected:
    vtkCustomOBJExporter();
    ~vtkCustomOBJExporter() override;
    void WriteData() override;

private:
    vtkCustomOBJExporter(const vtkCustomOBJExporter &) = delete;
    void operator=(const vtkCustomOBJExporter &) = delete;

    void writeActor(vtkActor *actor, QTextStream &obj, QTextStream &mtl, int &nextVertex, int &nextTexture,
                    const double centre[3]);
    bool writeTextures();
    bool fail(const QString &text);
    bool failOn(const QString &path, const QString &reason);
    void addTexture(const std::string &name, vtkTexture *texture, QTextStream &mtl);

    bool m_exportFlag = true;
    std::string m_filePrefix;
    bool m_hasPrefix = false;
    std::map<std::string, vtkSmartPointer<vtkTexture>> m_textures;
    bool m_flipTextures = false;
    QString m_outputFolder;
    QString m_errorText;
};
