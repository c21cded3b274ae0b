/*
 * Builds the web window: a row of fifteen buttons, an address box and a QWebEngineView. Its page
 * (Webseite) opens no new windows and lets through only navigations that Adresse_erlaubt accepts,
 * and every window shares one profile stored in the user data folder. Typed net addresses, F5, the
 * home page and the search page run the online check before loading. Timer1, first started by a
 * Timer2 tick, runs the Lesezustand script every half second; the answer decides which reading
 * buttons show and which title the window has (Leseknoepfe_fuer). Favourites open in a
 * FrmBookmarks picker that calls back into navigieren, and printing ends in Seite_drucken through
 * either a preview or a print dialog.
 */
#include "web/frmTormandWEB.h"
#include "web/Adressen.h"
#include "web/Favoriten.h"
#include "web/FrmBookmarks.h"
#include "web/Webfenster.h"

#include "common/AppPfad.h"
#include "mail/Einstieg.h"
#include "mail/Onlinepruefung.h"
#include "common/CenterForm.h"
#include "common/Sonderordner.h"
#include "common/Still.h"
#include "platform/system/Plattform.h"
#include "platform/system/Zwischenablage.h"
#include "platform/ui/Dialoge.h"
#include "platform/ui/Twips.h"
#include "settings/frmOptionen.h"
#include "speech/Sprachsteuerung.h"
#include "speech/Sprechen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFontMetrics>
#include <QIcon>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <unistd.h>

using optionen::frmOptionen;

using sprache::Alles_stoppen;
using sprache::Ansage_sprechen;
using sprache::Textstuecke;

using systemnah::Zwischenablage;

using gemeinsam::Benutzerdatenordner;
using gemeinsam::CSIDL_FAVORITES;
using gemeinsam::CenterForm;
using gemeinsam::GetSpecialFolder;
using gemeinsam::still;

using ui::DruckDialog;
using ui::InputBox;
using ui::MsgBox;
using ui::dialoge;
using ui::twips;
using ui::vbDefaultButton2;
using ui::vbExclamation;
using ui::vbInformation;
using ui::vbQuestion;
using ui::vbYes;
using ui::vbYesNo;

// The buttons' pictures are compiled into the library (Webbilder.qrc).
static void webbilderEinbinden()
{
    // Q_INIT_RESOURCE has to run before the first icon is loaded from :/tormandpro/web/; the flag
    // keeps later windows from running it again.
    static bool eingebunden = false;
    if (!eingebunden) {
        Q_INIT_RESOURCE(Webbilder);
        eingebunden = true;
    }
}

namespace web {

namespace {
// The open web window. The QPointer turns null when that window is deleted, which is how
// Webfenster_oeffnen knows to build a new one.
QPointer<frmTormandWEB> g_offen;

// The page of the web window: a request for a new window opens nothing, and every navigation
// (typed, a favourite, a link, a script, a form, a redirect, back and forward) passes the check
// of schemes that typed addresses pass.
class Webseite : public QWebEnginePage
{
public:
    Webseite(QWebEngineProfile *profil, std::function<void()> abgelehnt, std::function<void(const QUrl &)> verweigert,
             QObject *parent)
        : QWebEnginePage(profil, parent), m_abgelehnt(std::move(abgelehnt)), m_verweigert(std::move(verweigert))
    {}

protected:
    QWebEnginePage *createWindow(WebWindowType) override
    {
        // The refusal is only counted through m_abgelehnt; returning nullptr leaves the link or
        // script without a window.
        if (m_abgelehnt)
            m_abgelehnt();
        return nullptr;
    }

