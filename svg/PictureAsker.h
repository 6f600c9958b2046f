#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// Pictures of files asked for without waiting, by a thread that runs an event loop (the window's, for
// textures). A picture that readPictureFile keeps for its file, or a refusal it keeps, is answered at
// once, before askPictureFile returns. Any other is read through readPictureFile on a thread of the
// readers' pool, which runs as many picture readers side by side as the machine has processors, each
// nicer than the reader home by 10 so that the window goes first, and answered through the asking thread's event loop when its reader is done; a file asked for again
// within the same bound while it is read is read once for all who asked. Nothing waits for a reader
// on the asking thread. The answers still to come when the asker goes are dropped. Work the asker
// does on each picture before it is answered (a texture's canvas painted) may go with the ask, to be
// done on the pool's thread too.
class PictureAsker
{
public:
    // What the asker is given: the picture, or a null picture and the reason it was not read.
    using Answer = std::function<void(const QImage &picture, const QString &reason)>;
    // Work on a picture read, done on a thread of the readers' pool before the picture is answered;
    // not done for a refusal.
    using Prepare = std::function<void(const QImage &picture)>;

    // An asker answered on the thread that makes it.
    PictureAsker();
    ~PictureAsker();
    PictureAsker(const PictureAsker &) = delete;
    PictureAsker &operator=(const PictureAsker &) = delete;

    // Asks for the picture of the file within maxPixels (as readPictureFile reads it). True when it
    // was answered before the call returned.
    bool askPictureFile(const QString &path, qint64 maxPixels, const Answer &answer);
    // The same, the picture prepared first: a picture kept is prepared on the pool too and answered
    // through the event loop; a refusal kept is answered at once.
    bool askPictureFile(const QString &path, qint64 maxPixels, const Answer &answer, const Prepare &prepare);

    // The answers asked for and not given yet.
    int pending() const;
    // Runs this thread's event loop, user input left for later, until every answer asked for has
    // been given: what writes a picture of what it shows (an export) waits so, the window going on.
    void awaitAnswers();

    // Ends the readers that run and reads no more pictures: the program ends. Called when the
    // application object goes.
    static void endReading();

    struct Inbox;

private:
    std::shared_ptr<Inbox> m_inbox;
};
