// Builds a Book file from SQL scripts: the build uses it to make the empty
// template Book and the sample Book from the readable sources in data/.
//   kelpo-mkbook OUT.MDB schema.sql [more.sql ...]
#include "platform/database.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kelpo-mkbook OUT script.sql [script.sql ...]\n");
        return 2;
    }
    const QString out = args.first();
    const QString work = out + QStringLiteral(".part");
    QFile::remove(work);
    try {
        auto db = kelpo::Database::create(work);
        kelpo::Transaction tx(*db);
        for (const QString &script : args.mid(1)) {
            QFile f(script);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "kelpo-mkbook: cannot read %s\n", qPrintable(script));
                return 1;
            }
            db->execScript(QString::fromUtf8(f.readAll()));
        }
        tx.commit();
    } catch (const kelpo::Error &e) {
        std::fprintf(stderr, "kelpo-mkbook: %s\n", e.what());
        QFile::remove(work);
        return 1;
    }
    QFile::remove(out);
    if (!QFile::rename(work, out)) {
        std::fprintf(stderr, "kelpo-mkbook: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
