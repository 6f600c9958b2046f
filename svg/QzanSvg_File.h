#pragma once

#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXml_ParseManager_Base.h"

#include <QString>

#include <cstdint>
#include <memory>

class QzanSvg;
class QzanSvgBase;

// The reader of an SVG file: knows only the root element "svg", which fills the given root.
class QzanSvg_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit QzanSvg_ParseManager(QzanSvg *root);

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    QzanSvg *m_root;
};

// An SVG file: UTF-8 with an XML declaration, the SVG and XLink namespaces declared on its root
// element, one element per line and text elements on one line each.
class QzanSvg_File : public QzanXmlFile
{
public:
    // The largest SVG file that is read, above a drawing at the element bound of the reader, and the
    // longest text between two element tags (path data included).
    static constexpr qint64 MostBytes = 256 * 1024 * 1024;
    static constexpr int MostTextLength = 4 * 1024 * 1024;

    QzanSvg_File();
    explicit QzanSvg_File(const QString &fileName);
    ~QzanSvg_File() override;

    // Reads the file into root: its attributes over the root's and its elements after the root's
    // children, each linked to its parent. A file that fails to read leaves the root unchanged and
    // the reader's message (with line and column for malformed XML) in the error text. Returns 0,
    // 1006 when the file does not open, 1015 when it does not parse (no "svg" root included), 1047
    // for a null root.
    int32_t read(QzanSvg *root);
    // Writes the element and its subtree to the named file.
    int32_t write(const QString &fileName, const QzanSvgBase *element);
    // Writes the element and its subtree to the file named before. The old file stays until the new
    // one is complete. Returns 0, 1006 when the file cannot be written, 1047 for a null element.
    int32_t writeDocument(const QzanSvgBase *element);

    // The first start tag of a document also declares the namespaces.
    int32_t writeStartTagOpen(const QString &name, int32_t depthStep) override;
    int32_t writeStartTag(const QString &name, int32_t depthStep) override;

private:
    bool m_namespacesPending = false;
};
