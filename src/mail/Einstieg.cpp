/*
 * Gates the mail and web windows on the web component and its version, and shows the message for a
 * function the program does not have yet. Browser_Tor is checked first inside each start function.
 * The component's checks come from a single replaceable Browserkomponente, so tests can supply
 * their own answers.
 */
#include "mail/Einstieg.h"

#include "common/Still.h"
#include "mail/frm_eMail.h"
#include "platform/ui/Dialoge.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

using gemeinsam::still;

using ui::MsgBox;
using ui::vbInformation;
using ui::vbOKOnly;

namespace mail {

void nochNichtVorhanden(QWidget *eltern, const QString &funktion)
{
    MsgBox(QStringLiteral("Die Funktion \"%1\" ist in dieser Version von TormandPRO noch nicht vorhanden.").arg(funktion),
           vbOKOnly | vbInformation, QStringLiteral("Noch nicht verfügbar"), eltern);
}

Browserkomponente &browserkomponente()
{
    // A single instance for the whole program, created on first use; tests set its function
    // entries.
    static Browserkomponente b;
    return b;
}

namespace {
bool webEngineVorhanden()
{
    // WebEngine counts as usable when its helper process exists as an executable in Qt's folder
    // for library executables.
    const QString prozess = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
    return QFileInfo(prozess).isExecutable();
}
} // namespace

QString GetIEVersion()
{
    const Browserkomponente &b = browserkomponente();
    // An empty version entry falls back to Qt WebEngine's own version text.
    return b.version ? b.version() : QString::fromLatin1(qWebEngineVersion());
}

bool Browser_Tor(QWidget *eltern)
{
    const Browserkomponente &b = browserkomponente();
    if (!(b.vorhanden ? b.vorhanden() : webEngineVorhanden())) {
        MsgBox(KomponenteFehltText, vbOKOnly | vbInformation, QString(), eltern);
        return false;
    }
    // the whole major number counts, so 10 and later pass
    const auto treffer = QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(GetIEVersion());
    if (treffer.hasMatch() && treffer.captured(1).toLongLong() < 4)
        return false;
    return true;
}

void eMail_starten(QWidget *lesefenster)
{
    still([&] {
        if (!Browser_Tor(lesefenster))
            return;
        // An already open panel is shown and raised instead of a second one being made.
        if (frm_eMail *offen = frm_eMail::offen()) {
            offen->show();
            offen->raise();
            return;
        }
        auto *panel = new frm_eMail(lesefenster);
        panel->show();
        // The panel is placed only after it is shown.
        panel->platzieren();
    });
}

void Webbrowser_starten(QWidget *lesefenster, const std::function<void()> &oeffnen)
{
    still([&] {
        if (!Browser_Tor(lesefenster))
            return;
        if (oeffnen)
            oeffnen();
        else
            nochNichtVorhanden(lesefenster, QStringLiteral("Webbrowser"));
    });
}

} // namespace mail
