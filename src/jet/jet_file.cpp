#include "jet/jet_file.h"

#include "platform/error.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <mdbtools.h>
}

namespace kelpo::jet {
namespace {

// Text is converted by the library into a buffer of the handle's bind size:
// a text column holds at most 255 characters, three bytes each in UTF-8; a
// memo gets a buffer for its own length (below).
constexpr size_t kTextBufferSize = 4096;
// The longest memo read whole (Jet's own limit is 1 GB; a Book's notes are far shorter).
constexpr size_t kLongestMemo = 64u << 20;
// A page of the largest Jet format; OLE values are read a page at a time.
constexpr size_t kOleBufferSize = 8192;

Error unreadable(const QString &what)
{
    return Error(err::UnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(what));
}

struct GFree {
    void operator()(char *p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFree>;

QString fromLibrary(char *text)
{
    GText owned(text);
    return owned ? QString::fromUtf8(owned.get()) : QString();
}

} // namespace

QString FindTable(const QStringList &tables, const QString &name)
{
    for (const QString &t : tables)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

QDateTime JetDateTime(double value)
{
    // 1/1/100 and 12/31/9999 23:59:59, the range Jet itself keeps.
    if (!std::isfinite(value) || value < -657434.0 || value >= 2958466.0)
        return {};
    double days = std::trunc(value);
    qint64 seconds = std::llround(std::fabs(value - days) * 86400.0);
    if (seconds >= 86400) { // rounded up to the next midnight
        seconds -= 86400;
        days += value < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    if (!date.isValid() || date.year() > 9999)
        return {};
    return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(seconds)), Qt::UTC);
}

struct JetFile::Handle {
    MdbHandle *mdb = nullptr;
    QByteArray bytes; // the file in memory, for openBytes
    GPtrArray *catalog = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

JetFile::JetFile(std::unique_ptr<Handle> handle) : h_(std::move(handle)) {}
JetFile::~JetFile() = default;

namespace {
void prepare(MdbHandle *mdb) { mdb_set_bind_size(mdb, kTextBufferSize); }
} // namespace

std::unique_ptr<JetFile> JetFile::open(const QString &path)
{
    if (!QFile::exists(path))
        throw Error(err::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    auto h = std::make_unique<Handle>();
    h->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!h->mdb)
        throw unreadable(path);
    prepare(h->mdb);
    return std::unique_ptr<JetFile>(new JetFile(std::move(h)));
}

std::unique_ptr<JetFile> JetFile::openBytes(const QByteArray &bytes)
{
    auto h = std::make_unique<Handle>();
    h->bytes = bytes;
    h->bytes.detach();
    h->mdb = mdb_open_buffer(h->bytes.data(), static_cast<size_t>(h->bytes.size()), MDB_NOFLAGS);
    if (!h->mdb)
        throw unreadable(QStringLiteral("(memory)"));
    prepare(h->mdb);
    return std::unique_ptr<JetFile>(new JetFile(std::move(h)));
}

QString JetFile::format() const
{
    switch (h_->mdb->f->jet_version) {
    case MDB_VER_JET3:
        return QStringLiteral("JET3");
    case MDB_VER_JET4:
        return QStringLiteral("JET4");
    default:
        return QStringLiteral("ACE");
    }
}

QStringList JetFile::tables()
{
    if (!h_->catalog) {
        h_->catalog = mdb_read_catalog(h_->mdb, MDB_TABLE);
        if (!h_->catalog)
            throw unreadable(QStringLiteral("catalog"));
    }
    QStringList names;
    for (guint i = 0; i < h_->mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(h_->mdb->catalog, i));
        if (entry && mdb_is_user_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

namespace {

// One table of the file, read with its columns; freed at the end of the scope.
class OpenTable {
  public:
    OpenTable(MdbHandle *mdb, const QString &name) : mdb_(mdb)
    {
        for (guint i = 0; i < mdb->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
            if (entry && mdb_is_user_table(entry) && QString::fromUtf8(entry->object_name) == name) {
                table_ = mdb_read_table(entry);
                break;
            }
        }
        if (!table_)
            throw Error(err::TableNotFound, QStringLiteral("The table '%1' is not in the file.").arg(name));
        if (!mdb_read_columns(table_)) {
            mdb_free_tabledef(table_);
            throw unreadable(name);
        }
    }
    ~OpenTable()
    {
        for (MdbColumn *c : columns())
            if (c->col_type == MDB_OLE)
                c->bind_ptr = nullptr;
        mdb_free_tabledef(table_);
    }
    OpenTable(const OpenTable &) = delete;
    OpenTable &operator=(const OpenTable &) = delete;

    QList<MdbColumn *> columns() const
    {
        QList<MdbColumn *> out;
        for (guint i = 0; i < table_->num_cols; ++i)
            out << static_cast<MdbColumn *>(g_ptr_array_index(table_->columns, i));
        return out;
    }
    MdbTableDef *def() const { return table_; }

  private:
    MdbHandle *mdb_;
    MdbTableDef *table_ = nullptr;
};

// The value of a column in the row just fetched. The row lies in the page
// buffer at the column's start and length; long values are read from their
// own pages by the library, which leaves the row's page in place.
QVariant columnValue(MdbHandle *mdb, MdbColumn *col)
{
    if (col->col_type == MDB_BOOL)
        return col->cur_value_len == 0; // the null bit holds a Yes/No; set means No
    const int start = col->cur_value_start;
    const int len = col->cur_value_len;
    if (len <= 0 || start < 0 || start + len > static_cast<int>(mdb->fmt->pg_size))
        return {};
    const unsigned char *at = mdb->pg_buf + start;
    auto fixed = [&](int size) { return len >= size; };
    switch (col->col_type) {
    case MDB_BYTE:
        return fixed(1) ? QVariant(qint64(at[0])) : QVariant();
    case MDB_INT:
        return fixed(2) ? QVariant(qint64(qFromLittleEndian<qint16>(at))) : QVariant();
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return fixed(4) ? QVariant(qint64(qFromLittleEndian<qint32>(at))) : QVariant();
    case MDB_FLOAT:
        return fixed(4) ? QVariant(double(qFromLittleEndian<float>(at))) : QVariant();
    case MDB_DOUBLE:
        return fixed(8) ? QVariant(qFromLittleEndian<double>(at)) : QVariant();
    case MDB_MONEY: // a whole number of ten-thousandths
        return fixed(8) ? QVariant(double(qFromLittleEndian<qint64>(at)) / 10000.0) : QVariant();
    case MDB_DATETIME: {
        if (!fixed(8))
            return {};
        const QDateTime when = JetDateTime(qFromLittleEndian<double>(at));
        return when.isValid() ? QVariant(when) : QVariant();
    }
    case MDB_NUMERIC: {
        if (!fixed(17))
            return {};
        bool ok = false;
        const double v = fromLibrary(mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec)).toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case MDB_REPID:
        return fixed(16) ? QVariant(fromLibrary(mdb_uuid_to_string(mdb->pg_buf, start))) : QVariant();
    case MDB_BINARY:
        return QByteArray(reinterpret_cast<const char *>(at), len);
    case MDB_TEXT:
        return fromLibrary(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len));
    case MDB_MEMO: {
        if (!fixed(MDB_MEMO_OVERHEAD))
            return {};
        // Its stored length with the flags of where it lies taken off; each
        // stored byte gives at most three bytes of UTF-8.
        const size_t stored = std::min<size_t>(qFromLittleEndian<quint32>(at) & 0x3fffffffu, kLongestMemo);
        mdb_set_bind_size(mdb, std::max(kTextBufferSize, 3 * stored + 16));
        QString text = fromLibrary(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len));
        mdb_set_bind_size(mdb, kTextBufferSize);
        return text;
    }
    case MDB_OLE: {
        if (!fixed(MDB_MEMO_OVERHEAD))
            return {};
        size_t size = 0;
        void *bytes = mdb_ole_read_full(mdb, col, &size);
        QByteArray out(static_cast<const char *>(bytes), static_cast<qsizetype>(size));
        std::free(bytes);
        return out;
    }
    default:
        return {};
    }
}

} // namespace

QStringList JetFile::columns(const QString &table)
{
    tables();
    OpenTable t(h_->mdb, table);
    QStringList names;
    for (MdbColumn *c : t.columns())
        names << QString::fromUtf8(c->name);
    return names;
}

void JetFile::readRows(const QString &table, const std::function<bool(const QVariantList &row)> &row)
{
    tables();
    OpenTable t(h_->mdb, table);
    const QList<MdbColumn *> cols = t.columns();
    // OLE values need their 12-byte reference and a page-sized buffer bound.
    std::vector<std::vector<char>> oleBuffers;
    for (MdbColumn *c : cols) {
        if (c->col_type == MDB_OLE) {
            oleBuffers.emplace_back(kOleBufferSize);
            c->bind_ptr = oleBuffers.back().data();
        }
    }
    mdb_rewind_table(t.def());
    QVariantList values;
    values.reserve(cols.size());
    while (mdb_fetch_row(t.def())) {
        values.clear();
        for (MdbColumn *c : cols)
            values << columnValue(h_->mdb, c);
        if (!row(values))
            break;
    }
}

} // namespace kelpo::jet
