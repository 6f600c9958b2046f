#pragma once

#include "foundation/QzanElementTableOf.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class QzanLight;
class QzanLightKit;
class vtkRenderer;

// The lights of a 3-D view: a tree of standard lights and a list of studio lights. A set without
// either lights its renderer with a default studio light. The set owns its lights (with their
// subtrees), its studio lights and the default studio light.
class QzanLightSet : public QzanElementTableOf<QzanLightSet>
{
public:
    static constexpr const char *kXmlName = "LightSet";
    static const QzanElementSpecTable &specTable();
    // The name of the default studio light.
    static const char *const DefaultKitName; // "defaultLightKit"
    // Lights nest at most this deep, in the file and in the editor: a tree of hand-made levels
    // stays far below it, and so every depth-first walk, the tree view and the written file stay small.
    static constexpr int MaxNesting = 32;
    // "Lights are nested deeper than 32 levels."
    static QString tooDeepMessage();
    // A light with its subtree (a new light when null) fits below the parent (the top level when null).
    static bool canHoldBelow(const QzanLight *parent, const QzanLight *light);

    QzanLightSet();
    ~QzanLightSet() override;

    QzanLightSet(const QzanLightSet &) = delete;
    QzanLightSet &operator=(const QzanLightSet &) = delete;

    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    // Empties the description and both lists (deleting what they hold); the id counter and the
    // default studio light stay.
    virtual void resetToDefaults();
    // Copies the description and clones of the lights and studio lights into target (a new set when
    // null); the clones keep the parent links of what they were copied from.
    virtual QzanLightSet *clone(QzanLightSet *target = nullptr) const;
    virtual bool isEqual(const QzanLightSet &other) const;

    QString desc() const { return m_desc; }
    void setDesc(const char *desc) { m_desc = QString::fromUtf8(desc); }
    void setDesc(const QString &desc) { m_desc = desc; }
    // Deletes the current top-level lights, then takes the given ones in order.
    void setLights(const QList<QzanLight *> &lights);
    QList<QzanLight *> &lights() { return m_lights; }
    const QList<QzanLight *> &lights() const { return m_lights; }
    // Takes the given studio lights in order; those of the old list that are not among them are deleted.
    void setLightKits(const QList<QzanLightKit *> &kits);
    QList<QzanLightKit *> &lightKits() { return m_kits; }
    const QList<QzanLightKit *> &lightKits() const { return m_kits; }

    // Takes every light out of the renderer, then adds the switched-on lights of the tree (depth
    // first) and the first switched-on studio light; with neither lights nor studio lights, the
    // default studio light.
    void applyToRenderer(vtkRenderer *renderer);
    // Takes the lights of the tree, the studio lights and the default studio light out of the renderer.
    void removeFromRenderer(vtkRenderer *renderer);
    // The default studio light while it lights a renderer; null otherwise.
    const QzanLightKit *defaultKit() const { return m_defaultKit.get(); }

    // --- Editing

    // A new light with its defaults and the next id, appended to the parent's children or, without
    // a parent, to the top-level lights; null, adding nothing, below a light at MaxNesting.
    QzanLight *addLight(QzanLight *parent);
    // Takes the light with its subtree out of its parent's children (or the top-level list); the
    // caller owns it from then on. False when it is not found.
    bool removeLight(QzanLight *light);
    // The next ids to the light and then its subtree, depth first.
    void renumberLight(QzanLight *light);
    void renumberLights(const QList<QzanLight *> &lights);
    // Relinks every light to the light that holds it and gives every light a fresh id.
    void prepare();
    // The first light with the id, depth first; null for none.
    QzanLight *findLight(int32_t id) const;
    void clearNoDropZones();
    int32_t lastId() const { return m_lastId; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;
    void forgetDefaultKit(vtkRenderer *renderer);

    QString m_desc;
    QList<QzanLight *> m_lights;  // owned
    QList<QzanLightKit *> m_kits; // owned
    int32_t m_lastId = 0;
    std::unique_ptr<QzanLightKit> m_defaultKit;
};