    // Allowed schemes pass in every frame. about:blank in a subframe is let through, but in the
    // main frame it is refused and reported to m_verweigert.
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool hauptrahmen) override
    {
        if (Adresse_erlaubt(url))
            return true;
        // A frame inside the page may hold what the page made itself (an empty frame, its own
        // data); the window itself shows only what a typed address may show.
        const QString schema = url.scheme().toLower();
        if (!hauptrahmen
            && (schema == QLatin1String("about") || schema == QLatin1String("data") || schema == QLatin1String("blob")))
            return true;
        if (m_verweigert)
            m_verweigert(url);
        return false;
    }

private:
    std::function<void()> m_abgelehnt;
    std::function<void(const QUrl &)> m_verweigert;
};

// One browser profile for the program: cookies, cache and history kept in the user data folder.
QWebEngineProfile *profil()
{
    // Made on first use; the QPointer lets it be made again if it has been deleted after
    // aboutToQuit.
    static QPointer<QWebEngineProfile> p;
    if (!p) {
        // A profile with a storage name keeps its data on disk, so the paths set below are used.
        p = new QWebEngineProfile(QStringLiteral("Web"), qApp);
        const QString ordner = Benutzerdatenordner() + QStringLiteral("Web");
        p->setPersistentStoragePath(ordner);
        p->setCachePath(ordner + QStringLiteral("/Cache"));
        // at the end of the program the pages go before their profile: the open window first
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, p, [] {
            delete g_offen.data();
            // Also deletes objects queued with deleteLater, such as a window closed but not yet
            // destroyed, before the profile goes.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete p.data();
        });
    }
    return p;
}

// The page's text and its selection in one request (the selection of a text box included).
const QString Lesezustand = QStringLiteral(
    "(function(){var b=document.body;var s=window.getSelection();"
    "var a=s?s.toString():'';var e=document.activeElement;"
    "if(!a&&e&&typeof e.selectionStart==='number'&&e.value)a=e.value.substring(e.selectionStart,e.selectionEnd);"
    "return [b?(b.outerText||b.innerText||''):'',a];})()");

// A button's picture: our own where the style has none that fits (file under :/tormandpro/web/).
struct Knopfbild
{
    // The tooltip is UTF-8 text. bild is used only when datei is null, so SP_CustomBase merely
    // fills the slot for entries that use their own picture.
    const char *tooltip;
    QStyle::StandardPixmap bild;
    const char *datei = nullptr;
};
// Indexed by the same number CmdCommand_Click switches on, so the entries must stay in that
// numbering.
const Knopfbild Knopfbilder[frmTormandWEB::Knopfzahl] = {
    {"Zurück", QStyle::SP_ArrowBack},
    {"Vorwärts", QStyle::SP_ArrowForward},
    {"Seite lesen", QStyle::SP_MediaPlay},
    {"Markierte Auswahl lesen", QStyle::SP_MediaSeekForward},
    {"Stop Lesen", QStyle::SP_MediaStop},
    {"Stop", QStyle::SP_BrowserStop},
    {"Aktualisieren", QStyle::SP_BrowserReload},
    {"Favoriten", QStyle::SP_CustomBase, "Stern.svg"},
    {"Hinzufügen zu Favoriten", QStyle::SP_CustomBase, "SternPlus.svg"},
    {"Browser schließen!", QStyle::SP_DialogCloseButton},
    {"Zur Startseite", QStyle::SP_CustomBase, "Home.svg"},
    {"Suche im Web", QStyle::SP_CustomBase, "Suchen.svg"},
    {"Zwischenablage lesen", QStyle::SP_CustomBase, "Ablage.svg"},
    {"Seite Drucken", QStyle::SP_CustomBase, "Print.svg"},
    {"", QStyle::SP_CustomBase, "wrench.svg"}, // the options, with the picture they have everywhere
};
// Left to right.
const int Knopfreihe[frmTormandWEB::Knopfzahl] = {0, 1, 5, 6, 10, 2, 3, 12, 4, 14, 13, 11, 7, 8, 9};

// The major number of a version text; -1 when it has none.
int hauptversion(const QString &version)
{
    bool ok = false;
    // "11.0.19041" gives 11; "" or "x.1" gives -1.
    const int n = version.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
    return ok ? n : -1;
}
} // namespace

Webdienste &webdienste()
{
    // One instance for the process; the druckvorschau hook is set on it.
    static Webdienste d;
    return d;
}

void Webumgebung_vorbereiten()
{
    // Chromium's sandbox refuses to run as root
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // the browser's own pages (errors, forms) and the language asked of web sites: German
    const QByteArray flaggen = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // A --lang= that the environment already sets is left alone. Otherwise " --lang=de" is
    // appended and trimmed, so an unset variable becomes "--lang=de"; this has to happen before
    // the engine's first use.
    if (!flaggen.contains("--lang="))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flaggen + " --lang=de").trimmed());
}

