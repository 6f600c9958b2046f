#pragma once

#include <QFile>
#include <QString>

#include <memory>

class QIcon;
class QImage;
class QPixmap;
class RegularFile;

// The reason every reader gives for a name that leads to no plain file (a pipe, a folder, a device):
// "It is not a plain file."
QString notAPlainFileText();

// The reason a reader gives for a file larger than its bound, the bound named:
// "The file is larger than 32 MB, the most that is read."
QString fileTooLargeText(qint64 maxBytes);
// The largest bound a reader may give, two terabytes: more than any file the programs read (a run's
// sample file, read by its count of records, included). A bound past it, or below 0, stands for no
// bound and is refused: "No file is read to a bound of %1 bytes, past the most, %2."
constexpr qint64 MostFileBytes = qint64(2) * 1024 * 1024 * 1024 * 1024;
// A count of bytes as the readers name their bounds: "32 MB", "64 KB" or "1,000 bytes".
QString byteCountText(qint64 bytes);

// How a name within a folder was opened by openRegularFileIn.
enum class FolderFileOpening {
    Opened,
    NotThere, // nothing of the name in the folder
    Refused,  // the reason says why
};

// A folder opened (a handle of its place, nothing of it read) with the file read in it, by
// openRegularFileWithFolder: the names within it are found beneath this folder, whatever its name
// leads to later. Its copies share the handle, which the last of them closes; none is open when made
// otherwise.
class FolderHandle
{
public:
    FolderHandle() = default;

    bool isOpen() const { return m_handle != nullptr; }
    int handle() const { return m_handle ? *m_handle : -1; }
    // The absolute name the folder was opened by, which names the files found in it.
    const QString &name() const { return m_name; }

private:
    friend bool openRegularFileWithFolder(RegularFile &, qint64, FolderHandle &, QString &);

    FolderHandle(int handle, const QString &name);

    std::shared_ptr<const int> m_handle;
    QString m_name;
};

// A file opened for reading through openRegularFile: its reads end at the size the file had when it
// was opened, so a file that grows meanwhile is read no further. Opened any other way (for writing) it
// is a plain QFile.
class RegularFile : public QFile
{
public:
    RegularFile() = default;
    explicit RegularFile(const QString &name);

    qint64 size() const override;
    bool atEnd() const override;
    void close() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 readLineData(char *data, qint64 maxSize) override;

private:
    friend bool openRegularFile(RegularFile &, qint64, const QString &, QString &);
    friend bool openRegularFileWithFolder(RegularFile &, qint64, FolderHandle &, QString &);
    friend FolderFileOpening openRegularFileIn(RegularFile &, const FolderHandle &, const QString &, qint64, QString &);

    // Opens the file on the handle, opened without waiting, when it is a regular file within maxBytes;
    // the handle is closed otherwise.
    bool openHandle(int handle, qint64 maxBytes, const QString &notRegular, QString &reason);

    // The size at opening; negative when the file was not opened by openRegularFile.
    qint64 m_readEnd = -1;
};

// The one way the programs open a file for reading: the file's name is opened only when it names a
// regular file, so a pipe or a device never makes the program wait, also when one is put in the file's
// place meanwhile, and only when it holds at most maxBytes, the bound of its kind that its reader
// states, so that nothing is read of a file larger than the reader handles (a bound past
// MostFileBytes is refused before the name is opened). False when it is no
// regular file (reason: notRegular), is larger (reason: fileTooLargeText) or cannot be opened
// (reason: the system's). The file is opened on its handle, so its fileName() is empty from then on
// (also after it is closed): the caller keeps the name.
bool openRegularFile(RegularFile &file, qint64 maxBytes, const QString &notRegular, QString &reason);
// The same with the reason notAPlainFileText().
bool openRegularFile(RegularFile &file, qint64 maxBytes, QString &reason);

// The same, and the folder the file's name lies in, from one look-up: the folder's name is opened
// first, then the file's last name within that folder (a link there followed as above), so that the
// folder is the one the file was read from, wherever its name leads meanwhile.
bool openRegularFileWithFolder(RegularFile &file, qint64 maxBytes, FolderHandle &folder, QString &reason);

// The reason the gate gives for a name that leads out of the folder it is read in: "The name leads out
// of the folder where it is read."
QString outsideFolderText();

// The same for a file a name leads to within a folder opened before (an SVG picture's image in the
// folder the picture was read from): the name is resolved only beneath the folder's handle, never
// through the folder's name again, so an absolute name, a ".." that leads out, a link that
// leads out (any link to an absolute name) and the kernel's links of /proc are refused
// (outsideFolderText) before anything out of the folder is opened; links within the folder are
// followed. Then the file is opened only when it is a regular file within maxBytes, as above.
FolderFileOpening openRegularFileIn(RegularFile &file, const FolderHandle &folder, const QString &name,
                                    qint64 maxBytes, QString &reason);

// The icon or the picture of one of the program's resources, whose names begin with ':'
// (":/images/..."); null for any other name, so that no file is read through them.
QIcon resourceIcon(const char *resource);
QPixmap resourcePixmap(const char *resource);
QImage resourceImage(const QString &resource);
