#pragma once
// With TP_SCREENSHOT_DIR set: the whole screen, a moment after the call, as <name>.png there (for
// looking at windows under a window manager); nothing otherwise.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

namespace testenv {
inline void schirmbild(const QString &name)
{
    const QString ordner = qEnvironmentVariable("TP_SCREENSHOT_DIR");
    if (ordner.isEmpty())
        return;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                 QDir(ordner).filePath(name + QStringLiteral(".png"))});
}
} // namespace testenv
