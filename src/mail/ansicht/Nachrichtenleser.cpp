/*
 * A widget that shows one stored message in three views (plain text, HTML in a locked-down web
 * page, raw source) under its header fields and attachment box, speaks it, prints it and saves
 * attachments. einbauen puts it into a frmMessages list window and wires its signals; choosing a
 * row calls zeigen, which fills the fields, writes the HTML page to the view file and removes the
 * row's marker file. ShowHTML loads that file into the HTML view. m_tag records the load state
 * (empty, "Load", "OK") so printing and view switching know whether a load is still needed.
 */
#include "mail/ansicht/Nachrichtenleser.h"

#include "common/AppPfad.h"
#include "common/FastReplace.h"
#include "documents/preview/frmPrintPreview.h"
#include "documents/MimeMessage.h"
#include "mail/Fortschritt.h"
#include "mail/Einstieg.h"
#include "mail/MailKonten.h"
#include "mail/ansicht/Nachrichtenansicht.h"
#include "mail/empfang/frmMessages.h"
#include "mail/frm_eMail.h"
#include "startup/Aufloesung.h"
#include "mail/pop3/Postablage.h"
#include "platform/doccontrol/Document.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Dialoge.h"
#include "reading/core/Lesezustand.h"
#include "settings/frmOptionen.h"
#include "speech/Sprachsteuerung.h"
#include "web/Webfenster.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QTimer>
#include <QAbstractItemView>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

using optionen::SpracheNachSchluessel;
using optionen::frmOptionen;

using sprache::Alles_stoppen;
using sprache::Ansage_sprechen;

using lesen::Lesezustand;
using lesen::lesezustand;

using einstellungsspeicher::SettingsStore;

using gemeinsam::Benutzerdatenordner;

using ui::DateiDialog;
using ui::DateiErgebnis;
using ui::MsgBox;
using ui::dialoge;
using ui::vbInformation;
using ui::vbOKOnly;

namespace mail {

namespace {
// The attachments' box opens its list within the window: where the list would reach past the
// window's right edge it is narrowed to it, and the view shortens the names in their middle.
class Anlagenauswahl : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Once shown, the list is in a window of its own, so its geometry is global and is compared
    // with the owner window mapped to global. Example: a list starting at x 700, 500 wide, under a
    // window whose right edge is at 1000 becomes 301 wide. The width never drops below 120; a list
    // still too wide is moved left to end at the window's edge, but not past its left edge.
    void showPopup() override
    {
        QComboBox::showPopup();
        QWidget *liste = view()->window();
        // A list drawn inside the combo's own window needs no narrowing.
        if (liste == window())
            return;
        const QRect fenster(window()->mapToGlobal(QPoint(0, 0)), window()->size());
        QRect r = liste->geometry();
        if (r.right() <= fenster.right())
            return;
        // at its right edge; a box scrolled partly out of the window keeps a list of some width
        r.setWidth(std::max(120, fenster.right() - r.left() + 1));
        if (r.right() > fenster.right())
            r.moveRight(fenster.right());
        if (r.left() < fenster.left())
            r.setLeft(fenster.left());
        liste->setGeometry(r);
    }
};
} // namespace

// Rewritten by every zeigen and read back by ShowHTML, so the HTML view always loads the page of
// the message shown last.
QString Ansichtsdatei() { return Benutzerdatenordner() + QStringLiteral("mailview.tmp"); }

namespace {

// Only the page itself and data: addresses are loaded; everything else a mail names is refused.
class NurSeite : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // Every request whose scheme is neither data nor about is blocked, so images, styles and fonts
    // named by http, file or any other address never load. Together with the page's policy, only
    // inline data content renders.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString schema = info.requestUrl().scheme();
        if (schema != QLatin1String("data") && schema != QLatin1String("about"))
            info.block(true);
    }
};

