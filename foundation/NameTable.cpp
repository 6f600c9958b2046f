#include "foundation/NameTable.h"

#include <QEvent>
#include <QHash>
#include <QThread>
#include <QVector>

#include <atomic>

namespace {

// Counts the language changes of the application once it watches them; kept translations of an
// older count are stale.
std::atomic<int> languageChanges{0};
std::atomic<bool> watchingLanguage{false};

class LanguageWatch : public QObject
{
public:
    explicit LanguageWatch(QCoreApplication *application)
        : QObject(application)
    {
        application->installEventFilter(this);
        watchingLanguage = true;
    }
    ~LanguageWatch() override
    {
        watchingLanguage = false;
        ++languageChanges;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange && watched == parent())
            ++languageChanges;
        return false;
    }
};

// True when language changes are watched. The watch is set up in the application's thread (an
// event filter works only there); until then, and without an application, nothing is kept.
bool watchLanguage()
{
    if (watchingLanguage)
        return true;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return false;
    new LanguageWatch(application); // deleted with the application
    return true;
}

// The translations a thread keeps: single names, and whole tables as the unit parsers read them.
struct KeptTranslations
{
    QHash<const char *, QString> names;
    QHash<const NamePair *, QVector<QString>> tables;
    int languageChangesSeen = -1;
};

// This thread's translations of the current language; null when nothing can be kept.
KeptTranslations *keptTranslations()
{
    if (!watchLanguage())
        return nullptr;
    thread_local KeptTranslations kept;
    const int changes = languageChanges;
    if (changes != kept.languageChangesSeen) {
        kept.names.clear();
        kept.tables.clear();
        kept.languageChangesSeen = changes;
    }
    return &kept;
}

QString translate(const char *name)
{
    return QCoreApplication::translate("QObject", name);
}

void translateTable(const NamePair *table, int count, QVector<QString> &names)
{
    names.resize(2 * count);
    for (int i = 0; i < count; ++i) {
        names[2 * i] = translate(table[i].longName);
        names[2 * i + 1] = translate(table[i].shortName);
    }
}

} // namespace

QString translatedName(const char *name)
{
    KeptTranslations *kept = keptTranslations();
    if (!kept)
        return translate(name);
    auto found = kept->names.constFind(name);
    if (found == kept->names.constEnd())
        found = kept->names.insert(name, translate(name));
    return found.value();
}

const QVector<QString> &translatedNames(const NamePair *table, int count)
{
    KeptTranslations *kept = keptTranslations();
    if (!kept) {
        thread_local QVector<QString> names;
        translateTable(table, count, names);
        return names;
    }
    auto found = kept->tables.find(table);
    if (found == kept->tables.end() || found->size() != 2 * count) {
        found = kept->tables.insert(table, QVector<QString>());
        translateTable(table, count, found.value());
    }
    return found.value();
}

QString &nameFromTable(const NamePair *table, int count, QString &text, int index, bool longName)
{
    if (index < 0 || index >= count) {
        text.clear();
        return text;
    }
    const NamePair &entry = table[index];
    text = translatedName(longName ? entry.longName : entry.shortName);
    return text;
}