frmTormandWEB *Webfenster_oeffnen()
{
    // A window is built only when none is open; otherwise the existing one is just brought
    // forward.
    if (!g_offen) {
        Webumgebung_vorbereiten();
        g_offen = new frmTormandWEB;
    }
    g_offen->show();
    g_offen->raise();
    g_offen->activateWindow();
    return g_offen;
}

Leseknoepfe Leseknoepfe_fuer(bool seitentext, bool auswahltext, bool ablagetext)
{
    // No text at all gives the clipboard hint; some text but no selection gives the hint to
    // select; a selection gives plain Webtitel. Page text and clipboard text without a selection
    // therefore show the selection hint.
    Leseknoepfe k{seitentext, auswahltext, ablagetext, Webtitel};
    if (!k.ablage && !k.seite && !k.auswahl)
        k.titel = Webtitel + QStringLiteral("  +++ Kopieren Sie den vorzulesenden Text bitte in die Zwischenablage. +++");
    else if (!k.auswahl)
        k.titel = Webtitel + QStringLiteral("  +++ Markieren Sie wahlweise einen Textabschnitt zum Vorlesen. +++");
    return k;
}

frmTormandWEB::frmTormandWEB(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmTormandWEB"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Webtitel + QStringLiteral("  "));
    // wide enough that the window manager shows the longest caption whole
    QFont titelSchrift = font();
    titelSchrift.setBold(true);
    // Sized for the longest title, the one all three false flags produce, plus 140; the result is
    // clamped between twips(9480) and the screen width.
    const int titelBreite = QFontMetrics(titelSchrift).horizontalAdvance(Leseknoepfe_fuer(false, false, false).titel) + 140;
    resize(std::min(std::max(twips(9480), titelBreite), systemnah::Bildschirmgroesse().width()), twips(6795));
    webbilderEinbinden();

    const int knopf = 32;
    // stelle is the slot from left to right and i the button's number. CmdCommand, the object name
    // and the click all use i, so reordering Knopfreihe moves buttons without changing what they
    // do.
    for (int stelle = 0; stelle < Knopfzahl; ++stelle) {
        const int i = Knopfreihe[stelle];
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("CmdCommand%1").arg(i));
        b->setIcon(Knopfbilder[i].datei
                       ? QIcon(QStringLiteral(":/tormandpro/web/") + QLatin1String(Knopfbilder[i].datei))
                       : style()->standardIcon(Knopfbilder[i].bild));
        b->setIconSize(QSize(20, 20));
        b->setToolTip(QString::fromUtf8(Knopfbilder[i].tooltip));
        b->setAccessibleName(i == Optionen ? QStringLiteral("Optionen") : b->toolTip());
        // NoFocus keeps the focus in the address box or the view when a button is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(twips(150) + stelle * (knopf + 2), 4, knopf, knopf);
        connect(b, &QPushButton::clicked, this, [this, i] { CmdCommand_Click(i); });
        CmdCommand[i] = b;
    }

    TxtUrl = new QLineEdit(this);
    TxtUrl->setObjectName(QStringLiteral("TxtUrl"));
    TxtUrl->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    TxtUrl->setText(web::Startseite().toString());
    // The view's own geometry is set in resizeEvent.
    TxtUrl->setGeometry(twips(150), knopf + 10, width() - twips(300), TxtUrl->sizeHint().height());
    TxtUrl->installEventFilter(this);
    connect(TxtUrl, &QLineEdit::returnPressed, this, &frmTormandWEB::adresseEingegeben);

    Web = new QWebEngineView(this);
    Web->setObjectName(QStringLiteral("Web"));
    // The page's parent is the view, so it goes with Web; the two callbacks only count refusals.
    Web->setPage(new Webseite(profil(), [this] { ++m_abgelehnt; }, [this](const QUrl &) { ++m_verweigert; }, Web));
    // a page script cannot close the window: windowCloseRequested is not followed
    connect(Web, &QWebEngineView::urlChanged, this, [this](const QUrl &url) {
        // The engine shows some pages without asking first (an empty page a link or a script
        // opens): such a page does not stay, the window loads again the page it showed.
        if (!url.isEmpty() && !Adresse_erlaubt(url)) {
            ++m_verweigert;
            // after the engine has finished with this change
            QTimer::singleShot(0, this, [this] {
                if (Adresse_erlaubt(Web->url()))
                    return;
                if (m_zuletztErlaubt.isValid())
                    Web->load(m_zuletztErlaubt);
                else
                    Web->stop();
            });
            return;
        }
        // Only non-empty, allowed addresses are remembered and written into the address box.
        if (!url.isEmpty())
            m_zuletztErlaubt = url;
        TxtUrl->setText(url.toString());
    });

    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // WindowShortcut makes F5 work wherever the focus is inside this window.
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, &frmTormandWEB::F5);

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frmTormandWEB::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    // Each Timer2 tick calls start(), which restarts Timer1's 500 ms interval; Timer1 therefore
    // first fires about 1.5 s after construction.
    connect(Timer2, &QTimer::timeout, Timer1, qOverload<>(&QTimer::start));
    Timer2->start();

    // Loading: the home page, the clipboard emptied, the window in the middle of the screen
    still([&] { Web->load(web::Startseite()); });
    still([] { Zwischenablage::leeren(); });
    still([&] { CenterForm(this); });
    // Set here as well, so a window built without Webfenster_oeffnen also counts as the open one.
    g_offen = this;
}