// Links are not followed inside the view; a clicked one opens in the user's browser.
class Ansichtsseite_ : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // A click on an http, https or mailto link is handed to the installed handler or to the
    // desktop's default handler, and any other scheme is ignored. The view itself never navigates
    // on a click, because true is never returned for one.
    bool acceptNavigationRequest(const QUrl &url, NavigationType typ, bool hauptrahmen) override
    {
        if (typ == NavigationTypeLinkClicked) {
            const QString schema = url.scheme();
            if (schema == QLatin1String("http") || schema == QLatin1String("https") || schema == QLatin1String("mailto")) {
                if (Nachrichtenleser::linkOeffnen())
                    Nachrichtenleser::linkOeffnen()(url);
                else
                    QDesktopServices::openUrl(url);
            }
            return false;
        }
        // Only our own content (set as data) is shown; no redirect, no form, no frame elsewhere.
        return hauptrahmen && typ == NavigationTypeTyped && url.scheme() == QLatin1String("data");
    }
    // Returning nullptr refuses every request of the page to open a new window or pop-up.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};

// Section and key of the "speak at once" option in the mail application's settings.
const QString Ansage = QStringLiteral("Ansage"), Sofort = QStringLiteral("Sofort");

// Runs a function when the watched window is hidden.
class Beim_Verbergen : public QObject
{
public:
    // Installs itself as event filter on the watched window.
    Beim_Verbergen(QWidget *fenster, std::function<void()> tun) : m_tun(std::move(tun)) { fenster->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            m_tun();
        // Returns false, so the hide event still reaches the window.
        return false;
    }

private:
    std::function<void()> m_tun;
};

} // namespace

// When set, clicked links go to this function instead of the desktop's default handler.
std::function<void(const QUrl &)> &Nachrichtenleser::linkOeffnen()
{
    static std::function<void(const QUrl &)> f;
    return f;
}

