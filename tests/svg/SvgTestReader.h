/*
 * Runs the base parser over bytes in memory, with a root state bound to the caller's element.
 */
#pragma once

#include "foundation/QzanXml_ParseManager_Base.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <QBuffer>

#include <memory>

// Reads an XML text whose root element is the given element's into that element.
class SvgTestReader : public QzanXml_ParseManager_Base
{
public:
    explicit SvgTestReader(QzanSvgBase *root) : m_root(root) {}

    // A root of another name gets null, so no state ties it to the element.
    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &name) override
    {
        if (name != QLatin1String(m_root->classInfo().elementName))
            return nullptr;
        return std::make_unique<QzanSvgBase_ParseState>(name, m_root, this);
    }

    int32_t read(const QByteArray &xml)
    {
        // QBuffer takes a pointer to non-const bytes, hence the copy.
        QByteArray bytes = xml;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return parse(&buffer, 1 << 22, report);
    }

    QString report;

private:
    // Not owned: must be non-null and outlive the parse.
    QzanSvgBase *m_root;
};
