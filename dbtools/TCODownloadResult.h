#pragma once

#include "dbtools/TCORecord.h"

#include <QByteArray>
#include <QString>

class QzanElementSpecTable;

// One data file of one motor downloaded from the online motor database ("result"): the file's content
// as base64 text with its format word.
class TCODownloadResult : public TCORecordOf<TCODownloadResult>
{
public:
    enum Element : int { MotorId, SimfileId, Format, Source, Data, InfoUrl, DataUrl, ElementCount };

    static const char *const kXmlName; // "result"
    static const QzanElementSpecTable &specTable();

    TCODownloadResult();
    virtual ~TCODownloadResult();

    virtual void reset();
    virtual TCODownloadResult *clone(TCODownloadResult *target = nullptr) const;
    virtual bool equals(const TCODownloadResult &other) const;

    int32_t motorId() const { return m_motorId; }
    void setMotorId(int32_t id) { m_motorId = id; }
    int32_t simfileId() const { return m_simfileId; }
    void setSimfileId(int32_t id) { m_simfileId = id; }
    QString format() const { return m_texts[Format]; }
    void setFormat(const QString &text) { m_texts[Format] = text; }
    QString source() const { return m_texts[Source]; }
    void setSource(const QString &text) { m_texts[Source] = text; }
    QString data() const { return m_texts[Data]; }
    void setData(const QString &text) { m_texts[Data] = text; }
    QString infoUrl() const { return m_texts[InfoUrl]; }
    void setInfoUrl(const QString &text) { m_texts[InfoUrl] = text; }
    QString dataUrl() const { return m_texts[DataUrl]; }
    void setDataUrl(const QString &text) { m_texts[DataUrl] = text; }

    // The motor file extension of the format word, compared exactly: that of MotorFileFormats, or
    // ".compuroc", else ".unknown_engine_type".
    void fileExtension(QString &extension) const;
    // The data text decoded from base64; characters outside its alphabet are skipped. Always true.
    bool decodedData(QByteArray &bytes) const;

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    QString m_texts[ElementCount]; // the entries of the ids are unused
    int32_t m_motorId = 0;
    int32_t m_simfileId = 0;
};
