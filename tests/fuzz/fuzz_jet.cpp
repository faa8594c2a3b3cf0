// libFuzzer target of the Jet reading layer: each input is opened as a Jet
// database in memory, its tables, columns and rows read, and checked as an
// old Book. mdbtools' library itself is not instrumented; what runs here is
// our side of it: how values are taken from the row's page and the long
// values' pages, dates, money and text. Besides what the sanitizers catch, it
// stops on a read that breaks the layer's promises: every row has one value per
// column, each of a type the conversion takes, and failures come as the
// system's errors.
#include "jet/jet_file.h"
#include "platform/error.h"

#include <QDateTime>

#include <cstdio>
#include <cstdlib>

using namespace kelpo;

namespace {

void require(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "Jet read broke its promise: %s\n", what);
    std::abort();
}

bool knownType(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QByteArray:
        return true;
    case QMetaType::QDateTime: {
        const QDate d = v.toDateTime().date();
        return d.isValid() && d.year() >= 100 && d.year() <= 9999;
    }
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        auto file = jet::JetFile::openBytes(bytes);
        const QStringList tables = file->tables();
        for (const QString &table : tables) {
            const qsizetype columns = file->columns(table).size();
            int rows = 0;
            file->readRows(table, [&](const QVariantList &row) {
                require(row.size() == columns, "a row without one value per column");
                for (const QVariant &v : row)
                    require(knownType(v), "a value of a type the conversion does not take");
                return ++rows < 2000;
            });
        }
    } catch (const Error &e) {
        require(e.number() > 0 && !e.text().isEmpty(), "an error without its number or text");
    }
    return 0;
}
