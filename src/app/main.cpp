#include "startup/submain.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));

    QMainWindow window;
    const bool started = SubMain::Main([&window] {
        window.setWindowTitle(QStringLiteral("Orvanta"));
        window.showMaximized();
    });
    if (!started)
        return 0;
    return QApplication::exec();
}
