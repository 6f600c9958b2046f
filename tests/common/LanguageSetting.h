#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTextCodec>

#include <clocale>

// The C library's language setting of one category, changed for the life of the object and put back
// after it: what a program started under that language gets from the environment. For LC_ALL, Qt's
// default language follows (the language of its widgets).
class LanguageSetting
{
public:
    LanguageSetting(int category, const char *name)
        : m_category(category)
        , m_previousQt(QLocale())
    {
        const char *previous = std::setlocale(category, nullptr);
        m_previous = previous ? previous : "C";
        m_set = std::setlocale(category, name) != nullptr;
        if (m_set && category == LC_ALL)
            QLocale::setDefault(QLocale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)));
    }
    ~LanguageSetting()
    {
        std::setlocale(m_category, m_previous.constData());
        QLocale::setDefault(m_previousQt);
    }
    LanguageSetting(const LanguageSetting &) = delete;
    LanguageSetting &operator=(const LanguageSetting &) = delete;

    // False when the system lacks the language's data.
    bool isSet() const { return m_set; }

    static QString missing(const char *name)
    {
        return QStringLiteral("The language data of %1 is not installed (scripts/install-deps installs locales-all).")
            .arg(QString::fromLatin1(name));
    }

private:
    int m_category;
    QByteArray m_previous;
    QLocale m_previousQt;
    bool m_set = false;
};

// File names in UTF-8 for the life of the object, as under every UTF-8 language setting, whatever
// the language the tests were started under.
class FileNamesInUtf8
{
public:
    FileNamesInUtf8()
        : m_previous(QTextCodec::codecForLocale())
    {
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    }
    ~FileNamesInUtf8() { QTextCodec::setCodecForLocale(m_previous); }
    FileNamesInUtf8(const FileNamesInUtf8 &) = delete;
    FileNamesInUtf8 &operator=(const FileNamesInUtf8 &) = delete;

private:
    QTextCodec *m_previous;
};

// Skips the test where the language's data is missing, or fails it when the environment variable CI
// is set (CI installs every language's data).
#define SET_LANGUAGE_OR_SKIP(variable, category, name)                                       \
    LanguageSetting variable(category, name);                                                \
    if (!variable.isSet()) {                                                                 \
        if (qEnvironmentVariableIsSet("CI"))                                                 \
            QFAIL(qPrintable(LanguageSetting::missing(name)));                               \
        QSKIP(qPrintable(LanguageSetting::missing(name)));                                   \
    }
