#include "support/book_fixture.h"

#include <QtTest>

namespace kelpo::test {

BookFixture::BookFixture() = default;

BookFixture::~BookFixture() { close(); }

Database &BookFixture::openShipped(const QString &name, const QString &as)
{
    return open(folder.copyShipped(name, as));
}

Database &BookFixture::open(const QString &path, Database::Mode mode)
{
    close();
    book_ = Database::open(path, mode);
    return *book_;
}

void BookFixture::close() { book_.reset(); }

Database &BookFixture::book()
{
    if (!book_)
        qFatal("the test opened no Book");
    return *book_;
}

QString BookFixture::bookPath() const { return book_ ? book_->path() : QString(); }

} // namespace kelpo::test
