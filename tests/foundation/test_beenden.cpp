#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>

#include "common/Beenden.h"

using gemeinsam::Beenden_bei_Signal;
using gemeinsam::Beenden_durch_Signal;

// A SIGTERM is noted, so that closing asks the user nothing on the way out.
TEST(Beenden, SignalWirdVermerkt)
{
    Beenden_bei_Signal();
    EXPECT_FALSE(Beenden_durch_Signal());
    ::raise(SIGTERM);
    QElapsedTimer uhr;
    uhr.start();
    while (!Beenden_durch_Signal() && uhr.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    EXPECT_TRUE(Beenden_durch_Signal());
}
