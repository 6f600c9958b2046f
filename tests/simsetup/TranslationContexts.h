#pragma once

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QTranslator>

// Records the translation context of every text looked up while it is installed; translates nothing.
class TranslationContexts : public QTranslator
{
public:
    TranslationContexts() { QCoreApplication::installTranslator(this); }
    ~TranslationContexts() override { QCoreApplication::removeTranslator(this); }

    QString translate(const char *context, const char *, const char *, int) const override
    {
        m_seen.insert(QString::fromLatin1(context));
        return QString();
    }
    bool isEmpty() const override { return false; }
    // The contexts seen, without the toolkit's own (layout direction, key names).
    QSet<QString> ownContexts() const
    {
        QSet<QString> own = m_seen;
        own.remove(QStringLiteral("QGuiApplication"));
        own.remove(QStringLiteral("QShortcut"));
        return own;
    }

private:
    mutable QSet<QString> m_seen;
};
