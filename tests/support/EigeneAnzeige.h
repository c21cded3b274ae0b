#pragma once
// An X display of a test's own (Xvfb), driven by xdotool as a user does: find a window by its
// title, give it the keyboard, press keys, type text.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

// So that no other test's window takes the keys.
class EigeneAnzeige
{
public:
    EigeneAnzeige()
    {
        m_x.setProcessChannelMode(QProcess::SeparateChannels);
        m_x.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
        QElapsedTimer uhr;
        uhr.start();
        while (m_x.state() != QProcess::NotRunning && !m_x.canReadLine() && uhr.elapsed() < 10000)
            m_x.waitForReadyRead(100);
        const QByteArray nummer = m_x.readLine().trimmed();
        if (!nummer.isEmpty())
            name = QStringLiteral(":") + QString::fromLatin1(nummer);
    }
    ~EigeneAnzeige()
    {
        m_x.terminate();
        if (!m_x.waitForFinished(3000)) {
            m_x.kill();
            m_x.waitForFinished(3000);
        }
    }
    QString name;   // empty when Xvfb did not start

    // xdotool on this display; its output.
    QString xdo(const QStringList &argumente) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), argumente);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(3000);
        }
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    // The first visible window whose title contains `titel`; empty after `ms`.
    QString fenster(const QString &titel, int ms = 30000) const
    {
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < ms) {
            const QString id = xdo({"search", "--onlyvisible", "--name", titel}).section(QLatin1Char('\n'), 0, 0);
            if (!id.isEmpty())
                return id;
            QThread::msleep(100);
        }
        return {};
    }
    // The window gets the keyboard, then the keys or the text.
    void tasten(const QString &fenster, const QStringList &tasten) const
    {
        xdo(QStringList{"windowfocus", "--sync", fenster, "key", "--delay", "50"} + tasten);
    }
    // The keyboard layout of the display ("de": umlauts can be typed).
    bool tastatur(const QString &layout) const
    {
        QProcess p;
        p.start(QStringLiteral("setxkbmap"), {QStringLiteral("-display"), name, layout});
        return p.waitForFinished(10000) && p.exitCode() == 0;
    }
    // A picture of the whole screen as a PNG file (ImageMagick's import); false without it.
    bool foto(const QString &datei) const
    {
        QProcess p;
        p.start(QStringLiteral("import"), {QStringLiteral("-display"), name, QStringLiteral("-window"),
                                          QStringLiteral("root"), datei});
        return p.waitForFinished(10000) && p.exitCode() == 0;
    }
    void tippen(const QString &fenster, const QString &text) const
    {
        xdo({"windowfocus", "--sync", fenster, "type", "--delay", "5", text});
    }

private:
    QProcess m_x;
};
