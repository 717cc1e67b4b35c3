#include "lib/sampledb.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sampledb::create(QString::fromLocal8Bit(argv[1]));
    return 0;
}
