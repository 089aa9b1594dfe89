// The bare-parse process that a tevrin-cli run is timed against: a Qt program
// that parses the catalog once and exits.
#include "bare_parse.h"
#include "exit_codes.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: bare_parse_process CATALOG\n";
        return tevrin::kUsageStatus;
    }
    try {
        return tevrin::bench::BareParse(QString::fromLocal8Bit(argv[1])).empty() ? 1 : 0;
    } catch (const std::exception &e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
}
