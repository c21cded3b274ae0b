#include "common/Fensterplatz.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace gemeinsam {

namespace {
void zeigen(QWidget *fenster, bool aktivieren)
{
    fenster->show();
    fenster->raise();
    if (aktivieren)
        fenster->activateWindow();
}

// Runs once when the watched window is shown, then removes itself.
class BeimZeigen : public QObject
{
public:
    BeimZeigen(QWidget *beobachtet, std::function<void()> tun)
        : QObject(beobachtet), m_tun(std::move(tun))
    {
        beobachtet->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o == parent()) {
            o->removeEventFilter(this);
            // after the owner's own show has run to its end (and its map request went out)
            QTimer::singleShot(0, parent(), m_tun);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_tun;
};

// Places the frame where it was meant to be once the window manager has put it around the
// window (it comes a moment after the window is shown), for a few seconds after each show.
class Rahmenwaechter : public QObject
{
public:
    explicit Rahmenwaechter(QWidget *fenster) : QObject(fenster), m_fenster(fenster)
    {
        fenster->installEventFilter(this);
        m_uhr.setInterval(50);
        connect(&m_uhr, &QTimer::timeout, this, [this] { pruefen(); });
    }
    QPoint wunsch;   // the frame's top left corner as asked for

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_fenster && e->type() == QEvent::Show) {
            m_versuche = 0;
            m_ruhig = 0;
            m_uhr.start();
        }
        return false;
    }

private:
    void pruefen()
    {
        QWidget *f = m_fenster;
        if (!f || !f->isVisible() || ++m_versuche > 80) {
            m_uhr.stop();
            return;
        }
        // for four seconds after showing: the frame may come late (on a busy machine its sides
        // can be known before its title bar), and the window may still grow
        const QRect rahmen = f->frameGeometry();
        if (rahmen.top() == f->geometry().top())
            return;   // no title bar yet (without a window manager there is none: the place stays)
        const QScreen *s = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
        if (!s)
            return;
        const QRect ziel = Rahmen_auf_der_Flaeche(QRect(wunsch, rahmen.size()), s->availableGeometry());
        if (ziel.topLeft() != rahmen.topLeft()) {
            m_ruhig = 0;
            f->move(ziel.topLeft());
        } else if (++m_ruhig >= 10 && m_versuche >= 20) {
            m_uhr.stop();   // framed and in place for a while: the user has the window now
        }
    }

    QPointer<QWidget> m_fenster;
    QTimer m_uhr;
    int m_versuche = 0;
    int m_ruhig = 0;
};
} // namespace

void Vor_dem_Besitzer_zeigen(QWidget *fenster, QWidget *besitzer, bool aktivieren)
{
    if (!fenster)
        return;
    QWidget *oben = besitzer ? besitzer->window() : nullptr;
    if (!oben || oben == fenster) {
        zeigen(fenster, aktivieren);
        return;
    }
    if (!oben->isVisible()) {
        // Shown now; when the owner appears it is shown again, so that the window manager puts
        // it in front of the owner (a window mapped before its owner is not kept above it).
        zeigen(fenster, aktivieren);
        QPointer<QWidget> f(fenster);
        QPointer<QWidget> b(oben);
        new BeimZeigen(oben, [f, b, aktivieren] {
            if (f && b && f->isVisible()) {
                f->hide();
                Vor_dem_Besitzer_zeigen(f, b, aktivieren);
            }
        });
        return;
    }
    Besitzer_setzen(fenster, oben);
    zeigen(fenster, aktivieren);
}

void Besitzer_setzen(QWidget *fenster, QWidget *besitzer)
{
    // A child window has its owner already: its parent.
    if (!fenster || !besitzer || fenster->parentWidget())
        return;
    fenster->winId();
    if (QWindow *w = fenster->windowHandle())
        w->setTransientParent(besitzer->window()->windowHandle());
}

QRect Rahmen_auf_der_Flaeche(const QRect &rahmen, const QRect &flaeche)
{
    if (flaeche.isEmpty())
        return rahmen;
    QRect r = rahmen;
    const int x = std::clamp(r.left(), flaeche.left(), std::max(flaeche.left(), flaeche.right() - r.width() + 1));
    const int y = std::clamp(r.top(), flaeche.top(), std::max(flaeche.top(), flaeche.bottom() - r.height() + 1));
    r.moveTopLeft(QPoint(x, y));
    return r;
}

void Ganz_auf_dem_Bildschirm(QWidget *fenster)
{
    if (!fenster || !fenster->isWindow())
        return;
    const QPoint wunsch = fenster->pos();
    if (const QScreen *s = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen())
        fenster->move(Rahmen_auf_der_Flaeche(fenster->frameGeometry(), s->availableGeometry()).topLeft());
    Rahmenwaechter *w = nullptr;
    for (QObject *k : fenster->children())
        if (auto *r = dynamic_cast<Rahmenwaechter *>(k))
            w = r;
    if (!w)
        w = new Rahmenwaechter(fenster);
    w->wunsch = wunsch;
}

} // namespace gemeinsam