Nachrichtenleser::Nachrichtenleser(QWidget *eltern) : QWidget(eltern)
{
    web::Webumgebung_vorbereiten(); // before the HTML view's web engine starts
    setObjectName(QStringLiteral("Nachrichtenleser"));
    auto *g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    // Header boxes are read-only and frameless, so they read as labels but their text can still be
    // selected and copied.
    auto kopfbox = [this] {
        auto *e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setFrame(false);
        return e;
    };
    txtFrom = kopfbox();
    txtReplyTo = kopfbox();
    txtTo = kopfbox();
    txtCC = kopfbox();
    txtSubject = kopfbox();
    const char *const labels[] = {"Von:", "Antwort an:", "An:", "Kopien an:", "Betreff:"};
    QLineEdit *boxen[] = {txtFrom, txtReplyTo, txtTo, txtCC, txtSubject};
    // Five label-box pairs fill a two-column grid: i / 2 gives the row and (i % 2) * 2 the column.
    // From and Reply-To share row 0, To and CC row 1, and Subject sits alone in row 2, beside the
    // attachment box placed at columns 2 and 3.
    for (int i = 0; i < 5; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i / 2, (i % 2) * 2);
        g->addWidget(boxen[i], i / 2, (i % 2) * 2 + 1);
    }
    g->addWidget(new QLabel(QStringLiteral("Anlagen:"), this), 2, 2);
    cmbAttachments = new Anlagenauswahl(this);
    cmbAttachments->view()->setTextElideMode(Qt::ElideMiddle);
    // Sized for about 20 characters instead of the longest entry, so a long attachment name does
    // not widen the layout.
    cmbAttachments->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbAttachments->setMinimumContentsLength(20);
    cmdAttSave = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    cmdAttSave->setToolTip(QStringLiteral("Anlage speichern"));
    auto *anl = new QHBoxLayout;
    anl->addWidget(cmbAttachments, 1);
    anl->addWidget(cmdAttSave);
    g->addLayout(anl, 2, 3);

    auto *knoepfe = new QHBoxLayout;
    const char *const ansichten[] = {"&Plain-Text", "&HTML", "&Quelltext"};
    auto *gruppe = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optMsgFormat[i] = new QRadioButton(QString::fromUtf8(ansichten[i]), this);
        // The button ids 0, 1 and 2 are the view indices ansichtWaehlen receives, in the same
        // order as the three content widgets.
        gruppe->addButton(optMsgFormat[i], i);
        knoepfe->addWidget(optMsgFormat[i]);
    }
    optMsgFormat[0]->setChecked(true);
    chkAnsagen = new QCheckBox(QStringLiteral("&Nachricht sofort ansagen"), this);
    chkAnsagen->setChecked(true);
    knoepfe->addWidget(chkAnsagen);
    knoepfe->addStretch();
    const char *const tipps[] = {"E-Mail lesen", "Markierte Auswahl lesen", "Zwischenablage lesen", "Stop Lesen",
                                 "Sprachen + Einstellungen", "Seite(n) Drucken", "Fenster schließen!"};
    const QStyle::StandardPixmap bilder[] = {QStyle::SP_MediaPlay, QStyle::SP_FileDialogContentsView,
                                             QStyle::SP_DialogApplyButton, QStyle::SP_MediaStop,
                                             QStyle::SP_FileDialogDetailedView, QStyle::SP_FileIcon,
                                             QStyle::SP_DialogCloseButton};
    for (int i = 0; i < 7; ++i) {
        CmdCommand[i] = new QPushButton(style()->standardIcon(bilder[i]), QString(), this);
        CmdCommand[i]->setToolTip(QString::fromUtf8(tipps[i]));
        // Buttons 3 to 6 are visible from the start. The first three (read mail, read selection,
        // read clipboard) are shown and hidden by Timer1_Timer.
        CmdCommand[i]->setVisible(i > 2);
        knoepfe->addWidget(CmdCommand[i]);
    }
    g->addLayout(knoepfe, 3, 0, 1, 4);

    txtMessage = new QPlainTextEdit(this);
    txtMessage->setReadOnly(true);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rtfQuelltext = new QPlainTextEdit(this);
    rtfQuelltext->setReadOnly(true);
    rtfQuelltext->hide();
    auto *profil = new QWebEngineProfile(this); // off the record: nothing kept
    // The interceptor is a child of the profile, so it lives as long as every page made with that
    // profile.
    profil->setUrlRequestInterceptor(new NurSeite(profil));
    WebBrowser1 = new QWebEngineView(this);
    auto *seite = new Ansichtsseite_(profil, WebBrowser1);
    QWebEngineSettings *s = seite->settings();
    // Scripts, plugins and error pages are off, and local content may reach neither remote nor
    // file addresses; this comes on top of the interceptor and the page's policy.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    WebBrowser1->setPage(seite);
    WebBrowser1->hide();
    g->addWidget(txtMessage, 4, 0, 1, 4);
    // All three views share one grid cell; ansichtWaehlen keeps exactly one of them visible.
    g->addWidget(WebBrowser1, 4, 0, 1, 4);
    g->addWidget(rtfQuelltext, 4, 0, 1, 4);
    g->setRowStretch(4, 1);

    lblStatus = new QLabel(QStringLiteral("Anlage speichern..."), this);
    picProgress = new QLabel(this);
    picProgress->setMinimumSize(200, 16);
    cmdCancel = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop), QString(), this);
    auto *fort = new QHBoxLayout;
    fort->addWidget(lblStatus);
    fort->addWidget(picProgress, 1);
    fort->addWidget(cmdCancel);
    g->addLayout(fort, 5, 0, 1, 4);
    // The progress row stays hidden except while anlageSpeichern writes an attachment.
    for (QWidget *w : {static_cast<QWidget *>(lblStatus), static_cast<QWidget *>(picProgress),
                       static_cast<QWidget *>(cmdCancel)})
        w->hide();

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &Nachrichtenleser::Timer1_Timer);
    // Runs every 500 ms for the whole life of the widget, because the clipboard and the selections
    // can change at any time.
    Timer1->start();

    // Set after any finished load, successful or not. drucken and ansichtWaehlen read "OK" as "the
    // current view file is in the HTML view".
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, [this] { m_tag = QStringLiteral("OK"); });
    connect(gruppe, &QButtonGroup::idClicked, this, &Nachrichtenleser::ansichtWaehlen);
    connect(cmdAttSave, &QPushButton::clicked, this, &Nachrichtenleser::anlageSpeichern);
    // Read by the progress callback in anlageSpeichern, which passes it back as its result.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { m_abbrechen = true; });
    connect(chkAnsagen, &QCheckBox::clicked, this, &Nachrichtenleser::ansageKlick);

    connect(CmdCommand[0], &QPushButton::clicked, this, [this] {
        Alles_stoppen();
        Lies_eMail();
    });
    connect(CmdCommand[1], &QPushButton::clicked, this, [this] {
        Alles_stoppen();
        // Selected text in a QPlainTextEdit has U+2029 between lines; it is turned back into line
        // feeds before speaking. In the source view nothing is spoken.
        if (optMsgFormat[0]->isChecked())
            Ansage_sprechen(txtMessage->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
        else if (optMsgFormat[1]->isChecked())
            Ansage_sprechen(WebBrowser1->selectedText());
    });
    connect(CmdCommand[2], &QPushButton::clicked, this, [this] {
        const QString t = QApplication::clipboard()->text();
        if (t.isEmpty()) {
            // The warning comes before stopping, so an empty clipboard leaves the current speech
            // running.
            MsgBox(QStringLiteral("Die Zwischenablage enthält derzeit keinen Text!"), vbOKOnly | vbInformation,
                   QStringLiteral("Hinweis!"), this);
            return;
        }
        Alles_stoppen();
        Ansage_sprechen(t);
    });
    connect(CmdCommand[3], &QPushButton::clicked, this, [] { Alles_stoppen(); });
    connect(CmdCommand[4], &QPushButton::clicked, this, &Nachrichtenleser::optionenZeigen);
    connect(CmdCommand[5], &QPushButton::clicked, this, &Nachrichtenleser::drucken);
    connect(CmdCommand[6], &QPushButton::clicked, this, &Nachrichtenleser::schliessen);
}

