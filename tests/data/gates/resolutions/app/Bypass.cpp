// A resolution field bound through the gate, and one bound around it.
void bind(Dialog &d, CRender3DOptions &o, UIDataMapList &binders)
{
    binders << bindMeshResolution(this, d.vtknRadialResolutionEdit, &o.radialResolution, MeshResolution::Radial);
    binders << new UIEditValue(this, QString(), d.vtknCircumferentialResolutionEdit,
                               &o.circumferentialResolution);
}
