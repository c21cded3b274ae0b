/*
 * Wraps small desktop services in free functions: stacking for a widget's top-level window,
 * opening addresses through a replaceable opener, and looking up the user's XDG folders. The
 * opener given to setUrlOeffner is kept in one global and used by every UrlOeffnen call until an
 * empty one is set again.
 */
#include "platform/system/Plattform.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWidget>

namespace systemnah {

namespace {
std::function<bool(const QUrl &)> g_urlOeffner;
} // namespace

bool setzeImmerOben(QWidget *fenster, bool oben, bool aktivieren)
{
    if (!fenster)
        return false;
    // Works on the top-level window, so any child widget can be passed.
    QWidget *w = fenster->window();
    const bool sichtbar = w->isVisible();
    // The flag is changed only when it differs, since setting it hides a visible window.
    if (bool(w->windowFlags() & Qt::WindowStaysOnTopHint) != oben)
        w->setWindowFlag(Qt::WindowStaysOnTopHint, oben);
    // Checked against the visibility from before the flag change.
    if (sichtbar && !w->isVisible()) { // changing the flags hides the window
        const bool ohne = w->testAttribute(Qt::WA_ShowWithoutActivating);
        // The new show activates the window only when aktivieren asks for it; the attribute's
        // earlier value is put back afterwards.
        w->setAttribute(Qt::WA_ShowWithoutActivating, !aktivieren);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, ohne);
    }
    // A hidden window is neither raised nor activated.
    if (aktivieren && w->isVisible()) {
        w->raise();
        w->activateWindow();
    }
    return true;
}

bool nachVorn(QWidget *fenster, bool aktivieren)
{
    if (!fenster)
        return false;
    QWidget *w = fenster->window();
    w->raise();
    if (aktivieren)
        w->activateWindow();
    return true;
}

bool UrlOeffnen(const QUrl &url)
{
    if (!url.isValid())
        return false;
    // An installed opener gets every valid address; invalid ones are refused before it is called.
    if (g_urlOeffner)
        return g_urlOeffner(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOeffner(std::function<bool(const QUrl &)> oeffner)
{
    g_urlOeffner = std::move(oeffner);
}

QUrl Webadresse(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QUrl();
    static const QRegularExpression mitSchema(QStringLiteral("^[a-z][a-z0-9+.-]*://"),
                                              QRegularExpression::CaseInsensitiveOption);
    return QUrl(mitSchema.match(t).hasMatch() ? t : QStringLiteral("https://") + t);
}

QString benutzerordner(Benutzerordner art)
{
    auto ort = [](QStandardPaths::StandardLocation l) { return QStandardPaths::writableLocation(l); };
    switch (art) {
    case Benutzerordner::Schreibtisch: return ort(QStandardPaths::DesktopLocation);
    case Benutzerordner::Dokumente: return ort(QStandardPaths::DocumentsLocation);
    case Benutzerordner::Musik: return ort(QStandardPaths::MusicLocation);
    case Benutzerordner::Bilder: return ort(QStandardPaths::PicturesLocation);
    case Benutzerordner::Videos: return ort(QStandardPaths::MoviesLocation);
    case Benutzerordner::Downloads: return ort(QStandardPaths::DownloadLocation);
    case Benutzerordner::Vorlagen: {
        // XDG_TEMPLATES_DIR is not among Qt's locations; its default is ~/Vorlagen or ~/Templates.
        const QString heim = QDir::homePath();
        // Vorlagen is tried before Templates; the first that exists wins, and "" is returned when
        // neither does.
        for (const QString &n : {QStringLiteral("Vorlagen"), QStringLiteral("Templates")})
            if (QDir(heim + QLatin1Char('/') + n).exists())
                return heim + QLatin1Char('/') + n;
        return QString();
    }
    case Benutzerordner::Daten: return ort(QStandardPaths::GenericDataLocation);
    case Benutzerordner::Einstellungen: return ort(QStandardPaths::GenericConfigLocation);
    case Benutzerordner::Persoenlich: return QDir::homePath();
    case Benutzerordner::Favoriten: {
        // The program's own favourites folder: $XDG_DATA_HOME/TormandPRO/Favoriten (made on demand).
        const QString daten = ort(QStandardPaths::GenericDataLocation);
        if (daten.isEmpty())
            return QString();
        const QString pfad = daten + QStringLiteral("/TormandPRO/Favoriten");
        // The folder is made on each call before its path is returned.
        QDir().mkpath(pfad);
        return pfad;
    }
    case Benutzerordner::Schriften: return ort(QStandardPaths::FontsLocation);
    case Benutzerordner::Temp: return ort(QStandardPaths::TempLocation);
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

QString Betriebssystemname()
{
    return QSysInfo::prettyProductName();
}

} // namespace systemnah