Nachrichtenleser::~Nachrichtenleser()
{
    // the page (a child of the view) goes before the profile it was made for
    delete WebBrowser1;
}

void Nachrichtenleser::drucken()
{
    // The HTML view prints the web page as loaded. If no load was started, ShowHTML starts one.
    // The local loop then waits for loadFinished or at most ten seconds, and exec is skipped when
    // the tag has already turned "OK". After a timeout the page is printed as far as it got.
    if (optMsgFormat[1]->isChecked()) {
        // the page as the HTML view shows it, loaded to its end
        if (m_tag != QLatin1String("OK")) {
            if (m_tag.isEmpty())
                ShowHTML();
            QEventLoop warten;
            connect(WebBrowser1, &QWebEngineView::loadFinished, &warten, &QEventLoop::quit);
            QTimer::singleShot(10000, &warten, &QEventLoop::quit);
            if (m_tag != QLatin1String("OK"))
                warten.exec();
        }
        bool ok = false;
        // The major number of GetIEVersion picks the path: unparsable, or 5 and above, opens the
        // web page preview; a lower number opens the print dialog and prints directly.
        const int haupt = GetIEVersion().section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
        if (!ok || haupt >= 5) {
            web::Seitenvorschau(WebBrowser1, this);
        } else {
            QPrinter drucker(QPrinter::HighResolution);
            ui::DruckDialog d;
            d.eltern = this;
            if (dialoge().drucken(d, &drucker))
                web::Seite_drucken(WebBrowser1, &drucker);
        }
    } else {
        // plain text and source through the program's own print preview
        wp::Document dokument;
        dokument.setText(optMsgFormat[2]->isChecked() ? rtfQuelltext->toPlainText() : txtMessage->toPlainText());
        dokumente::frmPrintPreview vorschau(this);
        vorschau.ShowPreview(dokument);
    }
    // Sent after every print path, including a cancelled one; einbauen connects it to the list
    // window's aktivieren.
    emit kindGeschlossen();
}

