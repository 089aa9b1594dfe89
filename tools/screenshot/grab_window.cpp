// Saves what an X window shows, for README's picture of the installed program:
//   grab_window WINDOW_ID OUTPUT.png      (run by scripts/screenshot)
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    bool isNumber = false;
    const WId window = argc == 3 ? QByteArray(argv[1]).toULongLong(&isNumber, 0) : 0;
    if (!isNumber) {
        std::fprintf(stderr, "usage: grab_window WINDOW_ID OUTPUT.png\n");
        return 64;
    }
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "grab_window: cannot save window %s to %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
