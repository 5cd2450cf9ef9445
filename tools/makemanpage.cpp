// make-manpage: writes the manual page voranzev(1) from the table of options that --help says.
//
//   make-manpage OUT
#include "app/manpage.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: make-manpage OUT\n", stderr);
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    const QByteArray page
        = manualPage(QStringLiteral(VORANZEV_VERSION), QStringLiteral(VORANZEV_RELEASE_DATE))
              .toUtf8();
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page) != page.size()
        || !out.flush()) {
        std::fprintf(stderr, "make-manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
