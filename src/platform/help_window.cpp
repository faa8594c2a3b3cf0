#include "platform/help_window.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kelpo {
namespace {

QPointer<HelpWindow> shown;

// A button's caption without its mnemonic; other controls have none.
QString captionOf(const QWidget *w)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        QString text = b->text();
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        return text.trimmed();
    }
    return {};
}

} // namespace

HelpTips collectTips(const QWidget *root)
{
    HelpTips tips;
    if (!root)
        return tips;
    QSet<QString> seen;
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (const QWidget *w : children) {
        const QString tip = w->toolTip().trimmed();
        if (tip.isEmpty() || !w->isVisibleTo(root))
            continue;
        const QString caption = captionOf(w);
        if (seen.contains(caption + QLatin1Char('\n') + tip))
            continue;
        seen.insert(caption + QLatin1Char('\n') + tip);
        tips.append({caption, tip});
    }
    return tips;
}

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Kelpo Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(this);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("txtHelp"));
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { showTopic(helpTopicOfLink(url.toString())); });
    v->addWidget(browser_, 1);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("&Find:"), this);
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("tbxFind"));
    find_->setToolTip(QStringLiteral("A word to find on this page; Enter finds the next"));
    label->setBuddy(find_);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setAutoDefault(false);
    row->addWidget(label);
    row->addWidget(find_, 1);
    row->addWidget(close);
    v->addLayout(row);
    connect(find_, &QLineEdit::returnPressed, this, &HelpWindow::find);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    QSize size(em * 44, em * 40);
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

HelpWindow *HelpWindow::current() { return shown.data(); }

void HelpWindow::showTopic(HelpTopic topic, const HelpTips &tips)
{
    topic_ = topic;
    browser_->setHtml(helpPageHtml(topic, tips));
}

void HelpWindow::focusFind() { find_->setFocus(); }

void HelpWindow::find()
{
    const QString word = find_->text();
    if (word.isEmpty())
        return;
    if (!browser_->find(word)) {
        // From the top again once the end is reached.
        browser_->moveCursor(QTextCursor::Start);
        browser_->find(word);
    }
}

HelpWindow *showHelp(QWidget *over, HelpTopic topic, const QWidget *tipsFrom)
{
    QWidget *owner = over ? over->window() : nullptr;
    if (shown && shown->parentWidget() != owner)
        shown->close();
    if (!shown)
        shown = new HelpWindow(owner);
    shown->showTopic(topic, collectTips(tipsFrom));
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown.data();
}

} // namespace kelpo