void Nachrichtenleser::ansageKlick(bool an)
{
    // Stored at once, so a reader shown later picks it up through ansageUebernehmen. Turning it
    // off also stops what is being spoken.
    SettingsStore::Write(MailApp, Ansage, Sofort, an ? QStringLiteral("1") : QStringLiteral("0"));
    if (!an)
        Alles_stoppen();
}

void Nachrichtenleser::ansageUebernehmen()
{
    // Runs when the list window is activated. ansageKlick runs only when the stored value differs
    // from the box, so an unchanged option neither writes the setting nor stops speech.
    const bool an = SettingsStore::Read(MailApp, Ansage, Sofort, QStringLiteral("1")) == QLatin1String("1");
    if (chkAnsagen->isChecked() == an)
        return;
    chkAnsagen->setChecked(an);
    ansageKlick(an);
}

void Nachrichtenleser::optionenZeigen()
{
    Alles_stoppen();
    frmOptionen &o = frmOptionen::instanz();
    // Qt applies a change of modality only when the window is next shown, so a visible options
    // window is hidden first.
    if (o.isVisible())
        o.hide();
    // modal in front of this window; the reading window stays as the mail panel keeps it
    o.setWindowModality(Qt::ApplicationModal);
    QEventLoop schleife;
    // The loop ends when the options window hides. It is not entered when zeigen left the window
    // hidden, so the call cannot wait forever.
    Beim_Verbergen wache(&o, [&schleife] { schleife.quit(); });
    frmOptionen::zeigen(window());
    if (o.isVisible())
        schleife.exec();
    // Emitted after the options window has been closed, so the list window can take the focus
    // back.
    frmOptionen::entladen(false);
    emit kindGeschlossen();
}

void Nachrichtenleser::leeren()
{
    // Drops the message and its path as well as the visible texts. anlageSpeichern and the source
    // view then find nothing left to act on.
    m_nachricht.reset();
    m_pfad.clear();
    for (QLineEdit *e : {txtFrom, txtReplyTo, txtTo, txtCC, txtSubject})
        e->clear();
    cmbAttachments->clear();
    cmdAttSave->setEnabled(false);
    txtMessage->clear();
    rtfQuelltext->clear();
    // An empty tag marks the HTML view as not loaded, so the next switch to it loads the view file
    // again.
    m_tag.clear();
}

bool Nachrichtenleser::zeigen(const QString &pfad)
{
    // Speech of the previous message stops before the new file is read. A fresh MimeMessage is
    // made for each call, so nothing of the previous parse carries over.
    Alles_stoppen();
    m_nachricht = std::make_unique<dokumente::MimeMessage>();
    m_pfad = pfad;
    if (!m_nachricht->LoadFromFile(pfad)) {
        // Nothing of the message shown before stays to be read aloud by mistake.
        leeren();
        return false;
    }
    const dokumente::MimeMessage &m = *m_nachricht;
    txtFrom->setText(m.From());
    txtReplyTo->setText(m.ReplyTo());
    txtTo->setText(m.To());
    txtCC->setText(m.Cc());
    txtSubject->setText(m.Subject());
    cmbAttachments->clear();
    // a long name is shortened in its middle (its extension and size stay visible); the whole
    // entry is its tooltip, so neither the box nor its list grows past the window
    const QFontMetrics fm(cmbAttachments->font());
    for (const QString &eintrag : Anlageneintraege(m)) {
        // Each entry is elided to 360 pixels in the box's font; the full text stays reachable as
        // its tooltip.
        cmbAttachments->addItem(fm.elidedText(eintrag, Qt::ElideMiddle, 360));
        cmbAttachments->setItemData(cmbAttachments->count() - 1, eintrag, Qt::ToolTipRole);
    }
    cmbAttachments->setCurrentIndex(0);
    // A message without attachments still shows "(keine)", but the save button stays disabled.
    cmdAttSave->setEnabled(m.AttachmentCount() > 0);
    const Ansichtstexte t = Ansichtstexte_lesen(m);
    txtMessage->setPlainText(t.text);
    // The view file is rewritten for every message, even when the HTML view is hidden, so a later
    // switch loads the page of this message.
    Postablage::privatSchreiben(Ansichtsdatei(), Ansichtsseite(t.html).toUtf8());
    // repaint, but no key or click now: a row chosen meanwhile is shown after this one
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_tag.clear();
    rtfQuelltext->clear();
    // The HTML view is reloaded now only when it is selected, and the source is read only when the
    // source view is active; otherwise ansichtWaehlen does it on the switch.
    if (optMsgFormat[1]->isChecked())
        ShowHTML();
    if (optMsgFormat[2]->isChecked())
        rtfQuelltext->setPlainText(frmMessages::Datei_lesen(pfad));
    // The message's marker file, when there is one, is removed once the message has been shown.
    const QString marker = Postablage::markerPfad(pfad);
    if (QFile::exists(marker))
        QFile::remove(marker);
    // Spoken last, after every field and view is filled, so the texts read are those of this
    // message.
    if (chkAnsagen->isChecked())
        Lies_eMail();
    return true;
}

