#include "notebook/toc_page5.h"

#include "notebook/symbol_box.h"
#include "platform/control_names.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelpo {

TocPage5::TocPage5(NotebookController &controller, QWidget *parent) : TocPage(parent), nb_(controller)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    frame_ = new QGroupBox(QStringLiteral("Include Only These Symbols"), this);
    frame_->setObjectName(indexed("Frame1", 0));
    auto *h = new QHBoxLayout(frame_);
    for (int i = 0; i < 5; ++i) {
        auto *b = new SymbolBox(frame_);
        b->setObjectName(indexed("TOCImgIn", i));
        b->setToolTip(QStringLiteral("Drop Symbol here"));
        b->setMinimumSize(48, 48);
        b->setFrameShape(QFrame::Box);
        h->addWidget(b);
        include_[size_t(i)] = b;
    }
    v->addWidget(frame_);
    QPushButton *clear =
        button(indexed("btnCancel", 4), QStringLiteral("Clear"), QStringLiteral("Clear Inclusion Symbol boxes"), this);
    v->addWidget(clear, 0, Qt::AlignLeft);
    QLabel *help = label(QStringLiteral("Click any 'Include' Symbol box to display the Symbol Toolbar.  Drag Symbols "
                                        "from the  toolbar and drop them within the Include boxes below. You may "
                                        "include up to 5 Symbols. Press the Lightning Bolt button to search for sites "
                                        "with these symbols.  Clear Symbols and reset search settings by pressing the "
                                        "Clear button. Note:The TOC Page1 searches will also limit results to only "
                                        "those records containing these Symbols."),
                         this, true);
    help->setObjectName(indexed("lblSearch", 7));
    v->addWidget(help);
    v->addWidget(label(QStringLiteral(" Lightning Bolt to Search "), this));
    v->addStretch();

    for (int i = 0; i < 5; ++i) {
        SymbolBox *b = include_[size_t(i)];
        connect(b, &SymbolBox::clicked, this, &TocPage5::symbolToolboxRequested);
        connect(b, &SymbolBox::symbolDropped, this, [this, i](int number) { nb_.dropIncludeSymbol(i, number); });
    }
    connect(clear, &QPushButton::clicked, &nb_, &NotebookController::clearSymbols);
    connect(&nb_, &NotebookController::symbolsCleared, this, [this] {
        for (SymbolBox *b : include_)
            b->setPicture(QImage());
    });
}

QWidget *TocPage5::includeFrame() const { return frame_; }

} // namespace kelpo
