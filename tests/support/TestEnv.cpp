#include "support/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>

namespace {
QTemporaryDir &root()
{
    static QTemporaryDir dir(QDir::tempPath() + QLatin1String("/tp-test-XXXXXX"));
    return dir;
}
} // namespace

namespace testenv {
QString programFolder() { return root().path() + QLatin1String("/program/"); }
QString configFolder() { return root().path() + QLatin1String("/config"); }
QString tempFolder() { return root().path() + QLatin1String("/tmp"); }
} // namespace testenv
