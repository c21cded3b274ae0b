#pragma once
// The favourites picker "Favoriten": the user's shortcuts as large numbered entries. Resting on an
// entry for more than a second speaks its name; resting on "Aufwärts" or "Abwärts" scrolls the
// list one entry per tick; a click opens the entry in the web window. While the picker is open
// the web window is disabled.
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QTimer;

namespace web {

class FrmBookmarks : public QWidget
{
    Q_OBJECT
public:
    // `webfenster` is disabled while the picker is open; `navigieren` opens the chosen address in it.
    FrmBookmarks(QWidget *webfenster, std::function<void(const QUrl &)> navigieren);
    ~FrmBookmarks() override;

    // Lists the shortcuts of `ordner` (default: the user's favourites folder).
    void loadBookmarks(const QString &ordner);
    void loadBookmarks();

    // The hover, the timer tick and the click as the mouse drives them (tests call them directly).
    void LblBook_MouseMove(int index);
    void LblUPDn_MouseMove(int index);   // 0 "Aufwärts", 1 "Abwärts"
    void Form_MouseMove();
    void TmrSpeak_Timer();
    void LblBook_Click(int index);

    // Monotonic milliseconds for the hover timing (tests put a clock of their own in).
    void setUhr(std::function<qint64()> uhr) { m_uhr = std::move(uhr); }

    QList<QLabel *> LblBook;
    QLabel *LblUPDn[2] = {};
    QFrame *Box[2] = {};
    QWidget *PicBookmarks = nullptr;
    QTimer *TmrSpeak = nullptr;
    int hoverIndex() const { return m_hover; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void eintragFarben(QLabel *l, bool hervorgehoben);
    QLabel *neuerEintrag();

    QPointer<QWidget> m_web;
    std::function<void(const QUrl &)> m_navigieren;
    std::function<qint64()> m_uhr;
    int m_hover = -1;
    int m_gesprochen = -1;
    qint64 m_hoverStart = 0;
    bool m_aufwaerts = true;
};

} // namespace web
