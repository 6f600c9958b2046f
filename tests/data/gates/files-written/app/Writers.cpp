// The 3-D toolkit's writers given a file's name around the file commit: each must be named.
void bypasses(vtkSTLWriter *writer, vtkOBJExporter *exporter, const QByteArray &name)
{
    writer->SetFileName(name.constData());
    exporter->SetFilePrefix(name.constData());
    exporter->SetTexturePrefix(name.constData());
}

// A name that writes no file: not named.
void passes(QLabel *label)
{
    label->setObjectName(QStringLiteral("SetFileName"));
}
