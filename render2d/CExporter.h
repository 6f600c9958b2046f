#pragma once

#include <QObject>
#include <QString>

class CRocket;
class QWidget;

// The base of the export commands: the design file being exported (the input) and the file to
// write (the output), the save dialog whose folder it remembers per export kind (section
// "Exporters" of the settings), the refusal to overwrite the input, and the completion message.
// Each export kind sets caption, filter, settings key and default extension and does the writing.
class CExporter : public QObject
{
    Q_OBJECT
public:
    CExporter();
    ~CExporter() override;

    virtual void setCaption(const QString &caption) { m_caption = caption; }
    virtual void setFilter(const QString &filter) { m_filter = filter; }
    virtual void setSettingsKey(const QString &key) { m_settingsKey = key; }
    virtual void setDefaultExtension(const QString &extension) { m_defaultExtension = extension; }
    // Clears the error, names the files (an empty output name is derived from the input) and keeps
    // the rocket; false, with the error text, for no rocket or an output that is the input.
    virtual bool Setup(CRocket *rocket, const QString &inputName, const QString &outputName);
    // The save dialog; true when a file was chosen. The chosen filter's extension is enforced, and a
    // file of the name so made, which the dialog did not ask about, is replaced only when the user
    // says so.
    virtual bool selectOutputFile(QWidget *parent);
    // Whether the output may be written: the name the save dialog gave, a name no file holds, or one
    // whose file the user lets be replaced (asked here, in a box of the title). Forms that let the
    // name be typed ask it before they write.
    bool mayReplaceOutput(QWidget *parent, const QString &title);
    // The base does nothing but fail.
    virtual bool DoConversion();
    virtual bool hasError() { return !m_errorText.isEmpty(); }
    // The error text after a failure, else "Export completed.\nFile: <output>".
    virtual QString reportCompleted();
    // The output named after the input, cut at its first "." and given the extension.
    virtual bool setOutputFromInput(const QString &extension);
    virtual bool setFileNames(const QString &inputName, const QString &outputName, const QString &extension);

    QString defaultExtension() const { return m_defaultExtension; }
    // The output base (without its extension) or the output name.
    QString exportFileName(bool base) const { return base ? m_outputBase : m_outputName; }
    void setOutputName(const QString &name) { m_outputName = name; }
    // The output name as a variable a form can bind.
    QString *outputNameField() { return &m_outputName; }
    QString inputName() const { return m_inputName; }
    CRocket *rocket() const { return m_rocket; }
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString &text) { m_errorText = text; }
    QString caption() const { return m_caption; }
    QString filter() const { return m_filter; }
    QString settingsKey() const { return m_settingsKey; }
    QString lastFolder() const { return m_lastFolder; }

    // The entry of the ";;"-separated filter list that holds the extension; empty when none does.
    static QString filterHolding(const QString &filters, const QString &extension);

private:
    CRocket *m_rocket = nullptr;
    QString m_inputName;
    QString m_outputName;
    QString m_outputBase;
    QString m_confirmedName; // the output name the user agreed to write
    QString m_selectedFilter;
    QString m_message;
    QString m_caption;
    QString m_filter;
    QString m_settingsKey;
    QString m_defaultExtension;
    QString m_errorText;
    QString m_lastFolder;
};
