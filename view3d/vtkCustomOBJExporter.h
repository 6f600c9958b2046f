#pragma once

#include <QString>

#include <vtkExporter.h>
#include <vtkSmartPointer.h>

#include <map>
#include <string>

class vtkActor;
class vtkActorCollection;
class vtkPolyData;
class vtkRenderer;
class vtkTexture;
class QTextStream;
class QzanFileSet;

// Writes the actors of a scene as a Wavefront OBJ file, its MTL file and a PNG file per texture,
// placed for the outside visualiser: centred along x, scaled by 0.0025 and turned -90 degrees
// about z. Texture files are named after the model, so several models share a folder. Include
// only where VTK is linked.
class vtkCustomOBJExporter : public vtkExporter
{
public:
    static vtkCustomOBJExporter *New();

    // Textures taken from an actor's property are written upside down (for the visualiser).
    void setExportFlag(bool flip) { m_exportFlag = flip; }
    // The path of the files in the file system's encoding (QFile::encodeName): the model takes the
    // file name without its ".obj" or ".mtl" ("rocket.v2.obj" writes rocket.v2.obj and rocket.v2.mtl).
    virtual void SetFilePrefix(const char *prefix);
    virtual const char *GetFilePrefix() const;
    QString outputFolder() const { return m_outputFolder; }
    // The set the files of every later write join, to be committed by its owner; null (the default)
    // puts each write's files in place once all of them are complete.
    void setFileSet(QzanFileSet *files) { m_fileSet = files; }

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

    // The next number of each kind of OBJ element; each counts only what was written of its kind.
    struct ElementNumbers
    {
        int vertex = 1;
        int texture = 1;
        int normal = 1;
    };

    void writeActor(vtkActor *actor, QTextStream &obj, QTextStream &mtl, ElementNumbers &next,
                    const double centre[3]);
    void writeMaterial(vtkActor *actor, int number, QTextStream &mtl);
    void addTexture(const std::string &kind, int number, vtkTexture *texture, QTextStream &mtl);
    static vtkSmartPointer<vtkPolyData> surfaceOf(vtkActor *actor);
    static void writeCells(vtkPolyData *data, QTextStream &obj, const ElementNumbers &next);
    bool writeTextures(QzanFileSet &files);
    bool fail(const QString &text);
    bool failOn(const QString &path, const QString &reason);

    bool m_exportFlag = true;
    std::string m_filePrefix;
    std::string m_modelName;
    bool m_hasPrefix = false;
    std::map<std::string, vtkSmartPointer<vtkTexture>> m_textures;
    bool m_flipTextures = false;
    QString m_outputFolder;
    QString m_errorText;
    QzanFileSet *m_fileSet = nullptr;
};
