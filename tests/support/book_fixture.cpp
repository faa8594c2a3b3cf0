#include "support/book_fixture.h"

#include "platform/app_state.h"

#include <QtTest>

namespace kelpo::test {

BookFixture::BookFixture() = default;

BookFixture::~BookFixture() { close(); }

Database &BookFixture::openShipped(const QString &name, const QString &as)
{
    return open(folder.copyShipped(name, as));
}

Database &BookFixture::open(const QString &path)
{
    close();
    book_ = Database::open(path);
    state().database = book_.get();
    return *book_;
}

void BookFixture::close()
{
    if (state().database == book_.get())
        state().database = nullptr;
    book_.reset();
}

Database &BookFixture::book()
{
    if (!book_)
        qFatal("the test opened no Book");
    return *book_;
}

QString BookFixture::bookPath() const { return book_ ? book_->path() : QString(); }

} // namespace kelpo::test
