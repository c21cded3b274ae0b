/*
 * A help viewer over a compiled Qt Help collection. The window builds a QHelpEngine, puts its
 * contents tree and index in tabs beside a HilfeBrowser, and routes their activations to the
 * browser. The browser reads qthelp pages from the engine and hands web and mail links to the
 * desktop. Hilfe_zeigen keeps one window for the program in a guarded pointer and opens it at a
 * page, falling back to the start page.
 */
#include "common/windows/HilfeFenster.h"
#include "common/AppPfad.h"
#include "common/CenterForm.h"
#include "platform/system/Plattform.h"

#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLabel>
#include <QPointer>
#include <QHeaderView>
#include <algorithm>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using systemnah::UrlOeffnen;

namespace gemeinsam {

namespace {
// Cleared automatically when the window deletes itself on close, so the next Hilfe_zeigen builds a
// fresh one.
QPointer<HilfeFenster> g_hilfe;
const QString kStartseite = QStringLiteral("index.html");
}

HilfeBrowser::HilfeBrowser(QHelpEngine *engine, QWidget *eltern)
    : QTextBrowser(eltern)
    , m_engine(engine)
{
    setOpenLinks(true);
    // Links are followed inside the browser, and external ones are caught in doSetSource.
    setOpenExternalLinks(false);
}

QVariant HilfeBrowser::loadResource(int type, const QUrl &name)
{
    // Pages and images inside the collection are served by the engine, and anything else takes the
    // default route.
    if (name.scheme() == QLatin1String("qthelp"))
        return m_engine->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

void HilfeBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    // Addresses outside the help go to the desktop's program for them.
    if (name.scheme() == QLatin1String("http") || name.scheme() == QLatin1String("https")
        || name.scheme() == QLatin1String("mailto")) {
        UrlOeffnen(name);
        // Returns without navigating, so the current help page stays shown.
        return;
    }
    QTextBrowser::doSetSource(name, type);
}

QString HilfeFenster::Sammlungspfad()
{
    return AppPfad() + QStringLiteral("TormandPRO.qhc");
}

QString HilfeFenster::Namensraum()
{
    return QStringLiteral("tormandpro.hilfe");
}

HilfeFenster::HilfeFenster(const QString &sammlung, QWidget *eltern)
    : QWidget(eltern, Qt::Window)
{
    setObjectName(QStringLiteral("HilfeFenster"));
    setWindowTitle(QStringLiteral("TormandPRO - Hilfe"));
    resize(900, 620);

    const QString pfad = sammlung.isEmpty() ? Sammlungspfad() : sammlung;
    m_engine = new QHelpEngine(pfad, this);
    m_engine->setReadOnly(true);
    // setupData() is only tried when the file exists. A missing or unreadable collection leaves
    // m_bereit false and shows the error page below.
    m_bereit = QFileInfo::exists(pfad) && m_engine->setupData();

    m_reiter = new QTabWidget;
    m_reiter->addTab(m_engine->contentWidget(), QStringLiteral("Inhalt"));
    m_reiter->addTab(m_engine->indexWidget(), QStringLiteral("Index"));
    m_browser = new HilfeBrowser(m_engine);

    auto *teiler = new QSplitter(Qt::Horizontal);
    teiler->addWidget(m_reiter);
    teiler->addWidget(m_browser);
    // Only the browser gets stretch, so extra width goes to the page view.
    teiler->setStretchFactor(1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(teiler);

    connect(m_engine->contentWidget(), &QHelpContentWidget::linkActivated, m_browser,
            [this](const QUrl &url) { m_browser->setSource(url); });
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentActivated, m_browser,
            [this](const QHelpLink &link, const QString &) { m_browser->setSource(link.url); });
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentsActivated, m_browser,
            [this](const QList<QHelpLink> &links, const QString &) {
                // When several documents match, the first one is shown.
                if (!links.isEmpty())
                    m_browser->setSource(links.first().url);
            });
    // the contents show their entries whole: the column as wide as its longest entry (with a
    // scroll bar where the pane is narrower), the pane as wide as that allows
    QHelpContentWidget *inhalt = m_engine->contentWidget();
    inhalt->header()->setStretchLastSection(false);
    inhalt->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    inhalt->setTextElideMode(Qt::ElideNone);
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this, teiler, inhalt] {
        inhalt->expandToDepth(0);
        // The width the tree needs to show its top entries whole: for example, column 200, frame 2
        // x 1, scroll bar 15 and 8 spare give 225.
        const int noetig = static_cast<QAbstractItemView *>(inhalt)->sizeHintForColumn(0) + 2 * inhalt->frameWidth()
                           + inhalt->verticalScrollBar()->sizeHint().width() + 8;
        // Before the window is shown the splitter has no real width yet, so the window's width
        // stands in.
        const int breite = teiler->isVisible() ? teiler->width() : width();
        // The pane keeps its current width if that is wider, but never takes more than half. With
        // 900 pixels and 225 needed, it gets min(max(225, current), 450).
        const int links = std::min(std::max(noetig, teiler->sizes().value(0)), breite / 2);
        teiler->setSizes({links, std::max(0, breite - links - teiler->handleWidth())});
    });

    // setupData() fills the contents and the index (in a thread of the help engine).
    if (!m_bereit) {
        m_browser->setHtml(QStringLiteral("<h2>Hilfe nicht gefunden</h2><p>Die Hilfedatei "
                                          "<b>%1</b> wurde nicht gefunden oder ist beschädigt. "
                                          "Bitte installieren Sie TormandPRO neu.</p>")
                               .arg(pfad.toHtmlEscaped()));
    }
}

HilfeFenster::~HilfeFenster() = default;

bool HilfeFenster::istBereit() const
{
    return m_bereit;
}

QUrl HilfeFenster::Seitenadresse(const QString &seite) const
{
    // An empty page name is replaced by the start page "index.html" under the "hilfe" folder of
    // the namespace.
    return QUrl(QStringLiteral("qthelp://%1/hilfe/%2").arg(Namensraum(), seite.isEmpty() ? kStartseite : seite));
}

bool HilfeFenster::zeigeSeite(const QString &seite)
{
    if (!m_bereit)
        return false;
    const QUrl url = Seitenadresse(seite);
    // A page missing from the collection yields no data. Returning false lets the caller fall back
    // instead of showing an empty page.
    if (m_engine->fileData(url).isEmpty())
        return false;
    m_browser->setSource(url);
    return true;
}

HilfeFenster *Hilfe_zeigen(QWidget *eltern, const QString &seite)
{
    if (!g_hilfe) {
        // Made without a parent so it is its own top-level window. It is centred on eltern only
        // when first created.
        g_hilfe = new HilfeFenster(QString(), nullptr);
        g_hilfe->setAttribute(Qt::WA_DeleteOnClose);
        if (eltern)
            CenterForm(g_hilfe, eltern);
    }
    if (!g_hilfe->zeigeSeite(seite))
        g_hilfe->zeigeSeite(kStartseite);
    g_hilfe->show();
    g_hilfe->raise();
    g_hilfe->activateWindow();
    return g_hilfe;
}

} // namespace gemeinsam