void Nachrichtenleser::ShowHTML()
{
    // "Load" is set before loading, so drucken can tell a load in progress from none started. An
    // unreadable view file gives an empty page.
    m_tag = QStringLiteral("Load");
    QFile f(Ansichtsdatei());
    const QByteArray html = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    // Given as data of type HTML: the page has no address from which anything else could be reached.
    WebBrowser1->page()->setContent(html, QStringLiteral("text/html;charset=UTF-8"));
}

void Nachrichtenleser::ansichtWaehlen(int index)
{
    txtMessage->setVisible(index == 0);
    WebBrowser1->setVisible(index == 1);
    rtfQuelltext->setVisible(index == 2);
    // The HTML is reloaded only when it is not already loaded. The source is read once per
    // message, from m_pfad, and only when there is a message path.
    if (index == 1 && m_tag != QLatin1String("OK"))
        ShowHTML();
    if (index == 2 && rtfQuelltext->toPlainText().isEmpty() && !m_pfad.isEmpty())
        rtfQuelltext->setPlainText(frmMessages::Datei_lesen(m_pfad));
    // Focus goes back to the reader, away from the radio button just clicked.
    setFocus();
}

void Nachrichtenleser::Lies_eMail()
{
    // the language the reading window speaks now (the options window's language buttons)
    const Lesezustand &z = lesezustand();
    // With the reading window closed, nullptr lets Lies_eMail_Texte use the stored language
    // option.
    mail::Lies_eMail(txtFrom->text(), txtSubject->text(), txtMessage->toPlainText(),
                     z.leseFensterOffen() ? SpracheNachSchluessel(z.sprache()) : nullptr);
}

void Nachrichtenleser::Timer1_Timer()
{
    // With no plain text there is nothing to read, so the three reading buttons are hidden
    // together.
    if (txtMessage->toPlainText().isEmpty()) {
        for (int i = 0; i < 3; ++i)
            CmdCommand[i]->hide();
        return;
    }
    CmdCommand[0]->show();
    // Read-selection appears for a selection in the plain text or in the web view; read-clipboard
    // appears whenever the clipboard holds text.
    CmdCommand[1]->setVisible(txtMessage->textCursor().hasSelection() || !WebBrowser1->selectedText().isEmpty());
    CmdCommand[2]->setVisible(!QApplication::clipboard()->text().isEmpty());
}

