#include <QApplication>
#include <QMainWindow>

#include "common/Beenden.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TormandPRO-Recorder"));
    Beenden_bei_Signal();
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("TormandPRO-Recorder"));
    fenster.resize(480, 240);
    fenster.show();
    return app.exec();
}
