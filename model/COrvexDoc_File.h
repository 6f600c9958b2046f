#pragma once

#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXml_ParseManager_Base.h"

class COrvexDoc;

// A ".rkt" design file: UTF-8 XML holding one "OrvexDocument" element.
class COrvexDoc_File : public QzanXmlFile
{
public:
    explicit COrvexDoc_File(const QString &fileName = QString());

    // Reads the named file into the document: 0; 1047 without a document; 1006 when the file does
    // not open; 1015 when the XML does not parse or a reader refused it. errorString() says why.
    // What was read before a failure stays in the document.
    int32_t read(const QString &fileName, COrvexDoc *document);
    // Writes the document into the file: 0, 1047 without a document, or the failing write's code;
    // the file is replaced only by a complete write.
    int32_t write(const COrvexDoc *document);
};

// The reader of a design file: its root must be "OrvexDocument".
class COrvexDoc_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit COrvexDoc_ParseManager(COrvexDoc *document);

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    COrvexDoc *m_document;
};
