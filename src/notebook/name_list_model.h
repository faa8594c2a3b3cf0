#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>

#include <deque>

namespace kelpo {

class NotebookController;

// The name list of contents page 3 as a model: one row per site of the
// controller's name list, in its order. The IDs are read when the list is
// first shown; the names only for the rows in view, a block at a time, so a
// list of a million names costs its IDs and no more.
class NameListModel final : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role { IdRole = Qt::UserRole + 1, IdTextRole };

    explicit NameListModel(NotebookController &controller, QObject *parent = nullptr);

    // The list is (or is no longer) in view: its IDs are read the first time.
    void setShown(bool shown);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The rows whose names start with a text (the typed letters of the view's
    // keyboard search), found by one read of the Book instead of one per row.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    qint64 idAt(int row) const;
    QString nameAt(int row) const;
    // Name, a tab and the ID with one leading blank: the item text the name
    // list search reads the site number from.
    QString itemText(int row) const;
    // The site number that needs the most room, for the width of the number column.
    QString widestIdText() const;

  private:
    void reload();
    const QStringList &block(int b) const;

    NotebookController &nb_;
    bool shown_ = false;
    int rows_ = 0;
    qint64 widestId_ = 0;
    mutable QHash<int, QStringList> blocks_;
    mutable std::deque<int> blockOrder_;
};

} // namespace kelpo