void Nachrichtenleser::anlageSpeichern()
{
    setFocus();
    const int i = cmbAttachments->currentIndex();
    // The "(keine)" entry of a message without attachments is at index 0 while the count is 0, so
    // nothing happens for it.
    if (!m_nachricht || i < 0 || i >= m_nachricht->AttachmentCount())
        return;
    const QString name = m_nachricht->AttachmentName(i);
    DateiDialog d;
    d.titel = QStringLiteral("Anlage speichern unter");
    d.filter = Anlagenfilter(name);
    d.dateiname = name;
    d.eltern = this;
    const std::optional<DateiErgebnis> wahl = dialoge().speichern(d);
    if (!wahl || wahl->pfad.isEmpty())
        return;
    // nothing closes the window while the attachment is written
    m_speichert = true;
    if (m_schliessenKnopf)
        m_schliessenKnopf->hide();
    // Both close buttons are hidden while writing; einbauen also makes the list window refuse to
    // close as long as speichert() is true.
    CmdCommand[6]->hide();
    lblStatus->show();
    ShowProgress(picProgress, 0, 0, 0, true);
    picProgress->show();
    m_abbrechen = false;
    cmdCancel->show();
    // Events are processed once, so the progress row is painted before the save starts.
    QApplication::processEvents();
    m_nachricht->SaveAttachment(i, wahl->pfad, [this](qint64 pos, qint64 groesse) {
        // Percent of bytes written, with qMax guarding against a size of 0: 512 of 2048 bytes
        // shows 25.
        ShowProgress(picProgress, int(pos * 100 / qMax<qint64>(groesse, 1)), 0, 100, true);
        QApplication::processEvents();
        // The processEvents call just above lets a click on cmdCancel set the flag, which is then
        // returned from the callback.
        return m_abbrechen;
    });
    // Restores the buttons and hides the progress row, whether the save ended or was cancelled.
    picProgress->hide();
    lblStatus->hide();
    cmdCancel->hide();
    CmdCommand[6]->show();
    if (m_schliessenKnopf)
        m_schliessenKnopf->show();
    m_speichert = false;
}

Nachrichtenleser *Nachrichtenleser::einbauen(frmMessages &liste)
{
    // The reader goes before the last item of the panel's box layout, with stretch 2. A panel
    // without a box layout only gets it as a child widget.
    auto *panel = liste.inhalt->widget();
    auto *v = qobject_cast<QBoxLayout *>(panel->layout());
    auto *leser = new Nachrichtenleser(panel);
    if (v)
        v->insertWidget(v->count() - 1, leser, 2);
    connect(leser, &Nachrichtenleser::schliessen, &liste, &QWidget::close);
    leser->m_schliessenKnopf = liste.cmdExit;
    // The list asks this before closing and refuses while an attachment is being written. The
    // QPointer makes a deleted reader count as allowing the close.
    liste.darfSchliessen = [leser = QPointer<Nachrichtenleser>(leser)] { return !leser || !leser->speichert(); };
    // When the list empties, the reader is cleared; if the list is visible, the HTML view is
    // loaded again from the view file.
    connect(&liste, &frmMessages::geleert, leser, [leser, &liste] {
        leser->leeren();
        if (liste.isVisible())
            leser->ShowHTML();
    });
    connect(&liste, &frmMessages::aktiviert, leser, &Nachrichtenleser::ansageUebernehmen);
    connect(leser, &Nachrichtenleser::kindGeschlossen, &liste, &frmMessages::aktivieren);
    connect(&liste, &frmMessages::nachrichtZeigen, leser, [leser](QTreeWidgetItem *item) {
        // The item's stored name loses its first character before it is appended to the current
        // mail folder. A message that fails to load leaves the row's font unchanged.
        if (!leser->zeigen(Aktueller_Mailordner() + item->data(0, Qt::UserRole).toString().mid(1)))
            return;
        // read now: no longer bold, still blue until the list is rebuilt
        if (item->font(0).bold()) {
            // Every column is unbolded, because the font is set per column.
            for (int s = 0; s < item->columnCount(); ++s) {
                QFont f = item->font(s);
                f.setBold(false);
                item->setFont(s, f);
            }
        }
    });
    return leser;
}

void Leser_einrichten()
{
    // Each call of the mail window's messages entry builds a list window with a reader and runs it
    // modally until it closes. The list and the reader are destroyed when the call returns.
    frm_eMail::fenster().nachrichten = [](QWidget *eltern) {
        frmMessages liste(eltern, startup::Fenster_Mini);
        Nachrichtenleser::einbauen(liste);
        liste.exec();
    };
}

} // namespace mail
