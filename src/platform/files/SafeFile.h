#pragma once
// Every file the programs write goes through here: the settings store, the text kept at close
// (DuvoDUV.bin), saved documents and recordings, and mails, favourites and word-processor
// documents as they come. The new contents go to a temporary file beside the target, unbuffered;
// every write is checked, the file is synced to the disk, and only a complete file is renamed
// over the target. On any failure the temporary file goes, the old file stays exactly as it was,
// and error() says why, in German, for the caller's message.
//
//   QString grund;
//   if (!SafeFile::writeAll(pfad, daten, &grund))
//       MsgBox("Die Datei konnte nicht gespeichert werden. Grund: " + grund);
//
//   SafeFile f(pfad);                   // in parts, e.g. a long recording
//   f.open();
//   f.write(kopf);
//   while (...) f.write(block);         // after a failure further writes do nothing
//   if (!f.commit()) melden(f.error());
//
// A file is never written in place, so its folder must be writable. A symbolic link is followed
// and its target replaced. A replaced file keeps its permissions; a new one gets `newFileMode`
// less the umask. The last step, syncing the folder after the rename, is best effort: the new
// file is complete and in place by then.

#include <QByteArray>
#include <QString>

namespace dateien {

class SafeFile
{
public:
    explicit SafeFile(const QString &path, int newFileMode = 0666);
    ~SafeFile(); // a file that was not committed is discarded
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Creates the temporary file. false (with error()) when that is not possible.
    bool open();
    // Appends to the temporary file (opening it first if need be); false once anything has
    // failed, and after the commit.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &data) { return write(data.constData(), data.size()); }
    // Syncs, closes and renames the file over the target. true only when the target now holds
    // exactly what was written.
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void discard();

    // Why the last step failed; empty while all is well.
    const QString &error() const { return m_error; }
    // The file that is replaced (the path, or the target of a symbolic link).
    const QString &target() const { return m_target; }

    // The whole file in one go.
    static bool writeAll(const QString &path, const QByteArray &data, QString *error = nullptr,
                         int newFileMode = 0666);

    // A temporary file is named `prefix` + ownerPart() + six random letters or digits:
    // "<process id>-<machine>-", where <machine> (twelve hex digits) stands for the host name and
    // the process-id namespace of the writer. A process can only tell whether a process of its
    // own machine and namespace still runs: another one's file (a second computer sharing the
    // home folder, a sandbox) is never taken for a leftover.
    static QString ownerPart();
    // Temporary files of a process that surely no longer runs (left by a crash or a kill: same
    // host and namespace, the process gone), in `folder` and named `prefix` ownerPart() "XXXXXX":
    // removed; the number removed. open() does this for the file it writes (prefix "." + its
    // name + "."); the mail store for its own temporaries.
    static int removeLeftovers(const QString &folder, const QString &prefix);
    static bool leftoverOfDeadProcess(const QString &name, const QString &prefix);
    // Every such temporary file in `folder`, whatever file it was for (a folder of files that are
    // each written once, like the sent mail).
    static int removeAllLeftovers(const QString &folder);

    // The German reason for a system error number (errno).
    static QString reason(int errorNumber);

private:
    bool fail(int errorNumber);

    QString m_path;
    QString m_target;
    QString m_temp;
    QString m_error;
    int m_mode;
    int m_fd = -1;
    bool m_failed = false;
    bool m_committed = false;
};

} // namespace dateien
