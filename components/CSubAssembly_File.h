#pragma once

#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXml_ParseManager_Base.h"

class CSubAssembly;

// A sub-assembly file (".oxa"): UTF-8 XML holding one "SubAssembly" element with its attached parts.
class CSubAssembly_File : public QzanXmlFile
{
public:
    explicit CSubAssembly_File(const QString &fileName = QString());

    // Reads the file into the sub-assembly: 0; 1047 without one; 1006 when the file does not open;
    // 1015 when the XML does not parse or a reader refused it. errorString() says why. What was
    // read before a failure stays in the sub-assembly.
    int32_t read(CSubAssembly *part);
    // Writes the sub-assembly: 0, 1047 without one, or the failing write's code; the file is
    // replaced only by a complete write.
    int32_t write(const CSubAssembly *part);
};

// The reader of a sub-assembly file: its root must be "SubAssembly".
class CSubAssembly_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit CSubAssembly_ParseManager(CSubAssembly *part);

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    CSubAssembly *m_part;
};
