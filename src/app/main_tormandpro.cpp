#include <QApplication>
#include <QMainWindow>

#include "common/Beenden.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TormandPRO"));
    Beenden_bei_Signal();
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("TormandPRO"));
    fenster.resize(640, 480);
    fenster.show();
    return app.exec();
}