frmTormandWEB::~frmTormandWEB()
{
    // the page answers scripts still pending as it goes: those answers find the window gone
    m_endet = true;
    // The picker goes before the view and the window.
    if (m_favoriten)
        delete m_favoriten.data();
    // Web is deleted here, before QWidget's destructor deletes the other children, with m_endet
    // already set.
    delete Web;
}

frmTormandWEB *frmTormandWEB::offen() { return g_offen; }
FrmBookmarks *frmTormandWEB::favoritenwahl() const { return m_favoriten; }

void frmTormandWEB::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    still([&] {
        TxtUrl->resize(width() - twips(300), TxtUrl->height());
        const int oben = TxtUrl->y() + TxtUrl->height() + twips(100);
        // The view starts twips(100) below the address box and ends twips(300) above the window's
        // bottom, with twips(150) at each side.
        Web->setGeometry(twips(150), oben, width() - twips(300),
                         height() - TxtUrl->y() - TxtUrl->height() - twips(400));
    });
}

void frmTormandWEB::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Each time the window becomes active the address box takes the focus, and the event filter
    // then selects its text.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        TxtUrl->setFocus(Qt::ActiveWindowFocusReason);
}

bool frmTormandWEB::eventFilter(QObject *o, QEvent *e)
{
    if (o == TxtUrl && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TxtUrl, [t = TxtUrl] { t->selectAll(); });
    return QWidget::eventFilter(o, e);
}

void frmTormandWEB::closeEvent(QCloseEvent *e)
{
    // The picker closes along with the window; closing deletes it.
    if (m_favoriten)
        m_favoriten->close();
    still([&] { mail::Auflegen_anbieten(this); });
    e->accept();
}

void frmTormandWEB::Live()
{
    // the web form: the page is visited whatever the check found
    still([&] { mail::Online_pruefen(this); });
}

void frmTormandWEB::navigieren(const QUrl &url)
{
    // Favourites arrive here; a refused address does nothing and shows no message.
    if (Adresse_erlaubt(url))
        Web->load(url);
}

void frmTormandWEB::adresseEingegeben()
{
    const QString text = TxtUrl->text().trimmed();
    if (text.isEmpty())
        return;
    const QUrl url = Adresse_aus_Eingabe(text);
    // Empty means nothing usable was typed or the address was refused; the text stays in the box.
    if (url.isEmpty()) {
        MsgBox(QStringLiteral("Die Adresse \"%1\" kann hier nicht geöffnet werden.").arg(text), vbInformation,
               QStringLiteral("Hinweis!"), this);
        return;
    }
    // The online check runs only for http, https and ftp; a file address loads at once.
    if (Netzadresse(url))
        Live();
    Web->load(url);
}

void frmTormandWEB::F5()
{
    if (Netzadresse(Web->url()))
        Live();
    Web->reload();
}

