#include "notebook/toc_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kelpo {

QLabel *TocPage::label(const QString &text, QWidget *parent, bool wrap)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(wrap);
    return l;
}

QLineEdit *TocPage::box(const QString &name, const QString &tip, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setToolTip(tip);
    e->setMaximumWidth(160);
    return e;
}

QPushButton *TocPage::button(const QString &name, const QString &caption, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

void TocPage::selectAllSoon(QLineEdit *box)
{
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

} // namespace kelpo
