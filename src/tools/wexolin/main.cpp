// wexolin: the program's update downloader.
//   wexolin <https link> <target file> <expected size in bytes>
// Exit code 0 when the file is in place with exactly the expected size.
#include "downloader.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 4) {
        err << "usage: wexolin <https link> <target file> <expected size>\n";
        return 2;
    }
    bool ok = false;
    const qint64 size = args.at(3).toLongLong(&ok);
    if (!ok) {
        err << "wexolin: the size is not a number\n";
        return 2;
    }
    wexolin::Downloader downloader;
    const auto result = downloader.fetch(QUrl(args.at(1), QUrl::StrictMode), args.at(2), size);
    if (result != wexolin::Downloader::Result::Done) {
        err << "wexolin: " << downloader.errorText() << '\n';
        return 1;
    }
    return 0;
}