void frmTormandWEB::CmdCommand_Click(int index)
{
    switch (index) {
    case Zurueck: still([&] { Web->back(); }); break;
    case Vorwaerts: still([&] { Web->forward(); }); break;
    case Seite_lesen: seiteLesen(false); break;
    case Auswahl_lesen: seiteLesen(true); break;
    case Stop_Lesen: still([] { Alles_stoppen(); }); break;
    case Stop: still([&] { Web->stop(); }); break;
    case Aktualisieren: still([&] { Web->reload(); }); break;
    case Favoriten:
        // One picker at a time: it is made and filled on first use and shown again while it
        // exists. Closing deletes it, so the next click reads the folder anew.
        if (!m_favoriten) {
            m_favoriten = new FrmBookmarks(this, [this](const QUrl &url) { navigieren(url); });
            m_favoriten->loadBookmarks();
        }
        m_favoriten->show();
        m_favoriten->raise();
        break;
    case Favorit_hinzufuegen: favoritHinzufuegen(); break;
    case Schliessen: close(); break;
    case Startseite:
        Live();
        still([&] { Web->load(web::Startseite()); });
        break;
    case Suche:
        Live();
        still([&] { Web->load(web::Suchseite()); });
        break;
    case Ablage_lesen: {
        const QString text = Zwischenablage::text();
        // An empty clipboard gives a message instead of silence.
        if (!text.isEmpty())
            sprechen(text);
        else
            MsgBox(Ablage_leer_Text, vbInformation, QStringLiteral("Hinweis!"), this);
        break;
    }
    case Drucken: drucken(); break;
    case Optionen:
        still([] { Alles_stoppen(); });
        still([this] { frmOptionen::zeigen(this); });
        break;
    default: break;
    }
}

// Speech stops, then the text is spoken in pieces as the reading window cuts it (nothing for no text).
void frmTormandWEB::sprechen(const QString &text)
{
    if (text.isEmpty())
        return;
    still([] { Alles_stoppen(); });
    // Each piece is spoken by its own call, in order.
    for (const QString &stueck : Textstuecke(text))
        still([&] { Ansage_sprechen(stueck); });
}

void frmTormandWEB::seiteLesen(bool nurAuswahl)
{
    // The answer comes later, possibly after the window is gone; the QPointer and m_endet guard
    // against that.
    QPointer<frmTormandWEB> selbst(this);
    Web->page()->runJavaScript(Lesezustand, QWebEngineScript::ApplicationWorld, [selbst, nurAuswahl](const QVariant &v) {
        if (!selbst || selbst->m_endet)
            return;
        const QStringList l = v.toStringList();
        // Element 0 is the page text and element 1 the selection, as the script returns them; a
        // missing element gives an empty string.
        QString text = l.value(nurAuswahl ? 1 : 0);
        if (nurAuswahl && text.isEmpty())
            text = selbst->Web->selectedText();
        selbst->sprechen(text);
    });
}

void frmTormandWEB::Timer1_Timer()
{
    QPointer<frmTormandWEB> selbst(this);
    Web->page()->runJavaScript(Lesezustand, QWebEngineScript::ApplicationWorld, [selbst](const QVariant &v) {
        if (!selbst || selbst->m_endet)
            return;
        const QStringList l = v.toStringList();
        // The results are stored for knoepfeSetzen, and gelesen is emitted after the buttons are
        // updated.
        selbst->m_seitentext = l.value(0);
        selbst->m_auswahl = l.value(1);
        if (selbst->m_auswahl.isEmpty())
            selbst->m_auswahl = selbst->Web->selectedText();
        selbst->knoepfeSetzen();
        emit selbst->gelesen();
    });
}

void frmTormandWEB::knoepfeSetzen()
{
    const Leseknoepfe k = Leseknoepfe_fuer(!m_seitentext.isEmpty(), !m_auswahl.isEmpty(), Zwischenablage::hatText());
    CmdCommand[Auswahl_lesen]->setVisible(k.auswahl);
    CmdCommand[Seite_lesen]->setVisible(k.seite);
    CmdCommand[Ablage_lesen]->setVisible(k.ablage);
    // Set only on a change, so the title is not rewritten every half second.
    if (windowTitle() != k.titel)
        setWindowTitle(k.titel);
}

