#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Tevrin 1.0.1a");
    QWidget window;
    window.setWindowTitle("Tevrin 1.0.1a");
    window.resize(687, 606);
    window.show();
    return app.exec();
}
