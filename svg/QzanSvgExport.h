#pragma once

#include <QString>

#include <cstdint>

class QzanSvg;

// Base of the exporters that turn an SVG document into a file of another format.
class QzanSvgExport
{
public:
    // The document stays the caller's.
    QzanSvgExport(QzanSvg *document, const QString &fileName);
    virtual ~QzanSvgExport();

    QzanSvgExport(const QzanSvgExport &) = delete;
    QzanSvgExport &operator=(const QzanSvgExport &) = delete;

    // Writes the file: 0 on success, else a result code with the error text set. The base writes
    // nothing and returns -1.
    virtual int32_t exportFile();

    QzanSvg *document() const { return m_document; }
    QString fileName() const { return m_fileName; }
    // Empty until an export fails.
    QString errorText() const { return m_errorText; }

protected:
    void setErrorText(const QString &text) { m_errorText = text; }

private:
    QzanSvg *m_document;
    QString m_fileName;
    QString m_errorText;
};
