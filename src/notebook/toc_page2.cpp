#include "notebook/toc_page2.h"

#include "platform/control_names.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelpo {
namespace {

const char *kFieldBoxes[19] = {"All Fields", "Region ",   "Area",   "Rating", "Site Type", "TD1",       "TD2",
                               "Latitude",   "Longitude", "Site #", "GRI",    "Name",      "Waterbody", "From",
                               "Chart #",    "Depth",     "Source", "Notes",  "Distance"};

} // namespace

TocPage2::TocPage2(NotebookController &controller, QWidget *parent) : TocPage(parent), nb_(controller)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(label(QStringLiteral(" Key Word(s)-> "), this));
    word_ = box(QStringLiteral("tbxZSearch"), QStringLiteral("Type word then hit 'Enter' key"), this);
    word_->setMaximumWidth(QWIDGETSIZE_MAX);
    row->addWidget(word_, 1);
    QPushButton *reset = button(indexed("btnCancel", 1), QStringLiteral("Reset"), {}, this);
    row->addWidget(reset);
    v->addLayout(row);
    v->addWidget(label(QStringLiteral("Check fields to be searched then type text into Key Words box. Use wildcards "
                                      "with text  searches only (not for numeric searches)."),
                       this, true));
    auto *grid = new QGridLayout;
    for (int i = 0; i < 19; ++i) {
        auto *c = new QCheckBox(QString::fromLatin1(kFieldBoxes[i]), this);
        c->setObjectName(indexed("Check", i));
        c->setChecked(i == 0);
        grid->addWidget(c, i == 0 ? 0 : 1 + (i - 1) / 3, i == 0 ? 0 : (i - 1) % 3);
        checks_[size_t(i)] = c;
    }
    v->addLayout(grid);
    v->addWidget(label(QStringLiteral(" Press Enter or Click Lightning Bolt to Search "), this));
    v->addStretch();

    word_->installEventFilter(this);
    connect(word_, &QLineEdit::returnPressed, this, [this] {
        nb_.searchState().setActiveSearch(TocSearchState::WordSearch);
        emit boltRequested();
    });
    for (int i = 0; i < 19; ++i) {
        checks_[size_t(i)]->installEventFilter(this);
        connect(checks_[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) { fieldBoxChanged(i, on); });
    }
    connect(reset, &QPushButton::clicked, this, [this] {
        checks_[0]->setChecked(true);
        word_->setText(QStringLiteral("*"));
    });
}

QWidget *TocPage2::focusControl() const { return word_; }

FieldChecks TocPage2::checked() const
{
    FieldChecks now{};
    for (size_t i = 0; i < now.size(); ++i)
        now[i] = checks_[i]->isChecked();
    return now;
}

void TocPage2::readInputs(NotebookController::TocInputs &in) const
{
    in.word = word_->text();
    in.checks = checked();
}

void TocPage2::fieldBoxChanged(int box, bool checked)
{
    const FieldChecks linked = LinkFieldBoxes(this->checked(), box, checked, nb_.searchState().allFieldsPressed());
    nb_.searchState().setActiveSearch(TocSearchState::WordSearch);
    for (size_t i = 0; i < 19; ++i) {
        if (checks_[i]->isChecked() != linked[i]) {
            const QSignalBlocker block(checks_[i]);
            checks_[i]->setChecked(linked[i]);
        }
    }
}

bool TocPage2::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched == word_ && (type == QEvent::FocusIn || type == QEvent::MouseButtonPress)) {
        nb_.searchState().setActiveSearch(TocSearchState::WordSearch);
        if (type == QEvent::FocusIn)
            selectAllSoon(word_);
    } else if (type == QEvent::MouseButtonPress) {
        // Which box was pressed last decides how "All Fields" links to the others.
        nb_.searchState().allFieldsPressed() = watched == checks_[0];
    }
    return TocPage::eventFilter(watched, event);
}

} // namespace kelpo