void frmTormandWEB::favoritHinzufuegen()
{
    const QUrl adresse = Web->url();
    // Only an allowed address is offered as a favourite; otherwise the button silently does
    // nothing.
    if (!Adresse_erlaubt(adresse))
        return;
    const std::optional<QString> eingabe =
        InputBox(QStringLiteral("Name des Favoriten:"), QStringLiteral("Hinzufügen zu Favoriten"),
                 Favoritenname(Web->title()), this);
    if (!eingabe)
        return;
    // The typed name goes through Favoritenname again, so an emptied entry becomes "Favorit".
    const QString name = Favoritenname(*eingabe);
    const QString ordner = GetSpecialFolder(CSIDL_FAVORITES);
    if (ordner.isEmpty()) {
        MsgBox(QStringLiteral("Der Ordner der Favoriten ist nicht zu finden."), vbExclamation,
               QStringLiteral("Hinzufügen zu Favoriten"), this);
        return;
    }
    // Asks before overwriting an existing file, with No as the default button.
    if (QFile::exists(QDir(ordner).filePath(name + QStringLiteral(".url")))
        && MsgBox(QStringLiteral("Den Favoriten \"%1\" gibt es schon. Soll er ersetzt werden?").arg(name),
                  vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Hinzufügen zu Favoriten"), this) != vbYes)
        return;
    QString grund;
    if (!Favorit_schreiben(ordner, name, adresse.toString(), &grund))
        MsgBox(QStringLiteral("Der Favorit konnte nicht gespeichert werden. Grund: ") + grund, vbExclamation,
               QStringLiteral("Hinzufügen zu Favoriten"), this);
}

void frmTormandWEB::drucken()
{
    QString version;
    still([&] { version = mail::GetIEVersion(); });
    const int haupt = hauptversion(version);
    // Version answers of 5 and up, and ones without a number, lead to the preview; "11.0"
    // previews, while "4.01" opens the print dialog.
    if (haupt >= 5 || haupt < 0) {
        Seitenvorschau(Web, this);
        return;
    }
    QPrinter drucker(QPrinter::HighResolution);
    DruckDialog d;
    d.eltern = this;
    if (dialoge().drucken(d, &drucker))
        seiteDrucken(&drucker);
}

void frmTormandWEB::seiteDrucken(QPrinter *drucker) { Seite_drucken(Web, drucker); }

void Seite_drucken(QWebEngineView *seite, QPrinter *drucker)
{
    // Into a PDF file the page goes as the web engine writes it, with its text (searchable and
    // selectable); the printer's path would make each page one picture.
    if (drucker->outputFormat() == QPrinter::PdfFormat && !drucker->outputFileName().isEmpty()) {
        QEventLoop warten;
        QObject::connect(seite->page(), &QWebEnginePage::pdfPrintingFinished, &warten, &QEventLoop::quit);
        // Waits for the finished signal or two minutes, whichever comes first.
        QTimer::singleShot(120000, &warten, &QEventLoop::quit);
        seite->page()->printToPdf(drucker->outputFileName(), drucker->pageLayout(), drucker->pageRanges());
        // exec runs a nested event loop, so timers and other events are still handled while the
        // caller waits.
        warten.exec();
        return;
    }
    QEventLoop warten;
    QObject::connect(seite, &QWebEngineView::printFinished, &warten, &QEventLoop::quit);
    QTimer::singleShot(120000, &warten, &QEventLoop::quit);
    seite->print(drucker);
    warten.exec();
}

void Seitenvorschau(QWebEngineView *seite, QWidget *eltern)
{
    // A hook that is set replaces the preview dialog entirely.
    if (webdienste().druckvorschau) {
        still([&] { webdienste().druckvorschau(seite); });
        return;
    }
    QPrinter drucker(QPrinter::HighResolution);
    QPrintPreviewDialog vorschau(&drucker, eltern);
    vorschau.setWindowTitle(QStringLiteral(" Druck - Vorschau"));
    // paintRequested can come more than once, whenever the preview refreshes, and each time the
    // page is printed anew into the preview's printer.
    QObject::connect(&vorschau, &QPrintPreviewDialog::paintRequested, seite, [seite](QPrinter *p) { Seite_drucken(seite, p); });
    vorschau.exec();
}

} // namespace web
