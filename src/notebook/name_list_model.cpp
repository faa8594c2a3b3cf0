#include "notebook/name_list_model.h"

#include "notebook/notebook_controller.h"
#include "platform/like.h"
#include "platform/number_text.h"

#include <QSet>

#include <cstdlib>

namespace kelpo {
namespace {

constexpr int kBlockRows = 256;
constexpr size_t kBlocksKept = 64;

} // namespace

NameListModel::NameListModel(NotebookController &controller, QObject *parent)
    : QAbstractListModel(parent), nb_(controller)
{
    connect(&nb_, &NotebookController::nameListChanged, this, &NameListModel::reload);
}

void NameListModel::setShown(bool shown)
{
    const bool first = shown && !shown_;
    shown_ = shown;
    if (first && !nb_.searchState().nameListRead())
        reload();
}

void NameListModel::reload()
{
    // A search's IDs are at hand; the whole list waits until it is looked at.
    const bool read = shown_ || nb_.searchState().nameListRead();
    const std::vector<qint64> *ids = read ? &nb_.nameIds() : nullptr;
    beginResetModel();
    blocks_.clear();
    blockOrder_.clear();
    rows_ = ids ? int(ids->size()) : 0;
    widestId_ = 0;
    if (ids)
        for (qint64 id : *ids)
            widestId_ = std::max(widestId_, std::abs(id));
    endResetModel();
}

int NameListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_; }

qint64 NameListModel::idAt(int row) const
{
    if (row < 0 || row >= rows_)
        return 0;
    const auto &ids = nb_.nameIds();
    return size_t(row) < ids.size() ? ids[size_t(row)] : 0;
}

const QStringList &NameListModel::block(int b) const
{
    auto it = blocks_.find(b);
    if (it != blocks_.end())
        return *it;
    if (blockOrder_.size() >= kBlocksKept) {
        blocks_.remove(blockOrder_.front());
        blockOrder_.pop_front();
    }
    QStringList names;
    const auto &ids = nb_.nameIds();
    const size_t first = size_t(b) * kBlockRows;
    const size_t count = std::min<size_t>(kBlockRows, ids.size() > first ? ids.size() - first : 0);
    try {
        names = SiteNames(nb_.context().book, ids, first, count);
    } catch (const Error &) {
        // A name that cannot be read shows empty; choosing it reports why.
    }
    blockOrder_.push_back(b);
    return *blocks_.insert(b, names);
}

QString NameListModel::nameAt(int row) const
{
    if (row < 0 || row >= rows_)
        return {};
    return block(row / kBlockRows).value(row % kBlockRows);
}

QString NameListModel::itemText(int row) const
{
    if (row < 0 || row >= rows_)
        return {};
    return NameRow{nameAt(row), idAt(row)}.itemText();
}

QString NameListModel::widestIdText() const { return QString::number(widestId_); }

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return nameAt(index.row());
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1, site %2").arg(nameAt(index.row())).arg(idAt(index.row()));
    case IdRole:
        return idAt(index.row());
    case IdTextRole:
        return QString::number(idAt(index.row()));
    default:
        return {};
    }
}

QModelIndexList NameListModel::match(const QModelIndex &start, int role, const QVariant &value, int hits,
                                     Qt::MatchFlags flags) const
{
    const Qt::MatchFlags kind = flags & Qt::MatchTypeMask;
    const QString text = value.toString();
    if (role != Qt::DisplayRole || kind != Qt::MatchStartsWith || text.isEmpty() || rows_ == 0)
        return QAbstractListModel::match(start, role, value, hits, flags);
    QSet<qint64> named;
    try {
        named = SitesNamedLike(nb_.context().book,
                               QString::fromStdString(LikeLiteral(text.toStdString())) + QLatin1Char('*'));
    } catch (const Error &) {
        return {};
    }
    QModelIndexList out;
    const auto &ids = nb_.nameIds();
    const int from = std::clamp(start.isValid() ? start.row() : 0, 0, rows_ - 1);
    const int span = (flags & Qt::MatchWrap) ? rows_ : rows_ - from;
    for (int i = 0; i < span && (hits < 0 || out.size() < hits); ++i) {
        const int row = (from + i) % rows_;
        if (size_t(row) < ids.size() && named.contains(ids[size_t(row)]))
            out << index(row);
    }
    return out;
}

} // namespace kelpo
